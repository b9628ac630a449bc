#pragma once
// The window messages, mouse-key flags and virtual-key codes the polygon handlers hear.
namespace veyra::input::msg {

inline constexpr unsigned int KeyDown = 256, KeyUp = 257, MouseMove = 512, LeftDown = 513, LeftUp = 514,
                              LeftDoubleClick = 515, RightDown = 516, RightDoubleClick = 518, MiddleDown = 519,
                              MiddleUp = 520;
inline constexpr unsigned int Left = 1, Shift = 4, Control = 8, Middle = 16;
inline constexpr unsigned int Return = 13, ShiftKey = 16, ControlKey = 17, Space = 32, ArrowLeft = 37, ArrowUp = 38,
                              ArrowRight = 39, ArrowDown = 40, Numpad4 = 100, Numpad6 = 102, Add = 107, F = 'F';

}  // namespace veyra::input::msg
