/*
 * Names numeric failure codes as inline constants, so several sources can include them without
 * duplicate definitions.
 */
#pragma once
// Error numbers of Motivo.
namespace veyra::motivo::err {
inline constexpr int CountOutOfRange = 8;
inline constexpr int ClipboardDirNotCreated = 4163;
inline constexpr int ScreenWithoutModel = 4280;
inline constexpr int PackageWithoutPicture = 4338;
inline constexpr int NoSimulation = 4655;
}  // namespace veyra::motivo::err
