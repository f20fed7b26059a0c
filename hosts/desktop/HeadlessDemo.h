#pragma once
// The headless program's built-in demo: what `zanzo-drawing --headless` plays without a script.
// From the game's start it shows the intro's logo, waits for the main menu, taps the pack in the
// middle of the carousel and, in the picture chooser, that pack's first picture (a start scene
// that opens a picture directly skips this way in). On the colouring page it picks a colour in
// the palette popup and scribbles with the marker, then chooses in the tools popup and uses the
// spray, a pattern, a shine and the fill, each in another region of the picture, draws one more
// marker stroke and undoes it, saves with the ok button (back in the chooser, whose slot of the
// picture now shows the saved drawing; or in the debug gallery), and opens the picture again from
// there. Every step is a touch of the view, as a finger would make it, found from where the
// buttons, tools, swatches, packs and slots are on the screen and which region of the picture
// lies under each point; a tap that does not do what it should stops the demo with a log line.
// Numbered screenshots (001-intro.png, 002-menu.png, ...) go into the demo's folder.
//
// Deterministic with the runner's fixed time steps: the regions, paths and colours follow from
// the picture and the screen size alone, and the demo seeds the random numbers of the spray.
#include <string>
#include <vector>

#include "hosts/desktop/ScriptRunner.h"

namespace zanzo_host {

// The screenshots the demo writes, in order, without their number ("open", "palette", ...).
const std::vector<std::string>& demoShotNames();

// Plays the demo from the program's first frame; `folder` exists. Answers whether it ran to the
// end with every screenshot written; a failure is logged with the step it stopped at.
bool playDemo(ScriptRunner& runner, const std::string& folder);

}  // namespace zanzo_host
