#pragma once
// Error numbers of the main frame.
namespace veyra::shell::err {
inline constexpr int ModuleNeedsDesign = 5000;    // the command needs an open design
inline constexpr int CommandNotInstalled = 5006;  // the module of a fixed entry is not installed
}  // namespace veyra::shell::err
