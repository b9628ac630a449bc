#pragma once
// Error numbers of the main frame.
namespace veyra::shell::err {
inline constexpr int ModuleNeedsDesign = 5000;  // the command needs an open design
}  // namespace veyra::shell::err
