#pragma once
// The desktop program's first page until the game has a first scene of its own (the start scene
// "demo", the default of --start): a white page with
// a canvas that a finger (or the mouse) paints on with round stamps in changing colours, and a
// bar along the top that fills as you paint. The back key (Esc) ends the program.
#include "engine/scene/Scene.h"

namespace zanzo_host {

engine::Scene* createDemoScene();   // autoreleased

}  // namespace zanzo_host
