#pragma once
// What a view's identity forwards to: the view widget's own implementation of the view
// interface and the drawing surface, on the UI thread only.
#include "framework/interfaces/veyra_view.h"
#include "framework/interfaces/view_wnd.h"
#include "framework/observer_events.h"

namespace veyra::views {

class ViewTarget : public IVeyraView, public IViewWnd {
 public:
  // An observer event that reached the view's identity.
  virtual HRESULT OnObserverEvent(unsigned long source, _EObserverEvent event, unsigned char* data, int size) = 0;
  // UpdateViewForFilePart with its corners read (file pixels, in any order).
  virtual HRESULT UpdateViewForFileRect(int x1, int y1, int x2, int y2) = 0;
  // The view's own receiver of selection polygons, which the identity answers for
  // IPolygonHandlerSink; null for a view without one.
  virtual IPolygonHandlerSink* selectionSink() { return nullptr; }

 protected:
  ~ViewTarget() = default;
};

}  // namespace veyra::views
