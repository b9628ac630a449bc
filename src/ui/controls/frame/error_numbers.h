#pragma once
// Error numbers of the controls' drawing.
namespace veyra::controls::err {
inline constexpr int DrawingFailed = 5050;
// Recorded by the next method that changes the look after a drawing failed.
inline constexpr int EarlierDrawingFailed = 5051;
}  // namespace veyra::controls::err
