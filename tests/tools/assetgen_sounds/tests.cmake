# The asset tool's sound, strings, font and archive steps are tested through assetgen_lib, with
# the committed tables of the repository's assets/ folder.
target_link_libraries(${ZANZO_TEST_TARGET} PRIVATE assetgen_lib)
target_compile_definitions(${ZANZO_TEST_TARGET} PRIVATE
  ZANZO_REPO_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets"
  ZANZO_REPO_ART_DIR="${PROJECT_SOURCE_DIR}/node_modules/openmoji")

# A small driver for trying the sound steps by hand (WAV copies for listening, levels, spectrograms);
# the asset tool's main program runs them for the build.
add_executable(assetgen_audio_try "${CMAKE_CURRENT_LIST_DIR}/try/AudioTry.cpp")
target_link_libraries(assetgen_audio_try PRIVATE assetgen_lib)
target_compile_definitions(assetgen_audio_try PRIVATE ZANZO_REPO_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
zanzo_warnings(assetgen_audio_try)
