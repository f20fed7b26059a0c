# What `cmake --install` puts where, and the Debian package that CPack makes of it.
#   PREFIX/bin/zanzo-drawing                         the program (it finds the tree below itself)
#   PREFIX/share/zanzo-drawing/                      the asset tree
#   PREFIX/share/applications/, share/metainfo/      the desktop entry and the AppStream metainfo
#   PREFIX/share/icons/hicolor/NxN/apps/             the application icon, made by the asset tool
#   PREFIX/share/doc/zanzo-drawing/NOTICE            the art and font credits
include(GNUInstallDirs)

set(ZANZO_DESKTOP_ID "com.zanzo.drawing" CACHE STRING "Reverse-DNS name of the desktop entry, metainfo and icon")
set(_install_dir "${PROJECT_SOURCE_DIR}/hosts/desktop/install")

if(TARGET zanzo-drawing)
  install(TARGETS zanzo-drawing RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()

install(FILES "${_install_dir}/${ZANZO_DESKTOP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
configure_file("${_install_dir}/${ZANZO_DESKTOP_ID}.metainfo.xml" "${PROJECT_BINARY_DIR}/${ZANZO_DESKTOP_ID}.metainfo.xml"
  @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/${ZANZO_DESKTOP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${PROJECT_SOURCE_DIR}/NOTICE" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/zanzo-drawing")

# The asset tree and the icons exist only where the asset tool builds them. The icons are in the
# tree's desktop/ folder for the install to pick up; the program itself never reads them there.
if(ZANZO_BUILD_TOOLS)
  install(DIRECTORY "${ZANZO_ASSET_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/zanzo-drawing"
    PATTERN "desktop" EXCLUDE)
  foreach(size IN ITEMS 16 24 32 48 64 128 256 512)
    install(FILES "${ZANZO_ASSET_DIR}/desktop/hicolor/${size}x${size}/apps/zanzo-drawing.png"
      DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
      RENAME "${ZANZO_DESKTOP_ID}.png")
  endforeach()
endif()

# The Debian package (scripts/package). Its dependencies are computed from the program's shared
# libraries by dpkg-shlibdeps, not written by hand.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "zanzo-drawing")
set(CPACK_PACKAGE_VENDOR "Zanzo")
set(CPACK_PACKAGE_CONTACT "Zanzo <support@zanzo.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "colouring game for young children")
set(CPACK_PACKAGE_DESCRIPTION "A colouring game for children of two to six: nine picture packs, markers,
brushes, sprays, patterns, shine, a one-tap fill, undo and saved drawings.
The pictures are made from OpenMoji (CC BY-SA 4.0).")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "zanzo-drawing")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts that the game's text falls back to through fontconfig are no shared library: named here.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-core, fonts-noto-cjk")
set(CPACK_STRIP_FILES ON)
include(CPack)
