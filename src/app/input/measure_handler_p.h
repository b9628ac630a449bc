#pragma once
// The measure handler: the user lays a straight measuring line into a view with the mouse,
// moves either end or the whole line, and the sink hears the two ends (file pixels) while
// the line changes, when a move is finished and when the line is cleared. The events come
// from an event handler it observes; it draws the line with a red cross at its start and a
// blue one at its end over the view.
//
// UI thread only: events arrive inside the event handler's SetEvent, drawing from the
// screen stage, both on the view's thread.
#include <QPoint>
#include "app/input/handler_visualize_p.h"

#include "framework/interfaces/coord.h"
#include "framework/interfaces/input_handlers.h"
#include "framework/interfaces/veyra_view.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::input {

class CMeasureHandler : public ComObject<CMeasureHandler, IMeasureHandler, HandlerVisualize<1>,
                                         CObserverImpl<CMeasureHandler>, CQVErrorImpl> {
 public:
  CMeasureHandler() : ComObject(true) {}
  ~CMeasureHandler() override;
  // The two points; a failure fails the creation.
  HRESULT finalConstruct();

  HRESULT StartMeasure(IMeasureHandlerSink* u_pISink, IEventHandler* u_pIEventHandler,
                       IVeyraView* u_pIVeyraView) override;
  HRESULT EndMeasure() override;

  HRESULT Draw() override { return S_OK; }
  HRESULT DrawEx(QPainter* u_hDC, int u_inX, int u_inY, unsigned int u_uiWidth, unsigned int u_uiHeight,
                 int u_inViewStartX, int u_inViewStartY, int u_inViewWidth, int u_inViewHeight, double u_dbZoomX,
                 double u_dbZoomY) override;

  // The events of the event handler; every other event is ignored.
  HRESULT InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                         int u_inDataSize) override;

  // Hook radius (file pixels) and line tolerance (square file pixels) at a zoom.
  static int hookRadius(double zoomX);
  static double lineTolerance(double zoomX);

 private:
  struct Ends {
    int sx = 0, sy = 0, ex = 0, ey = 0;
  };
  // What one event holds for its length: a report or a view call may end the measurement.
  struct Held {
    ComPtr<IMeasureHandlerSink> sink;
    ComPtr<IVeyraView> view;
    unsigned int run = 0;  // the measurement the event belongs to
  };

  void handleEvent(const _EventMSG& e);
  void reportPlacing(bool placing);
  void searchHook(int x, int y, const Ends& at);
  void onRightDoubleClick(const Held& held);
  void onLeftUp(const Held& held);
  void onLeftDown(const Held& held, int x, int y, const Ends& at);
  void onMove(const Held& held, int x, int y, unsigned int keys, const Ends& at);
  Ends readEnds() const;
  void setPoint(ICoordPair* point, int x, int y);
  void showCursor(IVeyraView* view, bool grab);
  void changed(const Held& held);
  void updateRect(IVeyraView* view, const Ends& a, const Ends& b);
  QPoint toScreen(int fx, int fy, int viewStartX, int viewStartY, int viewHeight, double zoomX, double zoomY);

  ComPtr<IEventHandler> eventHandler_;
  ComPtr<ICoordPair> start_, end_;
  ComPtr<IMeasureHandlerSink> sink_;
  ComPtr<IVeyraView> view_;
  char startHooked_ = 0, endHooked_ = 0, lineHooked_ = 0;
  char newLine_ = 1;   // a new line is being laid, or there is none
  char afterNew_ = 0;  // released after laying: the end follows until the next release
  char lineVisible_ = 0;
  int pressX_ = 0, pressY_ = 0;
  Ends atPress_;
  double zoomX_ = 1.0, zoomY_ = 1.0;
  unsigned int run_ = 0;          // counts the ends of measurements
  bool placingReported_ = false;  // the view was told the end follows the pointer
};

}  // namespace veyra::input
