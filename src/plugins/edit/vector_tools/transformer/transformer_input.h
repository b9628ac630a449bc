#pragma once
// What the transformer makes of keys and of a rubber band, without the object handler: its key
// table, the nine key combinations it asks the view and the edit dialog not to consume, and
// whether a rubber band takes an object. Key codes are the Windows ones (event_msg.h).
#include <array>
#include <cstdint>

namespace veyra::vector_tools {

inline constexpr unsigned int kVkControl = 0x11;
inline constexpr unsigned int kVkMenu = 0x12;  // Alt
inline constexpr unsigned int kVkNumpad5 = 0x65;
inline constexpr unsigned int kVkF6 = 0x75;  // every current value to the selection

enum class TransformerKeyAction {
  None,
  SelectAll,             // Ctrl+A
  Duplicate,             // Alt+C
  CopyToClipboardShape,  // Ctrl+C without Alt
  Group,                 // Ctrl+G
  ClippingGroup,         // Ctrl+M
  ReleaseClipping,       // Ctrl+R
  Ungroup,               // Ctrl+U
  Cut,                   // Ctrl+X: copy, then delete
  MirrorStep,            // 5 or numeric pad 5, no modifier
};

// A key pressed (WM_KEYDOWN or WM_SYSKEYDOWN) with Ctrl and Alt as the keyboard state has them.
TransformerKeyAction TransformerKey(unsigned int key, bool ctrl, bool alt);
// Whether the tool clears its observer re-entrancy guard before the action.
bool ClearsObserverGuard(TransformerKeyAction action);

struct HotKey {
  unsigned int key;
  unsigned int modifier;
};
// In SuppressHotKeys order: A+Ctrl, C+Alt, C+Ctrl, X+Ctrl, V+Alt, U+Ctrl, G+Ctrl, M+Ctrl, R+Ctrl.
const std::array<HotKey, 9>& TransformerHotKeys();

struct BandRect {
  double x = 0, y = 0, width = 0, height = 0;
};
// The rubber band's test of one object: band in the object handler's pixels, the object's bounding rectangle
// without pen in millimetres (a zero side becomes the stroke width, 0.1 for none, moved back
// by half), converted with the design's resolution; taken on an overlap above 1.1920929e-7
// in both directions. A band with a zero side takes nothing.
bool RubberBandTakes(const BandRect& bandPx, BandRect objectMm, double strokeWidth, double resX, double resY);

}  // namespace veyra::vector_tools
