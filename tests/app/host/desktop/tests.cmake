# The desktop host reports the project's version; its test compares with the same value.
target_compile_definitions(${ZANZO_TEST_TARGET} PRIVATE ZANZO_TEST_PROJECT_VERSION="${PROJECT_VERSION}")
