#pragma once
// A push button with a narrow drop-down part at its right end: a picture with an optional
// caption below it, and a small down arrow. It tells its host presses, releases, drop-down
// requests and the mouse coming and going (the control's events, CPulldownBtnCtrl); the host
// opens its own menu on Pulldown.
#include <QString>

#include "platform/guid.h"
#include "platform/unknown.h"

class QPixmap;

constexpr CLSID CLSID_PulldownBtnCtrl = GUID::parse("{9F6BF8F2-D4C8-11D4-8956-00104B4A123F}");

struct IPulldownBtnCtrl : IUnknown {
  VEYRA_INTERFACE(IPulldownBtnCtrl, IUnknown, "{088E85C1-D588-11D4-8956-00104B4A123F}")
  // Edges only while hot.
  virtual HRESULT put_FlyBy(long u_l) = 0;
  virtual HRESULT get_FlyBy(long* u_pl) = 0;
  virtual HRESULT put_Caption(const QString& u_text) = 0;
  // A null string without a caption.
  virtual HRESULT get_Caption(QString* u_pText) = 0;
  // The picture is grey while the button is not hot.
  virtual HRESULT put_ColorByFocus(long u_l) = 0;
  virtual HRESULT get_ColorByFocus(long* u_pl) = 0;
};

struct ICustomPulldownBtnCtrl : IUnknown {
  VEYRA_INTERFACE(ICustomPulldownBtnCtrl, IUnknown, "{9F6BF8F1-D4C8-11D4-8956-00104B4A123F}")
  virtual HRESULT SetCaption(const QString& u_text) = 0;
  // A shared copy; a null picture hides it. No repaint.
  virtual HRESULT InsertBitmap(const QPixmap& u_picture) = 0;
};
