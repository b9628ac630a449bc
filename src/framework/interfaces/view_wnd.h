#pragma once
// The drawing surface of a view as its render pipeline's end renderer sees it.
//
// The device context is a painter on the view's surface image (device pixels, the size of
// the client area); releasing it shows what was drawn. GetHDC and ReleaseHDC fail by
// throwing CVeyraException (5055 no painter, 5056 not the painter handed out), not through
// the result.
#include "platform/unknown.h"

class QPainter;

struct IViewWnd : IUnknown {
  VEYRA_INTERFACE(IViewWnd, IUnknown, "{72154A00-B614-11D4-9596-00902788D7C1}")
  virtual HRESULT GetHDC(QPainter** u_phDC) = 0;
  virtual HRESULT ReleaseHDC(QPainter* u_hDC) = 0;
  // Invalidates the whole client area.
  virtual HRESULT InvalidateView() = 0;
  virtual HRESULT GetViewWndSize(int* Width, int* Height) = 0;
};
