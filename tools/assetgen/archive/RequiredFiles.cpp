/*
 * Checks that every name on the list of required files can be found in the built tree. The
 * archive's "sounds/" entries are gathered first, then each listed name is looked up there and,
 * failing that, folder by folder on disk. Problems reading the list or the archive travel
 * separately, through `ok`, so the final verdict needs both a true `ok` and an empty list of
 * missing names.
 */
#include "tools/assetgen/archive/RequiredFiles.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "tools/assetgen/archive/Archive.h"
#include "tools/assetgen/sounds/GeneratorSupport.h"

namespace assetgen {

const std::vector<std::string>& packagedSearchFolders() {
    static const std::vector<std::string> folders = {
        "", "utils.bundle/sounds", "utils.bundle", "compressable", "compressable/sounds", "sd",
        "res", "fonts", "sounds", "strings", "audio"};
    return folders;
}

std::vector<std::string> findMissingRequiredFiles(const BuildContext& ctx, bool& ok) {
    ok = true;
    std::vector<std::string> missing;
    const auto listPath = ctx.sourceDir / "required-files.txt";
    const auto names = readListFile(listPath);
    if (!names) {
        std::fprintf(stderr, "assetgen: check: cannot read %s\n", listPath.c_str());
        ok = false;
        return missing;
    }
    // What the game unpacks into its writable "compressable/" folder, whose "sounds" subfolder
    // is a search path: an archive entry "sounds/x" is found as "x".
    const auto zipPath = ctx.outDir / "compressable" / "compressed.zip";
    std::vector<std::string> unpacked;
    std::error_code ec;
    // A tree without the archive is not an error here: `unpacked` stays empty, and names found
    // nowhere else are reported as missing.
    if (fs::exists(zipPath, ec)) {
        const auto entries = listZipEntries(zipPath);
        if (!entries) {
            std::fprintf(stderr, "assetgen: check: cannot open %s\n", zipPath.c_str());
            ok = false;
        } else {
            for (const std::string& e : *entries) {
                // "sounds/" is 7 characters long, so "sounds/a.mp3" is kept as "a.mp3"; entries
                // outside that folder are ignored.
                if (e.rfind("sounds/", 0) == 0) unpacked.push_back(e.substr(7));
            }
        }
    }
    for (const std::string& name : *names) {
        bool found = std::find(unpacked.begin(), unpacked.end(), name) != unpacked.end();
        for (const std::string& folder : packagedSearchFolders()) {
            if (found) break;
            // With `ec` passed, a path that cannot be examined counts as not found instead of
            // throwing.
            found = fs::is_regular_file(ctx.outDir / folder / name, ec);
        }
        if (!found) missing.push_back(name);
    }
    return missing;
}

bool checkRequiredFiles(const BuildContext& ctx) {
    bool ok = true;
    const auto missing = findMissingRequiredFiles(ctx, ok);
    for (const std::string& name : missing) {
        std::fprintf(stderr, "assetgen: check: the game asks for \"%s\" but the tree in %s does not have it\n",
                     name.c_str(), ctx.outDir.c_str());
    }
    // An unreadable list also returns no missing names, so `ok` has to be tested as well.
    return ok && missing.empty();
}

}  // namespace assetgen
