/*
 * Puts the game's fonts into the tree by copying installed files. A fixed table pairs each target
 * path with a list of candidates, and the generator takes the first one that exists and passes the
 * check of its leading bytes. A font that fails does not stop the others; it only turns the result
 * false.
 */
#include "tools/assetgen/fonts/Fonts.h"

#include <cstdio>
#include <system_error>

#include "tools/assetgen/sounds/GeneratorSupport.h"

namespace assetgen {

namespace {
const std::filesystem::path kInter = "/usr/share/fonts/truetype/inter";
const std::filesystem::path kNoto = "/usr/share/fonts/truetype/noto";
const std::filesystem::path kDejaVu = "/usr/share/fonts/truetype/dejavu";
}  // namespace

const std::vector<FontChoice>& fontChoices() {
    // Noto Sans is the closest installed TrueType face to Inter (an open humanist sans with the
    // same x-height feel and wide Latin, Greek and Cyrillic coverage). It has no medium weight,
    // so the shelf's medium font is its bold.
    static const std::vector<FontChoice> choices = {
        {"fonts/Inter-Bold.ttf", {kInter / "Inter-Bold.ttf", kNoto / "NotoSans-Bold.ttf", kDejaVu / "DejaVuSans-Bold.ttf"}},
        {"fonts/Inter-Regular.ttf", {kInter / "Inter-Regular.ttf", kNoto / "NotoSans-Regular.ttf", kDejaVu / "DejaVuSans.ttf"}},
        {"shelf/positype.ttf", {kNoto / "NotoSans-Regular.ttf", kDejaVu / "DejaVuSans.ttf"}},
        {"shelf/positype_medium.ttf", {kNoto / "NotoSans-Medium.ttf", kNoto / "NotoSans-SemiBold.ttf",
                                       kNoto / "NotoSans-Bold.ttf", kDejaVu / "DejaVuSans-Bold.ttf"}},
    };
    return choices;
}

bool isTrueTypeFont(const std::string& bytes) {
    if (bytes.size() < 12) return false;
    // The explicit length 4 is needed because the literal begins with a zero byte, which would
    // otherwise end the string at once. OpenType files with CFF outlines start with "OTTO" and so
    // fail both comparisons.
    return bytes.compare(0, 4, std::string("\x00\x01\x00\x00", 4)) == 0 || bytes.compare(0, 4, "true") == 0;
}

bool generateFonts(const BuildContext& ctx) {
    bool ok = true;
    for (const FontChoice& choice : fontChoices()) {
        bool done = false;
        for (const auto& candidate : choice.candidates) {
            std::error_code ec;
            if (!std::filesystem::exists(candidate, ec)) continue;
            const auto bytes = readWholeFile(candidate);
            if (!bytes || !isTrueTypeFont(*bytes)) {
                std::fprintf(stderr, "assetgen: fonts: %s is not a readable TrueType font, skipped\n", candidate.c_str());
                continue;
            }
            // A failed write still counts as done: the loop ends without trying the next
            // candidate, and the failure shows only in the result.
            if (!writeFileIfChanged(ctx.outDir / choice.target, *bytes)) ok = false;
            done = true;
            break;
        }
        if (!done) {
            std::fprintf(stderr, "assetgen: fonts: no installed font for %s (install fonts-noto-core)\n",
                         choice.target.c_str());
            ok = false;
        }
    }
    return ok;
}

}  // namespace assetgen
