// Effects of the intro's logo animation. The animation's "sound" events name them; an effect
// that exists both as "x.mp3" and as bare "x" (".wav") comes from the same recipe.
#include "tools/assetgen/sounds/EffectKit.h"
#include "tools/assetgen/sounds/Effects.h"
#include "tools/assetgen/sounds/Music.h"

namespace assetgen::audio {

namespace {

Samples appear() {
    Samples s = blip(380.0, 980.0, 0.16, 0.9f);
    mixInto(s, bell(midiToHz(91), 0.45, 0.45f), 0.08);  // G6
    return s;
}

// The logo's jingle: a bell arpeggio landing on a soft chord.
Samples zanzoLogo() {
    Samples s = bellRun({79, 83, 86, 91}, 0.11, 0.9, 0.75f);  // G5 B5 D6 G6
    mixInto(s, pluckRun({67, 71, 74}, 0.0, 1.1, 0.35f), 0.33);
    return s;
}

// "Zan-zo": two friendly wooden notes, the second a fourth higher.
Samples zanzo() {
    Samples s = pluck(midiToHz(79), 0.35, 0.9f);          // G5
    mixInto(s, pluck(midiToHz(84), 0.5, 1.0f), 0.18);     // C6
    mixInto(s, blip(500.0, 700.0, 0.12, 0.2f), 0.18);
    return s;
}

// A gentle closing roll that slows down.
Samples end() {
    Samples s;
    const int notes[4] = {72, 76, 79, 84};  // C5 E5 G5 C6
    double at = 0.0;
    for (int i = 0; i < 4; ++i) {
        mixInto(s, bell(midiToHz(notes[i]), 1.1 - 0.1 * i, 0.6f), at);
        at += 0.08 + 0.03 * i;
    }
    return s;
}

Samples swoosh() { return whoosh(0.4, 500.0, 2600.0, 201, 1.0f, 1.5); }

// Confetti: a shower of tiny high bells and a faint paper rustle, all from one seed.
Samples confetti() {
    Samples s = whoosh(0.9, 3000.0, 6000.0, 202, 0.15f, 0.9);
    Random random(203);
    const int pentatonic[5] = {0, 2, 4, 7, 9};
    for (int i = 0; i < 12; ++i) {
        const int m = 84 + 12 * static_cast<int>(random.uniform() * 1.6) + pentatonic[static_cast<int>(random.uniform() * 5)];
        mixInto(s, bell(midiToHz(m), 0.3, 0.35f + 0.2f * static_cast<float>(random.uniform())), 0.05 + 0.06 * i);
    }
    return s;
}

Samples phoneLeft() {
    Samples s = blip(900.0, 520.0, 0.3, 0.7f);
    mixInto(s, whoosh(0.3, 1800.0, 900.0, 204, 0.4f), 0.0);
    return s;
}

Samples phoneRight() {
    Samples s = blip(520.0, 900.0, 0.3, 0.7f);
    mixInto(s, whoosh(0.3, 900.0, 1800.0, 205, 0.4f), 0.0);
    return s;
}

Samples itemSwoosh() { return whoosh(0.25, 1200.0, 3200.0, 206, 1.0f, 1.8); }

// A little magic spell: a rising shimmer and a bell glissando.
Samples cast() {
    Samples s = whoosh(0.6, 1500.0, 6000.0, 207, 0.4f, 1.2);
    mixInto(s, bellRun({84, 86, 88, 91, 93, 96}, 0.05, 0.5, 0.6f), 0.15);
    return s;
}

// A felt hat landing: a soft low thump and a cloth swish.
Samples hat() {
    Samples s = thump(190.0, 95.0, 0.22, 1.0f);
    mixInto(s, whoosh(0.18, 900.0, 600.0, 208, 0.35f), 0.0);
    return s;
}

Samples cube1() { return pluck(midiToHz(72), 0.3, 1.0f); }  // C5 wooden block
Samples cube2() { return pluck(midiToHz(76), 0.3, 1.0f); }  // E5

Samples jump1() { return blip(300.0, 820.0, 0.24, 1.0f); }
Samples jump2() { return blip(400.0, 1050.0, 0.24, 1.0f); }

// A toy aeroplane flying past: a wobbling hum that swells and dips in pitch.
Samples airplane() {
    Samples s = hum(230.0, 185.0, 1.3, 7.0, 1.0f);
    mixInto(s, whoosh(1.3, 700.0, 500.0, 209, 0.25f, 0.8), 0.0);
    return s;
}

// A toy car: a soft putter rising a little, like a wind-up car.
Samples car() {
    Samples s = hum(120.0, 165.0, 1.0, 11.0, 1.0f);
    mixInto(s, whoosh(1.0, 400.0, 700.0, 210, 0.2f, 0.7), 0.0);
    return s;
}

// The final flourish: an up-run and a warm chord.
Samples ending() {
    Samples s = bellRun({79, 84, 88, 91}, 0.09, 0.6, 0.6f);
    mixInto(s, bell(midiToHz(96), 1.2, 0.6f), 0.36);       // C7
    mixInto(s, pluckRun({60, 64, 67, 72}, 0.0, 1.2, 0.35f), 0.36);
    return s;
}

// Dropping into a hole: a falling slide that ends in a soft bloop.
Samples hole() {
    Samples s = blip(850.0, 220.0, 0.45, 0.8f);
    mixInto(s, blip(180.0, 320.0, 0.15, 0.6f), 0.4);
    return s;
}

Samples insert() {
    Samples s = noiseTick(0.02, 2500.0, 211, 0.5f);
    mixInto(s, noiseTick(0.02, 3000.0, 212, 0.4f), 0.06);
    mixInto(s, thump(420.0, 300.0, 0.12, 0.8f), 0.08);
    return s;
}

// A parachute opening: a puff of low air and a falling whistle.
Samples parachute() {
    Samples s = whoosh(0.5, 300.0, 900.0, 213, 0.7f, 0.9);
    mixInto(s, blip(1100.0, 760.0, 0.6, 0.35f), 0.1);
    return s;
}

Samples cardEnd() {
    Samples s = thump(300.0, 200.0, 0.12, 0.7f);
    mixInto(s, noiseTick(0.04, 1500.0, 214, 0.45f), 0.0);
    return s;
}

Samples cardFlip() {
    Samples s = whoosh(0.1, 3200.0, 1800.0, 215, 0.9f, 1.2);
    mixInto(s, whoosh(0.08, 2800.0, 1600.0, 216, 0.6f, 1.2), 0.07);
    return s;
}

Samples tap() { return thump(760.0, 560.0, 0.09, 1.0f); }

Samples push() {
    Samples s = blip(220.0, 340.0, 0.22, 1.0f);
    mixInto(s, whoosh(0.15, 700.0, 1100.0, 217, 0.25f), 0.0);
    return s;
}

// All the colours: a rainbow run up the pentatonic.
Samples colors() { return bellRun({72, 74, 76, 79, 81, 84, 86, 88, 91}, 0.07, 0.55, 0.65f); }

Samples put() { return thump(460.0, 360.0, 0.13, 1.0f); }

// Picking something up: a quick two-bell "bling".
Samples get() { return bellRun({88, 93}, 0.07, 0.5, 0.8f); }  // E6 A6

// The speakers play a tiny tune.
Samples speakers() { return pluckRun({72, 76, 79, 76, 84}, 0.14, 0.4, 0.85f); }

// A soft "uh-oh".
Samples wrong() {
    Samples s = blip(midiToHz(69), midiToHz(68.6), 0.18, 0.9f);          // A4
    mixInto(s, blip(midiToHz(65), midiToHz(64.3), 0.3, 0.9f), 0.18);     // F4
    return s;
}

// A rabbit-from-the-hat pop.
Samples hatPop() {
    Samples s = blip(600.0, 1400.0, 0.11, 1.0f);
    mixInto(s, noiseTick(0.015, 2800.0, 218, 0.3f), 0.0);
    return s;
}

Samples hatSwoosh() { return whoosh(0.35, 800.0, 2800.0, 219, 1.0f, 1.6); }

// Music staves appearing: plink, plink, plink up the scale.
Samples staffs() { return bellRun({84, 86, 88}, 0.16, 0.45, 0.7f); }  // C6 D6 E6

}  // namespace

const std::vector<RecipeEntry>& introEffectRecipes() {
    static const std::vector<RecipeEntry> recipes = {
        {"intro/appear", appear},
        {"intro/zanzo_logo", zanzoLogo},
        {"intro/zanzo", zanzo},
        {"intro/end", end},
        {"intro/swoosh", swoosh},
        {"intro/confetti", confetti},
        {"intro/phone_left", phoneLeft},
        {"intro/phone_right", phoneRight},
        {"intro/item_swoosh", itemSwoosh},
        {"intro/cast", cast},
        {"intro/hat", hat},
        {"intro/cube1", cube1},
        {"intro/cube2", cube2},
        {"intro/jump1", jump1},
        {"intro/jump2", jump2},
        {"intro/airplane", airplane},
        {"intro/car", car},
        {"intro/ending", ending},
        {"intro/hole", hole},
        {"intro/insert", insert},
        {"intro/parachute", parachute},
        {"intro/card_end", cardEnd},
        {"intro/card_flip", cardFlip},
        {"intro/tap", tap},
        {"intro/push", push},
        {"intro/colors", colors},
        {"intro/put", put},
        {"intro/get", get},
        {"intro/speakers", speakers},
        {"intro/wrong", wrong},
        {"intro/hat_pop", hatPop},
        {"intro/hat_swoosh", hatSwoosh},
        {"intro/staffs", staffs},
    };
    return recipes;
}

}  // namespace assetgen::audio
