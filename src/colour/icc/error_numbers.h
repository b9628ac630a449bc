#pragma once
// Error numbers of Orvalis.
namespace veyra::icc::err {
inline constexpr int FileNotOpened = 4160;
inline constexpr int ProfileNotReadable = 4161;
inline constexpr int ProfileNotWritable = 4163;
// Additional information of a failed printer cache write.
inline constexpr int CacheWriteFailed = 4191;
inline constexpr int ConversionFailed = 4600;
// The 8-ink printer's samples asked for before a measurement file was loaded.
inline constexpr int SamplesNotLoaded = 4846;
}  // namespace veyra::icc::err
