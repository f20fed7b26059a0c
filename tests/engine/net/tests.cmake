# Debian's cpp-httplib ships its implementation as a shared library, not in the header alone.
if(NOT TARGET PkgConfig::CPPHTTPLIB)
  pkg_check_modules(CPPHTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
target_link_libraries(${ZANZO_TEST_TARGET} PRIVATE PkgConfig::CPPHTTPLIB)
