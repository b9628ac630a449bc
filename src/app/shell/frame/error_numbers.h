#pragma once
// Error numbers of the main frame.
namespace veyra::shell::err {
inline constexpr int ModuleNeedsDesign = 5000;     // the command needs an open design
inline constexpr int CommandNotInstalled = 5006;   // the module of a fixed entry is not installed
inline constexpr int UserImagesNotWritten = 4163;  // the customised toolbar images could not be saved
}  // namespace veyra::shell::err
