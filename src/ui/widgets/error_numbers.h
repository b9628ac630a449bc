#pragma once
// Error numbers of the drawing contexts of the control library.
namespace veyra::widgets::err {
inline constexpr int FileNotOpened = 4160;    // a page file or a profile to embed
inline constexpr int DrawingFailed = 5050;    // a page image could not be painted
inline constexpr int ImageNotPrinted = 5051;  // the output context took no drawing
}  // namespace veyra::widgets::err
