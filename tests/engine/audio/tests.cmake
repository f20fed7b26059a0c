# Real MP3 encoder output for the duration tests, when libmp3lame (the asset tool's encoder) is found.
if(MP3LAME_LIBRARY AND MP3LAME_INCLUDE_DIR)
  target_include_directories(${ZANZO_TEST_TARGET} PRIVATE "${MP3LAME_INCLUDE_DIR}")
  target_link_libraries(${ZANZO_TEST_TARGET} PRIVATE "${MP3LAME_LIBRARY}")
  target_compile_definitions(${ZANZO_TEST_TARGET} PRIVATE ZANZO_TEST_HAVE_LAME=1)
endif()
