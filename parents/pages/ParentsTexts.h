/*
 * Holds its texts as compile-time string views over literals, so they need no set-up and stay
 * valid for the whole run. The lists are fixed-size arrays in reading order.
 */
#pragma once
// The words of the parents' area pages that are ours to write: the About Us introduction, its
// feature rows and the questions of the help center. English, as every text of the area; plain
// and warm, written for a parent who has a minute between two other things.
#include <array>
#include <string_view>

namespace ParentsTexts {

// Neighbouring literals are joined with nothing between them, so each piece but the last ends in a
// space. This is the page's text; ParentsEvents::kAboutUs is the page's name, so keep the
// namespace in front where both are used.
inline constexpr std::string_view kAboutUs =
    "We are a small team of parents, designers and teachers who make apps for young children. We "
    "believe children learn best through play, so we build calm, friendly games that let them "
    "explore colours and shapes at their own pace, grow their confidence and simply enjoy making "
    "something of their own.";

// Change the count together with the rows: too many rows won't compile, but too few compile and
// leave empty texts at the end.
inline constexpr std::array<std::string_view, 4> kFeatures = {
    "Colouring trains fine motor skills, hand-eye coordination, concentration and a feel for colour.",
    "Made with care by parents, designers and teachers, and tried out with children before it reaches you.",
    "No advertising and no links that lead out of the game, so your child can play safely on their own.",
    "Made for children from 2 to 6 years old: big buttons, no reading needed and nothing to lose.",
};

// Both views must point at text that outlives them, as the literals below do.
struct Question {
    std::string_view question;
    std::string_view answer;
};

// The count follows the same rule as in kFeatures. ExpandableItem::createButton takes std::string,
// so each view has to be converted explicitly on the way there. Some answers quote labels and
// places in the game, such as Background music or the link at the bottom of the menu, and have to
// change along with them.
inline constexpr std::array<Question, 7> kFaq = {{
    {"How does my child colour a picture?",
     "Choose a pack on the main screen and then a picture. Pick a tool and a colour at the side of the "
     "page and draw with a finger. The colour stays inside the part of the picture where the finger "
     "first touched, so even the youngest artists get a neat result."},
    {"How do we save a drawing?",
     "Tap the tick button on the colouring page. The drawing is kept on this device and shows up as "
     "the picture's icon. Open the picture again whenever you like to carry on colouring."},
    {"How do I undo a mistake or start again?",
     "The undo button takes back the last strokes one at a time. The eraser wipes away a small area, "
     "and the delete button clears the whole page."},
    {"Can I keep a drawing in the photo gallery?",
     "Yes. Tap the camera button on the colouring page. The first time, the game asks for your year of "
     "birth, so that only a grown-up can store pictures on the device."},
    {"How do I turn the music off?",
     "Open Settings here and switch off Background music. The little sounds of the tools stay on. The "
     "music starts again the next time the game is opened."},
    {"Can the voice speak another language?",
     "Yes. Open Settings, tap Change next to Voice over and choose a language from the list."},
    {"Does the game need the internet?",
     "No. Colouring, saving and everything else your child does works without a connection. You will "
     "find what we store and why in our privacy policy, linked at the bottom of the menu."},
}};

}  // namespace ParentsTexts
