#pragma once
// Internal to the actions module: the tolerance with which accumulated step times meet a duration.
// Fixed steps such as 0.1 s do not add up exactly in binary; a duration counts as reached when the
// elapsed time is within a microsecond of it.

namespace engine {

inline constexpr double kActionTimeEpsilon = 1e-6;

}  // namespace engine
