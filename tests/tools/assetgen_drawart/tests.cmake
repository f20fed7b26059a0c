# The drawing-art generator tests link the asset tool's library, and a small try-out program runs
# the generator on its own: drawart_tryout --out DIR [--source DIR] [--jobs N] [--fixture].
target_link_libraries(${ZANZO_TEST_TARGET} PRIVATE assetgen_lib)
target_compile_definitions(${ZANZO_TEST_TARGET} PRIVATE ZANZO_REPO_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
if(NOT TARGET drawart_tryout)
  add_executable(drawart_tryout "${CMAKE_CURRENT_LIST_DIR}/tryout/DrawArtTryout.cpp")
  target_link_libraries(drawart_tryout PRIVATE assetgen_lib)
  zanzo_warnings(drawart_tryout)
endif()
