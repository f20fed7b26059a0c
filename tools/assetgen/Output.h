#pragma once
// Writing the asset tree: every file goes through writeFileIfChanged, so that a run whose output
// is already up to date touches nothing (incremental) and two runs give the same bytes.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

namespace fs = std::filesystem;

struct BuildContext {
    fs::path outDir;      // root of the asset tree being built
    fs::path sourceDir;   // the repository's assets/ folder (recipes, hand-made sources)
    fs::path artDir;      // the OpenMoji package folder (node_modules/openmoji)
    bool fixture = false; // build the small test fixture set instead of the full tree
    unsigned jobs = 1;    // worker threads
};

// Writes `bytes` to `path` (creating folders) unless the file already holds exactly them; the write
// goes to a temporary file renamed over the target. Returns false and prints why on failure.
bool writeFileIfChanged(const fs::path& path, std::string_view bytes);

// Sets the modification time of an existing `path` to now. A rebuilt output whose bytes did not
// change keeps its old time in writeFileIfChanged; marking it keeps isUpToDate from rebuilding it
// again on every run after its inputs (say the tool binary) became newer.
void markRebuilt(const fs::path& path);

// True when `output` exists and is newer than every one of `inputs` (missing inputs count as new).
bool isUpToDate(const fs::path& output, const std::vector<fs::path>& inputs);

// Encodes straight-alpha RGBA8 pixels (rows top first) as a PNG with fixed settings and no time
// stamp, so equal pixels give equal bytes. `compressionLevel` is zlib's 1..9: 9 is the smallest;
// 6 is a few per cent larger and two to three times faster on big shaded pictures.
std::string encodePng(const uint8_t* rgba, int width, int height, int compressionLevel = 9);

// The same for flat images (masks, black line art on transparency): the "up" filter and
// run-length compression, about ten times faster than encodePng at nearly the same size.
std::string encodePngFlat(const uint8_t* rgba, int width, int height);

}  // namespace assetgen
