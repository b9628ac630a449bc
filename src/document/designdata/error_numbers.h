/*
 * Names the error numbers that the design data classes raise and that a caller reads back as the
 * last error of an object. The numbers are grouped by subject and not sorted. Each is used once in
 * this list, so a number read back leads to one name.
 */
#pragma once
// Error numbers of the design data objects.
namespace veyra::designdata::err {
inline constexpr int IndexOutOfRange = 5;
inline constexpr int CalibrationNotFound = 29;
inline constexpr int GraphSizeMismatch = 4136;
inline constexpr int OutputParamKind = 4260;
inline constexpr int ModelNotRemovable = 4280;
inline constexpr int TooManyScreens = 4281;
inline constexpr int ColorwayLocked = 4309;
inline constexpr int TooManyColorwayColors = 4310;
// A count read from a tag needs more bytes than its record has, such as 1000 points with 32 bytes
// left.
inline constexpr int CountBeyondRecord = 4311;
inline constexpr int ModelOutOfRange = 4338;
inline constexpr int ScreenInfoNotObserved = 4352;
inline constexpr int ScreenInfoNotLeft = 4353;
inline constexpr int ShadesNotValid = 4701;
// Mask information.
inline constexpr int MaskOutOfRange = 4286;
inline constexpr int MaskNameTaken = 4290;
inline constexpr int TooManyMasks = 4292;
// Design information: comments, overview, tags, embedded profile and objects.
inline constexpr int UnknownName = 6;
inline constexpr int TransformNotBuilt = 4602;
inline constexpr int EmbeddedProfileDamaged = 4610;
// Given when pixels of the older generation are set on a thumbnail whose edge is not 150.
inline constexpr int OverviewNotOlderSize = 4611;
inline constexpr int DesignSizeNotValid = 4102;
// Colour information.
inline constexpr int ColorwayOutOfRange = 4283;
inline constexpr int PixelTypeNotValid = 4330;
inline constexpr int PackageOutOfRange = 4334;
}  // namespace veyra::designdata::err
