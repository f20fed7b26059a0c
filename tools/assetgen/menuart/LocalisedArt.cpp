// Pictures of text in every language folder: the pack titles of the main menu, the caption of
// the for-parents button (white, the game tints it) and the parental gate's question.
#include <cstdio>

#include "tools/assetgen/menuart/ArtJobs.h"
#include "tools/assetgen/menuart/Lettering.h"
#include "tools/assetgen/menuart/MenuArt.h"
#include "tools/assetgen/menuart/PackThemes.h"
#include "tools/assetgen/strings/LanguageTable.h"

namespace assetgen {

const std::vector<std::string>& menuArtLocalisedImages() {
    // Built once, on the first call. runJob compares names made from this list with the files a
    // job returns, so a picture added here also needs an add() call in localisedArtJobs, and the
    // other way round.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& theme : menuart::packThemes()) n.push_back("t-" + theme.name + ".png");
        n.push_back("For_parents.png");
        n.push_back("parental_gate_title.png");
        return n;
    }();
    return names;
}

namespace menuart {

namespace {

// A title stays on one line down to 0.72 of 96, about 69 pixels, before two lines are considered.
// The smallest size tried is 0.4 of it, about 38 pixels.
TextLook titleLook(const PackTheme& theme, const std::string& code) {
    TextLook look;
    look.family = "Inter-Black";
    look.size = 96;
    look.fillTop = theme.titleTop;
    look.fillBottom = theme.titleBottom;
    look.innerRing = 4;
    look.innerRingColor = theme.titleRing;
    look.outerRing = 9;
    look.outerRingColor = rgb(0xffffff);
    look.shadowDy = 6, look.shadowBlur = 6, look.shadowAlpha = 0.32, look.shadowColor = rgb(0x1b4a66);
    look.gloss = 0.35;
    look.maxWidth = 540;
    look.maxHeight = 160;
    look.maxLines = 2;
    look.wrapBelowScale = 0.72;
    look.minScale = 0.4;
    look.language = code;
    return look;
}

// Fill, rings and shadow keep their defaults, which gives plain white letters. wrapBelowScale
// stays 1, so two lines are tried from the full size on; the smallest size tried is 0.52 of 27,
// about 14 pixels.
TextLook captionLook(const std::string& code) {
    TextLook look;
    look.family = "Inter-ExtraBold";
    look.size = 27;
    look.maxWidth = 126;
    look.maxHeight = 50;
    look.maxLines = 2;
    look.minScale = 0.5;
    look.language = code;
    return look;
}

// With no inner ring the white outer ring starts right at the letters' edge. Wrapping is allowed
// from the full size, unlike in titleLook.
TextLook questionLook(const std::string& code) {
    TextLook look;
    look.family = "Inter-ExtraBold";
    look.size = 46;
    look.fillTop = rgb(0x7a68d8);
    look.fillBottom = rgb(0x4a3d91);
    look.outerRing = 4;
    look.outerRingColor = rgb(0xffffff);
    look.shadowDy = 2, look.shadowBlur = 3, look.shadowAlpha = 0.18, look.shadowColor = rgb(0x2a2060);
    look.maxWidth = 600;
    look.maxHeight = 128;
    look.maxLines = 2;
    look.minScale = 0.5;
    look.language = code;
    return look;
}

}  // namespace

std::vector<ArtJob> localisedArtJobs(const BuildContext& ctx) {
    std::vector<ArtJob> jobs;
    const auto stringsDir = ctx.sourceDir / "strings";
    const auto table = loadLanguageTable(stringsDir);
    if (!table) {
        // An unusable table is reported by loadLanguageTable; one failing job carries it.
        jobs.push_back({"localised pictures", {}, {}, []() -> std::optional<ArtFiles> { return std::nullopt; }});
        return jobs;
    }
    for (const std::string& folder : table->folders()) {
        std::string code;
        // Several codes can share a folder; the first one listed is used for shaping.
        for (const auto& [c, f] : table->languages)
            if (f == folder && code.empty()) code = c;
        // Plain "zh" does not say which Han forms to use, so the traditional ones are asked for by
        // name.
        if (code == "zh") code = "zh-Hant";
        ArtJob job;
        job.name = "localised pictures of " + folder;
        const std::string base = "localization/" + folder + "/";
        for (const auto& name : menuArtLocalisedImages()) job.outputs.push_back(base + name);
        // A changed translation file redraws its own folder only, while a change to keys.txt or
        // languages.txt redraws all folders.
        job.inputs = {stringsDir / (folder + ".json"), stringsDir / "keys.txt", stringsDir / "languages.txt"};
        // The job runs after this function has returned, perhaps on another thread, so everything
        // it needs is captured by value, including a copy of the table.
        job.make = [stringsDir, folder, code, base, t = *table]() -> std::optional<ArtFiles> {
            const auto entries = loadTranslations(stringsDir, folder, t);
            if (!entries) return std::nullopt;
            auto text = [&](const std::string& key) -> std::string {
                for (const auto& [k, v] : *entries)
                    if (k == key) return v;
                // A key that is not found looks like an empty translation, and add() reports both
                // in the same way.
                return {};
            };
            ArtFiles files;
            auto add = [&](const std::string& name, const std::string& key, const TextLook& look) {
                const std::string words = text(key);
                if (words.empty()) {
                    std::fprintf(stderr, "assetgen: menuart: %s has no text for %s\n", folder.c_str(), key.c_str());
                    return false;
                }
                Surface s = renderText(words, look);
                if (s.empty()) return false;
                files.push_back({base + name, encodeSurfacePng(s)});
                return true;
            };
            // add() stands on the left of && so that it still runs after a failure. One run then
            // reports every bad picture of the folder, although a single failure means that no
            // files are returned.
            bool ok = true;
            for (const auto& theme : packThemes())
                ok = add("t-" + theme.name + ".png", "title_" + theme.name, titleLook(theme, code)) && ok;
            ok = add("For_parents.png", "for_parents", captionLook(code)) && ok;
            ok = add("parental_gate_title.png", "parental_gate_question", questionLook(code)) && ok;
            if (!ok) return std::nullopt;
            return files;
        };
        jobs.push_back(std::move(job));
    }
    return jobs;
}

}  // namespace menuart
}  // namespace assetgen
