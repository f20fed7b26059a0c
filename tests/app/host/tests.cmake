# The JNI bridge is tested against a real JVM: the program links the JDK's libjvm, and the Java
# test doubles of the host activity are compiled into a class folder handed to the JVM.
file(GLOB_RECURSE _host_java_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/java/*.java")
set(_host_java_classes "${CMAKE_CURRENT_BINARY_DIR}/${ZANZO_TEST_TARGET}_classes")
add_custom_command(
  OUTPUT "${_host_java_classes}/.built"
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${_host_java_classes}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${_host_java_classes}"
  COMMAND ${Java_JAVAC_EXECUTABLE} -encoding UTF-8 -Xlint:all -Werror -d "${_host_java_classes}" ${_host_java_sources}
  COMMAND ${CMAKE_COMMAND} -E touch "${_host_java_classes}/.built"
  DEPENDS ${_host_java_sources}
  COMMENT "Compiling the Java host activity doubles"
  VERBATIM)
add_custom_target(${ZANZO_TEST_TARGET}_java DEPENDS "${_host_java_classes}/.built")
add_dependencies(${ZANZO_TEST_TARGET} ${ZANZO_TEST_TARGET}_java)

target_include_directories(${ZANZO_TEST_TARGET} PRIVATE ${JNI_INCLUDE_DIRS})
target_link_libraries(${ZANZO_TEST_TARGET} PRIVATE ${JNI_LIBRARIES})
target_compile_definitions(${ZANZO_TEST_TARGET} PRIVATE ZANZO_TEST_JAVA_CLASSES="${_host_java_classes}")
