# The installed program is tested from a temporary prefix: the test runs `cmake --install` of this
# build itself, so the program and the asset tree must be built first.
add_dependencies(${ZANZO_TEST_TARGET} zanzo-drawing)
if(TARGET assets)
  add_dependencies(${ZANZO_TEST_TARGET} assets)
endif()
target_link_libraries(${ZANZO_TEST_TARGET} PRIVATE zanzo_host_desktop)
target_compile_definitions(${ZANZO_TEST_TARGET} PRIVATE
  ZANZO_CMAKE_COMMAND="${CMAKE_COMMAND}"
  ZANZO_BUILD_DIR="${PROJECT_BINARY_DIR}"
  ZANZO_DESKTOP_ID="${ZANZO_DESKTOP_ID}")
