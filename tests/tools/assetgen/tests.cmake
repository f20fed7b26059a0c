# The asset tool's tests link its library; they read the fixture SVGs and the recipe from assets/.
target_link_libraries(${ZANZO_TEST_TARGET} PRIVATE assetgen_lib)
target_compile_definitions(${ZANZO_TEST_TARGET} PRIVATE ZANZO_REPO_DIR="${PROJECT_SOURCE_DIR}")
