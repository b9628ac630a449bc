#pragma once
// Error numbers of pixel lines and line sets.
namespace veyra::lines::err {
inline constexpr int IndexOutOfRange = 5;
inline constexpr int NoLines = 12;
inline constexpr int Size = 4240;
inline constexpr int Memory = 4241;
inline constexpr int RunLength = 4242;
inline constexpr int IllegalPixel = 4243;
inline constexpr int PixelTypeNotValid = 4330;
inline constexpr int OtherPixelWidth = 4331;
}  // namespace veyra::lines::err
