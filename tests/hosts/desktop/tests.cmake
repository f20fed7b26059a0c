# The desktop host's pieces live in their own library (everything but main()).
target_link_libraries(${ZANZO_TEST_TARGET} PRIVATE zanzo_host_desktop)
