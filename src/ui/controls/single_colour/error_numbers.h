#pragma once
// Error numbers of the single colour field.
namespace veyra::controls::huemark::err {
// A drag starts without the process-wide trash.
inline constexpr int TrashMissing = 7;
// The colour clipboard command without a published colour clipboard.
inline constexpr int ColorClipboardMissing = 17;
}  // namespace veyra::controls::huemark::err
