#pragma once
// The menu art as a list of jobs: each makes a few files of the tree from a recipe in code and a
// few inputs (art files, strings tables). A job whose files are all newer than its inputs and the
// tool itself is skipped, so a second build does nothing.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/assetgen/Output.h"
#include "tools/assetgen/menuart/Paint.h"

namespace assetgen::menuart {

struct ArtFile {
    std::string path;   // relative to the tree
    std::string bytes;
};
using ArtFiles = std::vector<ArtFile>;

struct ArtJob {
    std::string name;                       // for messages
    std::vector<std::string> outputs;       // every path `make` returns, relative to the tree
    std::vector<std::filesystem::path> inputs;
    std::function<std::optional<ArtFiles>()> make;  // nothing (with a message) on failure
};

// A job that draws one PNG.
ArtJob imageJob(const std::string& path, std::function<Surface()> draw, std::vector<std::filesystem::path> inputs = {});

std::vector<ArtJob> screenArtJobs(const BuildContext& ctx);      // flat images of the screens
std::vector<ArtJob> skeletonArtJobs(const BuildContext& ctx);    // pack, cloud and intro skeletons
std::vector<ArtJob> localisedArtJobs(const BuildContext& ctx);   // per-language pictures of text

}  // namespace assetgen::menuart
