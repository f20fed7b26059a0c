// Effects of the menus, the colouring page, the parental gate and the shelf. All are short and
// rounded: sine-like tones with gentle glides, bells on a major pentatonic, and soft noise swishes.
#include "tools/assetgen/sounds/EffectKit.h"
#include "tools/assetgen/sounds/Effects.h"
#include "tools/assetgen/sounds/Music.h"

namespace assetgen::audio {

namespace {

Samples click() {
    Samples s = thump(900.0, 620.0, 0.08, 1.0f);
    mixInto(s, noiseTick(0.012, 3200.0, 101, 0.12f), 0.0);
    return s;
}

Samples tick() {
    Samples s = pluck(1568.0, 0.09, 1.0f);  // G6
    mixInto(s, noiseTick(0.008, 5000.0, 102, 0.08f), 0.0);
    return s;
}

// Paint pouring in: a rising water-drop bloop and a small bell shimmer after it.
Samples fill() {
    Samples s = blip(260.0, 820.0, 0.28, 1.0f);
    mixInto(s, bellRun({84, 88, 91, 96}, 0.05, 0.5, 0.28f), 0.12);
    return s;
}

// The sparkle at the end of every stroke: three quick, quiet bells.
Samples gameParticle() {
    Samples s = bellRun({91, 96, 100}, 0.055, 0.35, 0.8f);  // G6 C7 E7
    mixInto(s, whoosh(0.25, 5000.0, 8000.0, 103, 0.05f, 1.5), 0.0);
    return s;
}

// A soft camera: two muted shutter clicks, then a happy two-note chime.
Samples screenshot() {
    Samples s = noiseTick(0.035, 2200.0, 104, 0.6f);
    mixInto(s, noiseTick(0.03, 1800.0, 105, 0.45f), 0.085);
    mixInto(s, bellRun({91, 95}, 0.09, 0.55, 0.6f), 0.16);  // G6 B6
    return s;
}

Samples clickColor() { return blip(480.0, 1050.0, 0.075, 1.0f); }

// Opening the palette: a cheerful rising arpeggio.
Samples drawColorSelect() { return pluckRun({84, 88, 91, 96}, 0.06, 0.3, 0.9f); }  // C6 E6 G6 C7

// The eraser: a soft rub of falling noise with a low murmur under it.
Samples drawErase() {
    Samples s = whoosh(0.32, 2400.0, 1100.0, 106, 1.0f, 1.4);
    mixInto(s, blip(520.0, 380.0, 0.2, 0.25f), 0.04);
    return s;
}

Samples mmScrollLong() {
    Samples s = whoosh(0.75, 450.0, 2200.0, 107, 1.0f, 1.6);
    mixInto(s, blip(300.0, 520.0, 0.5, 0.12f), 0.12);
    return s;
}

Samples mmScrollShort() { return whoosh(0.32, 700.0, 1900.0, 108, 1.0f, 1.6); }

// Flying into a pack: a magic upward glissando over a swish.
Samples mmTransitionIn() {
    Samples s = bellRun({72, 76, 79, 84, 88, 91}, 0.06, 0.7, 0.7f);  // C5 .. G6
    mixInto(s, whoosh(0.55, 600.0, 3500.0, 109, 0.35f, 1.3), 0.0);
    return s;
}

// The right answer: a bright "ta-da" of a rising fifth and the chord under it.
Samples parentalRight() {
    Samples s = bell(midiToHz(84), 0.5, 0.8f);              // C6
    mixInto(s, bell(midiToHz(91), 0.8, 0.8f), 0.13);        // G6
    mixInto(s, pluckRun({72, 76, 79}, 0.0, 0.7, 0.35f), 0.13);
    return s;
}

// The wrong answer: a friendly "uh-oh", two round tones falling a third, never a buzzer.
Samples parentalWrong() {
    Samples s = blip(midiToHz(67), midiToHz(66.5), 0.2, 0.9f);   // G4
    mixInto(s, blip(midiToHz(64), midiToHz(63.2), 0.32, 0.9f), 0.2);  // E4 sagging a little
    return s;
}

// The shelf badge springing up: a boing that settles.
Samples shelfBadgeAppear() {
    Samples s = blip(320.0, 760.0, 0.34, 1.0f);
    mixInto(s, bell(midiToHz(88), 0.4, 0.25f), 0.1);  // E6
    return s;
}

}  // namespace

const std::vector<RecipeEntry>& gameEffectRecipes() {
    static const std::vector<RecipeEntry> recipes = {
        {"click", click},
        {"tick", tick},
        {"fill", fill},
        {"game-particle", gameParticle},
        {"screenshot", screenshot},
        {"click-color", clickColor},
        {"draw-color-select", drawColorSelect},
        {"draw-erase", drawErase},
        {"mm_scroll_long", mmScrollLong},
        {"mm_scroll_short", mmScrollShort},
        {"mm_transition_in", mmTransitionIn},
        {"parental-right", parentalRight},
        {"parental-wrong", parentalWrong},
        {"shelf-badge-appear", shelfBadgeAppear},
    };
    return recipes;
}

}  // namespace assetgen::audio
