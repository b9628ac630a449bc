#pragma once
// Error numbers of the simulation process library.
namespace veyra::outputparams::err {
// A simulation file holding more processes than one import takes.
inline constexpr int FileNotReadable = 4136;
// A store failure that still counts as saved.
inline constexpr int CountsAsSaved = 30;
}  // namespace veyra::outputparams::err
