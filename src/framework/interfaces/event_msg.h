#pragma once
// One input event of a view as its event sinks and event handlers get it, by value. The
// message numbers, key codes and MK_ flags are the Windows ones, so that stored tool
// settings and plug-ins keep their meaning.
#include <cstddef>

struct _EventMSG {
  unsigned int uiMessage = 0;
  unsigned int uiKeyCode = 0;  // key code, or the mouse key flags
  unsigned int uiFlag = 0;     // the upper half of the message's second parameter
  double dbXMM = 0.0;
  double dbYMM = 0.0;
  int inXFP = 0;  // snapped to the grid when snapping applies
  int inYFP = 0;
  int inXFPInRapp = 0;
  int inYFPInRapp = 0;
  char boSnapToGrid = 0;
  int inXFPUnSnapped = 0;
  int inYFPUnSnapped = 0;
  unsigned short usPressure = 1023;  // 0..1023
  unsigned short usTangentPressure = 0;
  char boErase = 0;
  int inAltitude = 0;  // tenths of a degree, 900 upright
  int inAzimuth = 0;
  int inTwist = 0;
  int inParam = 0;
  unsigned int uiReserve = 0;
};

static_assert(offsetof(_EventMSG, dbXMM) == 16 && offsetof(_EventMSG, inXFPUnSnapped) == 52 &&
                  offsetof(_EventMSG, inAltitude) == 68 && sizeof(_EventMSG) == 88,
              "the event record keeps its natural layout");

// A short raw event as the event handler's queues keep it; the fields after uiMessage are
// those of a low-level mouse hook record.
struct tagPOINT {
  int x = 0;
  int y = 0;
};

struct _SimpleEventMSG {
  unsigned int uiMessage = 0;
  tagPOINT Pt;
  unsigned int dwMouseData = 0;  // wheel or extra-button data
  unsigned int dwFlags = 0;
  unsigned int dwTime = 0;
  unsigned int dwExtraInfo = 0;
};

static_assert(offsetof(_SimpleEventMSG, Pt) == 4 && offsetof(_SimpleEventMSG, dwExtraInfo) == 24 &&
                  sizeof(_SimpleEventMSG) == 28,
              "the queued event record keeps its natural layout");

// Window messages a view passes on in events.
namespace veyra::msg {
inline constexpr unsigned int KeyDown = 0x0100;
inline constexpr unsigned int KeyUp = 0x0101;
inline constexpr unsigned int Char = 0x0102;
inline constexpr unsigned int SysKeyDown = 0x0104;
inline constexpr unsigned int SysKeyUp = 0x0105;
inline constexpr unsigned int MouseMove = 0x0200;
inline constexpr unsigned int LButtonDown = 0x0201;
inline constexpr unsigned int LButtonUp = 0x0202;
inline constexpr unsigned int LButtonDblClk = 0x0203;
inline constexpr unsigned int RButtonDown = 0x0204;
inline constexpr unsigned int RButtonUp = 0x0205;
inline constexpr unsigned int RButtonDblClk = 0x0206;
inline constexpr unsigned int MButtonDown = 0x0207;
inline constexpr unsigned int MButtonUp = 0x0208;
inline constexpr unsigned int MButtonDblClk = 0x0209;
inline constexpr unsigned int MouseWheel = 0x020A;
inline constexpr unsigned int MouseLeave = 0x02A3;
inline constexpr unsigned int ContextMenu = 0x007B;

// Mouse key flags of the first parameter.
inline constexpr unsigned int MK_LButton = 0x0001;
inline constexpr unsigned int MK_RButton = 0x0002;
inline constexpr unsigned int MK_Shift = 0x0004;
inline constexpr unsigned int MK_Control = 0x0008;
inline constexpr unsigned int MK_MButton = 0x0010;
}  // namespace veyra::msg
