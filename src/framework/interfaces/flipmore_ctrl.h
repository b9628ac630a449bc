#pragma once
// The two-state picture button of the list rows and print dialogs: each left click flips it
// between off and on; it shows one host picture per state (a third while disabled) and may mark
// itself with a corner triangle of a process colour. Hosts create it by class id and hear it
// through the control's events (CFlipmoreCtrl).
#include "platform/guid.h"
#include "platform/sys_colors.h"
#include "platform/unknown.h"

class QPixmap;

constexpr CLSID CLSID_FlipmoreCtrl = GUID::parse("{87FDD99D-F036-11D4-895D-00104B4A123F}");

// The corner triangle.
enum _EFlipmoreCMYK : int {
  FlipmoreCMYK_None = 0,
  FlipmoreCMYK_Cyan,
  FlipmoreCMYK_Magenta,
  FlipmoreCMYK_Yellow,
  FlipmoreCMYK_Black
};

struct IFlipmoreCtrl : IUnknown {
  VEYRA_INTERFACE(IFlipmoreCtrl, IUnknown, "{87FDD99C-F036-11D4-895D-00104B4A123F}")
  virtual HRESULT get_Enable(long* u_pl) = 0;
  // Enables or disables the control's window too, and repaints.
  virtual HRESULT put_Enable(long u_l) = 0;
  virtual HRESULT get_State(long* u_pl) = 0;
  // Repaints; fires nothing.
  virtual HRESULT put_State(long u_l) = 0;
  // A locked button ignores the mouse.
  virtual HRESULT LockControl(long u_bLock) = 0;
  // 0 none, 1 cyan, 2 magenta, 3 yellow, 4 black; any other value draws no triangle.
  virtual HRESULT SetCMYKStatus(int u_inStatus) = 0;
};

struct ICustomFlipmoreCtrl : IUnknown {
  VEYRA_INTERFACE(ICustomFlipmoreCtrl, IUnknown, "{BD672391-F0FD-11D4-895D-00104B4A123F}")
  // Pictures are shared copies: the host may drop its own at any time.
  virtual HRESULT SetOnBitmap(const QPixmap& u_on) = 0;
  virtual HRESULT SetDisabledBitmap(const QPixmap& u_disabled) = 0;
  virtual HRESULT SetFaceColor(COLORREF u_clr) = 0;
  virtual HRESULT SetStateBitmaps(const QPixmap& u_on, const QPixmap& u_off) = 0;
};
