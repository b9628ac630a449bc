#pragma once
// Error numbers of Motivo.
namespace veyra::design_utils::err {
inline constexpr int ValueOutOfKind = 8;
inline constexpr int WriteFailed = 4163;
inline constexpr int ModelNotRemovable = 4280;
inline constexpr int NoImportFilter = 4169;  // no import filter reads the file's kind
inline constexpr int ModelOutOfRange = 4338;
inline constexpr int NoSimulation = 4655;
}  // namespace veyra::design_utils::err
