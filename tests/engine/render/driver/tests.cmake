# What the GL driver keeps of deleted textures depends on how busy its threads are: with a dozen
# other GL test programs beside it, a buffer can still be drawing when the release passes it.
# These tests measure the process's heap, so they run alone.
set(ZANZO_TEST_PROPERTIES RUN_SERIAL TRUE)
