#pragma once
// Error numbers of the design views' tool windows.
namespace veyra::app::shelldialogs::err {
inline constexpr int MeasurementCancelled = 2;  // Escape held while the raster was measured
}  // namespace veyra::app::shelldialogs::err
