/*
 * Turns a JSON recipe into packs sorted by id, with each picture resolved to the path of one SVG.
 * Entries are checked before they are stored, and the first fault found by these checks ends the
 * read with a message that names the recipe. checkFullCatalogue is a separate, stricter test that
 * relies on the sorting, since it compares each pack's id with its position.
 */
#include "tools/assetgen/pictures/PackRecipe.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <set>

namespace assetgen::pictures {

namespace {

// OpenMoji names files by code points: upper-case hexadecimal groups joined by '-'.
bool isOpenMojiCode(const std::string& code) {
    // Accepts "1F600" and "1F468-200D-1F33E", but not "1f600", "-1F600" or "1F600--200D". Dots and
    // slashes do not pass either, so a code cannot name a path outside the svg folder.
    if (code.empty() || code.size() > 64 || code.front() == '-' || code.back() == '-') return false;
    for (char c : code) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || c == '-')) return false;
    }
    return code.find("--") == std::string::npos;
}

// A plain file name in the recipe's folder: no folders, no "..", an .svg ending.
bool isPlainSvgName(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return false;
    if (name == "." || name == ".." || name.front() == '.') return false;
    // The length is tested first so that size() - 4 cannot wrap around; it also demands at least
    // one character before the ending.
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".svg") == 0;
}

}  // namespace

bool readPackRecipe(const std::filesystem::path& path, const std::filesystem::path& artDir,
                    std::vector<PackRecipe>& packs, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open " + path.string();
        return false;
    }
    // With exceptions switched off, malformed JSON comes back as a discarded value, which the next
    // test turns into an error.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("packs") || !doc["packs"].is_array()) {
        error = path.string() + ": expected an object with a \"packs\" array";
        return false;
    }
    // Earlier failures leave packs as it was, but a fault in a later entry returns with the packs
    // read so far still in it. Callers should use the list only after a true result.
    packs.clear();
    std::set<int> ids;
    for (const auto& p : doc["packs"]) {
        if (!p.is_object() || !p.contains("id") || !p["id"].is_number_integer() || !p.contains("pictures") ||
            !p["pictures"].is_array()) {
            error = path.string() + ": every pack needs an integer \"id\" and a \"pictures\" array";
            return false;
        }
        PackRecipe pack;
        pack.id = p["id"].get<int>();
        pack.name = p.value("name", std::string());
        // insert reports false in second when the id is already in the set.
        if (!ids.insert(pack.id).second) {
            error = path.string() + ": pack id " + std::to_string(pack.id) + " appears twice";
            return false;
        }
        for (const auto& pic : p["pictures"]) {
            if (!pic.is_object()) {
                error = path.string() + ": a picture of pack " + std::to_string(pack.id) + " is not an object";
                return false;
            }
            PictureRecipe r;
            r.name = pic.value("name", std::string());
            const bool hasCode = pic.contains("code") && pic["code"].is_string();
            const bool hasFile = pic.contains("file") && pic["file"].is_string();
            // Equal flags mean both or neither. A key whose value is not text counts as absent, so
            // "code": 5 beside a valid "file" is accepted as a file picture.
            if (hasCode == hasFile) {
                error = path.string() + ": picture \"" + r.name + "\" of pack " + std::to_string(pack.id) +
                        " needs exactly one of \"code\" and \"file\"";
                return false;
            }
            if (hasCode) {
                const std::string code = pic["code"].get<std::string>();
                if (!isOpenMojiCode(code)) {
                    error = path.string() + ": \"" + code + "\" is not an OpenMoji code";
                    return false;
                }
                // A code such as "1F600" leads to color/svg/1F600.svg under artDir, while a file
                // name is looked up beside the recipe itself.
                r.svg = artDir / "color" / "svg" / (code + ".svg");
            } else {
                const std::string file = pic["file"].get<std::string>();
                if (!isPlainSvgName(file)) {
                    error = path.string() + ": \"" + file + "\" is not a plain .svg file name";
                    return false;
                }
                r.svg = path.parent_path() / file;
            }
            const auto text = [&](const char* key) {
                return pic.contains(key) && pic[key].is_string() ? pic[key].get<std::string>() : std::string();
            };
            r.replaces = text("replaces");
            r.why = text("why");
            // text gives an empty string for a key that is absent, empty or not text. Comparing
            // the two would therefore let "replaces": "" with "why": "" through; the contains
            // tests reject a key that is present but unusable.
            if (r.replaces.empty() != r.why.empty() || (pic.contains("replaces") && r.replaces.empty()) ||
                (pic.contains("why") && r.why.empty())) {
                error = path.string() + ": picture \"" + r.name + "\" of pack " + std::to_string(pack.id) +
                        " needs both \"replaces\" and \"why\" (non-empty text) or neither";
                return false;
            }
            pack.pictures.push_back(std::move(r));
        }
        packs.push_back(std::move(pack));
    }
    // Ids are unique by now, so they fix the order completely, whatever order the recipe lists the
    // packs in.
    std::sort(packs.begin(), packs.end(), [](const PackRecipe& a, const PackRecipe& b) { return a.id < b.id; });
    return true;
}

bool checkFullCatalogue(const std::vector<PackRecipe>& packs, std::string& error) {
    if (packs.size() != 9) {
        error = "the catalogue needs 9 packs, the recipe has " + std::to_string(packs.size());
        return false;
    }
    // In a sorted list each id must equal its index, which rules out gaps, repeats and negative
    // ids in one pass. Ids that start 0, 1, 3 fail at index 2, and the message names 3.
    for (size_t i = 0; i < packs.size(); ++i) {
        if (packs[i].id != static_cast<int>(i)) {
            error = "the pack ids must be 0 to 8; found " + std::to_string(packs[i].id);
            return false;
        }
        if (packs[i].pictures.size() != 16) {
            error = "pack " + std::to_string(i) + " (" + packs[i].name + ") needs 16 pictures, it has " +
                    std::to_string(packs[i].pictures.size());
            return false;
        }
    }
    return true;
}

}  // namespace assetgen::pictures
