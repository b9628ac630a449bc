#pragma once
// The command and module numbers that the edit tools (image_view_tools.cpp) and the quick mask
// (image_view_quickmask.cpp) both use.
namespace veyra::views::toolids {

inline constexpr int kMagicSelection = 35032;
inline constexpr int kColorInfoModule = 4113, kEditHostModule = 4116;
inline constexpr int kStartProgrammatic = 6;

}  // namespace veyra::views::toolids
