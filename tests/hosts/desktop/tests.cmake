# The desktop host's pieces live in their own library (everything but main()); the program itself
# is run by the end-to-end test.
target_link_libraries(${ZANZO_TEST_TARGET} PRIVATE zanzo_host_desktop)
add_dependencies(${ZANZO_TEST_TARGET} zanzo-drawing)
target_compile_definitions(${ZANZO_TEST_TARGET} PRIVATE ZANZO_DESKTOP_PROGRAM="$<TARGET_FILE:zanzo-drawing>")
