#pragma once
// The editing view of a design: it sets up its render pipeline over the document's design,
// keeps the window image as a copy of the pipeline's back buffer, scrolls by moving that
// buffer and rendering only the strips a scroll uncovers, applies resizes after they settle,
// zooms about the cursor, the origin or the centre, and saves the design on its auto-save
// period. Every redraw goes through UpdateBlock with a reason.
//
// UI thread only; workers reach it through its identity.
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <deque>

#include "app/views/base_view.h"
#include "framework/interfaces/general_settings.h"

namespace veyra::views {

// The reasons of UpdateBlock: what the pipeline is asked to do with a block of the view.
enum UpdateReason : int {
  Update_Render = 0,         // into the back buffer
  Update_Draw = 1,           // the back buffer into the window image
  Update_DrawFlash = 2,      // the flash buffer into the window image
  Update_RenderAndDraw = 3,  // both
  Update_Move = 4,           // move the back buffer (scroll)
  Update_ToggleJoining = 5,
  Update_JoiningBlack = 6,
  Update_JoiningWhite = 7,
  Update_JoiningColour = 8,
  Update_JoiningHidden = 9,
  Update_SimpleDraw = 10,  // the end renderer's plain copy
};

// Window timers of the view (their numbers are the view's timer ids).
enum ImageViewTimer : int { Timer_Resize = 17, Timer_AutoSave = 23, Timer_WheelZoom = 24 };

// The smallest zoom at which 32 repeats of the design fit the monitor less its margins; the
// result stays within (0, 1/32] for any monitor and design.
double minimumZoomForMonitor(int monitorWidth, int monitorHeight, unsigned int fileWidth, unsigned int fileHeight);
// The auto-save period in milliseconds for the settings' minutes, kept within what a timer
// takes (at least one minute).
int autoSavePeriodMs(unsigned int minutes);

class CImageView : public BaseView {
 public:
  explicit CImageView(QWidget* parent = nullptr);
  ~CImageView() override;

  // Creates the render pipeline and hands it to the view (a failure is logged).
  void OnInitialUpdate();
  void CreateRenderPipeline();
  void ReleaseRenderPipeline();

  // The one path of every redraw request; see UpdateReason. A request made while another
  // runs is kept and runs after it.
  void UpdateBlock(int x, int y, int w, int h, int reason, int sourceX = 0, int sourceY = 0, unsigned int colour = 0);

  // Scrolling (view pixels of the design).
  void ScrollViewTo(int x, int y, int w, int h, bool noRender);
  void ScrollTo(int x, int y, bool redraw);
  void InformOtherViews(bool x, bool y);

  // Size: the window's client size arrives in OnSize and is applied 150 ms after the last.
  void OnSize(int cx, int cy);
  virtual void ApplyViewSize(int cx, int cy);
  void OnResizeTimer();

  // Zoom.
  void SetZoomFactor(double value, _EZooming how, char force, char updateFrame) override;
  void SetZoomModeEx(_EZoomMode mode, char updateFrame) override;
  double GetRealSizeZoom();
  void OnWheelZoomTimer();
  void ZoomToRectangle(unsigned int flags, int x, int y);
  // The zoom boxes of the main frame: either argument may be null.
  void OnSetZoomMessage(const _EZoomMode* mode, const double* value);
  // One wheel notch (positive forward): arms the wheel zoom.
  void OnWheelNotch(int delta);

  // Auto-save and quick save.
  void RestartAutoSaveTimer() override;
  void OnAutoSaveTimer();
  void OnQuickSave();

  // Hooks of the base view.
  bool CloseView() override;
  bool IsRenderReady() override { return m_boRenderReady; }
  bool IsBusy() override { return m_boBusy; }
  bool IsDesignValid() override { return m_boPatternValid; }
  // The design's display mode changed: the pipeline takes it and the view renders anew.
  void UpdateDisplayMode() override;
  HRESULT UpdateViewForFileRect(int x1, int y1, int x2, int y2) override;

  // The design is locked by a command (set by the view's reaction to the design's events);
  // unlocking applies a resize that came meanwhile.
  void setBusy(bool busy);
  // The document's design-open flag: nothing is drawn while the design is reopened.
  void setDesignOpen(bool open) { m_boDesignOpen = open; }

  // IVeyraView: what the image view answers itself.
  HRESULT SetRenderPipeline(IRenderPipeline* p) override;
  HRESULT AddRendererToPipeline(_ERenderType type, int index) override;
  HRESULT RemoveRendererFromPipeline(int index) override;
  HRESULT GetIndexOfRenderer(_ERenderType type, int begin, int* index) override;
  HRESULT ViewInvalidate() override;
  HRESULT ViewInvalidatePart(int x, int y, unsigned int w, unsigned int h) override;
  HRESULT UpdateView() override;
  HRESULT UpdateViewPart(int x, int y, unsigned int w, unsigned int h) override;
  HRESULT UpdateViewRectFP(int x1, int y1, int x2, int y2) override;
  HRESULT SimpleViewInvalidate() override;
  HRESULT SimpleViewInvalidatePart(int x, int y, unsigned int w, unsigned int h) override;

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

  // Set-up of a pipeline handed to the view; after it the view may render.
  void SetupRenderPipeline();
  // The window's whole client area drawn again from the back buffer.
  void invalidateWindow() { UpdateBlock(0, 0, GetViewWidth(), GetViewHeight(), Update_Draw); }

  // State of the view (names as the views' other parts use them).
  bool m_boRenderReady = false;
  bool m_boUpdating = false;
  bool m_boBusy = false;
  bool m_boPatternValid = false;
  bool m_boDesignOpen = true;
  bool m_boModelFullInMemory = true;
  bool m_boAnnotationsVisible = false;
  bool m_boInformingViews = false;
  int m_inClientWidth = 0;
  int m_inClientHeight = 0;
  QSize m_rcWindow;  // the window size at the last applied resize
  bool m_boResizePending = false;
  bool m_boResizeDeferred = false;
  bool m_boAutoSaveTimer = false;
  bool m_boAutoSaveNormal = true;
  short m_shWheelSteps = 0;
  bool m_boWheelTimer = false;
  QPoint m_ptRubberAnchor{-1, -1};
  QPoint m_ptRubberEnd{-1, -1};
  int m_inOverlayLength = 0;
  double m_dbPendingRepeats = 0;  // repeats asked while the view had no size; 0 when none
  _EJoiningStatus m_eJoiningStatus{};
  unsigned long m_ulJoiningColor = 0;

 private:
  struct Request {
    int x, y, w, h, reason, sourceX, sourceY;
    unsigned int colour;
  };
  void runRequest(const Request& r);
  void renderStrip(int x, int y, int w, int h) { UpdateBlock(x, y, w, h, Update_Render); }
  void applyJoining();
  void zoomStart(double z, double zy, _EZooming how, int* startX, int* startY) const;
  void handleRenderFailure();
  // The whole view rendered at its first size: a repeat count asked before the view had a
  // size is fitted now.
  void renderFirstSize(int cx, int cy);

  std::deque<Request> queued_;
  QTimer resizeTimer_, autoSaveTimer_, wheelTimer_;
};

}  // namespace veyra::views
