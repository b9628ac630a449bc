/*
 * Names the numbers that the image models throw with VEYRA_THROW or record through AddError, so
 * that a number met in an error record leads back to its condition.
 */
#pragma once
// Error numbers of the image models.
namespace veyra::models::err {
inline constexpr int NullLineTarget = 4244;
inline constexpr int LineDoesNotFit = 4245;
// Covers a line that no block holds as well as a model without any cache blocks.
inline constexpr int LineNotCached = 4247;
inline constexpr int ModelNotRemovable = 4280;
inline constexpr int NoPictureToRemove = 4297;
inline constexpr int TooManyPackages = 4308;
inline constexpr int PixelTypeNotValid = 4330;
inline constexpr int MemDemandTooLow = 4332;
inline constexpr int ModelTypeMismatch = 4333;
inline constexpr int PackageOutOfRange = 4334;
inline constexpr int PictureExists = 4336;
inline constexpr int NoPicture = 4337;
inline constexpr int ModelOutOfRange = 4338;
inline constexpr int EmptyBkgStructure = 4340;
inline constexpr int BkgStructureExists = 4341;
inline constexpr int EmptyPreviewArea = 4346;
inline constexpr int ModelNotLoaded = 4343;
inline constexpr int DamagedLine = 4344;
inline constexpr int DamagedPackageTable = 4345;
inline constexpr int UnknownColorInfoType = 4169;
}  // namespace veyra::models::err
