# The asset tool's menu art is tested through assetgen_lib, with the committed tables of the
# repository's assets/ folder and the OpenMoji art of node_modules.
target_link_libraries(${ZANZO_TEST_TARGET} PRIVATE assetgen_lib)
target_compile_definitions(${ZANZO_TEST_TARGET} PRIVATE
  ZANZO_REPO_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets"
  ZANZO_REPO_ART_DIR="${PROJECT_SOURCE_DIR}/node_modules/openmoji")

# A small driver that builds the menu art into a folder and writes its contact sheets, for
# looking at the pictures until the step is wired into the asset tool's main program.
add_executable(assetgen_menuart_try "${CMAKE_CURRENT_LIST_DIR}/try/MenuArtTry.cpp")
target_link_libraries(assetgen_menuart_try PRIVATE assetgen_lib)
target_compile_definitions(assetgen_menuart_try PRIVATE
  ZANZO_REPO_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets"
  ZANZO_REPO_ART_DIR="${PROJECT_SOURCE_DIR}/node_modules/openmoji")
zanzo_warnings(assetgen_menuart_try)
