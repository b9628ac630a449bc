#pragma once
// The messages between the screen combo and its drop-down window (ControlMessageEvents); the
// rows' own numbers are rollshelf's (item_msg, color_msg, text_msg).
namespace veyra::controls::thistlow::msg {
inline constexpr int FocusLost = 1679;     // drop-down → combo, posted: 0
inline constexpr int RemoveEntry = 1680;   // combo ↔ drop-down: the entry number (16-bit)
inline constexpr int Selected = 1681;      // drop-down → combo: the new selection; to the drop-down: hide
inline constexpr int Added = 1682;         // drop-down → combo: the entry added
inline constexpr int RightButton = 0x204;  // drop-down → combo: the context menu (wParam the entry)
}  // namespace veyra::controls::thistlow::msg
