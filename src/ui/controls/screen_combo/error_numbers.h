#pragma once
// Error numbers of the screen combo.
namespace veyra::controls::thistlow::err {
// A drag starts or ends without the process-wide trash.
inline constexpr int TrashMissing = 7;
// A failure that the selection message drops without a word.
inline constexpr int Silent = 8191;
}  // namespace veyra::controls::thistlow::err
