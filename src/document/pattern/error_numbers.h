/*
 * Gives the pattern code one named constant for each failure it reports, for use where errors are
 * thrown, as GetFileLength does with NoDesignFile.
 */
#pragma once
// Error numbers of the design document.
namespace veyra::pattern::err {
inline constexpr int ValueOutOfKind = 8;
inline constexpr int CloneNotCreated = 11;
inline constexpr int WidthOutOfRange = 4097;
inline constexpr int HeightOutOfRange = 4098;
inline constexpr int ResXOutOfRange = 4100;
inline constexpr int ResYOutOfRange = 4101;
inline constexpr int DesignSizeNotValid = 4102;
inline constexpr int DamagedRecord = 4103;
inline constexpr int GroupTreeBeyondRecord = 4137;
inline constexpr int NoDesignFile = 4170;
inline constexpr int PackageOutOfRange = 4334;
inline constexpr int MissingFileName = 4550;
inline constexpr int LockedByOtherCmd = 4552;
inline constexpr int NoDoneCmd = 4553;
inline constexpr int NoUndoneCmd = 4554;
inline constexpr int PreviewSizeOutOfRange = 5004;
// From here on the values no longer rise from line to line (4338 follows 5004), so search the
// whole list before choosing a new number.
inline constexpr int ModelOutOfRange = 4338;
inline constexpr int CountOutOfRange = 4339;
inline constexpr int ConversionFailed = 4600;
inline constexpr int NoOverlayObject = 4601;
}  // namespace veyra::pattern::err
