#pragma once
// What the engine's native entry does when the library is loaded: write a debug line (on Android
// through the Android log under the tag "main") and make the one application object, a
// GameApplication, kept in a process-wide owning pointer. An object made before is deleted first.
class GameApplication;

GameApplication* createApplication();   // owned by the entry; lives until the next call or exit
void destroyApplication();              // deletes it now (shutdown, tests)
