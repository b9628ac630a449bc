#pragma once
// Error numbers of Orvalis.
namespace veyra::icc::err {
inline constexpr int ProfileNotReadable = 4161;
inline constexpr int ProfileNotWritable = 4163;
// Additional information of a failed printer cache write.
inline constexpr int CacheWriteFailed = 4191;
inline constexpr int ConversionFailed = 4600;
}  // namespace veyra::icc::err
