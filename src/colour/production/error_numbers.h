#pragma once
// Error numbers of the production stores.
namespace veyra::production::err {
// A simulation the store does not hold.
inline constexpr int SimulationMissing = 29;
// ExportSimulationSingle with no export open.
inline constexpr int NoExportOpen = 3;
inline constexpr int NewerFile = 4133;
inline constexpr int NoVersion = 4136;
inline constexpr int NotLoadable = 4164;
// The export's file, as the file archivers report it.
inline constexpr int FileOpenFailed = 4160;
inline constexpr int FileWriteFailed = 4163;
}  // namespace veyra::production::err
