#pragma once
// The desktop window opens again at the size it last had (its size while not full screen), kept in
// the settings store under "desktop_window_width" and "desktop_window_height" (screen units).
namespace zanzo_host {

// Sizes outside this range are not kept or used: a damaged value never opens an unusable window.
inline constexpr int kSmallestWindowSide = 320;
inline constexpr int kLargestWindowSide = 16384;

void rememberWindowSize(int width, int height);
// The kept size; false (and the arguments untouched) when none is kept or it is out of range.
bool recallWindowSize(int& width, int& height);

}  // namespace zanzo_host
