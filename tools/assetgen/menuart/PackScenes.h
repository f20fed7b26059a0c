#pragma once
// The skeletons of the menus and the intro, built in memory (the jobs write and check them).
#include <filesystem>
#include <optional>

#include "tools/assetgen/menuart/SkeletonBuilder.h"

namespace assetgen::menuart {

// "main_menu/<pack name>": the pack item of pack `packId` (0..8) with its "idle" loop.
std::optional<SkeletonFiles> buildPackSkeleton(const std::filesystem::path& artDir, int packId);
// "main_menu/clouds": clouds drifting across the sky behind the carousel, "idle".
std::optional<SkeletonFiles> buildCloudsSkeleton();
// "intro/intro": the logo animation "intro" with its "sound" events and the closing "end" event.
std::optional<SkeletonFiles> buildIntroSkeleton(const std::filesystem::path& artDir);

}  // namespace assetgen::menuart
