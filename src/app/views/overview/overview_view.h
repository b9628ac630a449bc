#pragma once
// The overview: a whole design, scaled, in a small child window of an overview dialog (the
// magnifier and the multi-colorway windows). It has a render pipeline of its own that renders
// into a back buffer of the client size (device pixels) and draws it into the window image,
// follows the design's events through its own sink, and zooms and scrolls independently of
// the image view: Ctrl + left drag pans, Ctrl + right drag zooms into a rectangle, the wheel
// zooms about the mouse, Ctrl + Up / Down / Left zoom in, out and to real size.
//
// Coordinates: view pixels count from the bottom left with Y upwards; a client point (x, y)
// (device pixels, Y downwards) is the view position (start X + x, start Y + height - y).
//
// UI thread only.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "framework/interfaces/end_renderer.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/render_pipeline.h"
#include "framework/interfaces/view_enums.h"
#include "framework/interfaces/view_wnd.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

class QPainter;

namespace veyra::views {

class COverviewView : public QWidget,
                      public ComEmbedded<COverviewView, CQVErrorImpl, IViewWnd, CObserverImpl<COverviewView>> {
  Q_OBJECT

 public:
  // The modes of RenderArea.
  enum Area : int {
    Area_Render = 0,         // into the back buffer
    Area_Draw = 1,           // the back buffer into the window
    Area_RenderAndDraw = 2,  // both
    Area_Move = 3,           // move the back buffer's content
    Area_ToggleJoining = 4,
    Area_JoiningBlack = 5,
    Area_JoiningWhite = 6,
    Area_JoiningColour = 7,
    Area_JoiningHidden = 8,
  };
  static constexpr double kMaxZoom = 32.0;

  COverviewView(IPattern* design, _ERenderUse use, QWidget* parent);
  ~COverviewView() override;
  COverviewView(const COverviewView&) = delete;
  COverviewView& operator=(const COverviewView&) = delete;

  // Creates the pipeline, renders the first zoom and observes the design; a view without a
  // pipeline or a valid design stays unready and shows the button colour.
  void OnInitDialog();
  // Stops observing and lets go of the design, the pipeline and the end renderer.
  void Detach();
  bool isReady() const { return m_boPipelineReady; }

  // The one path of every render and draw (view pixels, rectangle clipped to the view).
  void RenderArea(int x, int y, int width, int height, int mode, int sourceX = 0, int sourceY = 0,
                  unsigned long colour = 0);
  void RedrawFull() { RenderArea(0, 0, m_inViewWidth, m_inViewHeight, Area_RenderAndDraw); }
  void RedrawQuick() { RenderArea(0, 0, m_inViewWidth, m_inViewHeight, Area_Draw); }
  void SetColorway(short colorwayNr, bool apply);
  void AddVisualizeObject(IVisualize* object);
  void RemoveVisualizeObject(IVisualize* object);
  void ResetSize();
  void SetViewWidth(int width) { m_inViewWidth = width; }
  void SetViewHeight(int height) { m_inViewHeight = height; }
  int viewWidth() const { return m_inViewWidth; }
  int viewHeight() const { return m_inViewHeight; }
  double zoomY() const { return m_dbZoomY; }

  // Size (client device pixels): the first is applied at once, later ones 150 ms after the last.
  void OnSize(int cx, int cy);
  void ApplySize(int cx, int cy);

  // Zoom and scrolling.
  void SetViewStartX(int x);
  void SetViewStartY(int y);
  void SetViewStart(int x, int y);
  void SetZoom(double zoom, _EZoomMode mode, _EZooming zooming, bool force);
  double CalcFitZoom(double divisor) const;
  double SnapZoom(double zoom);
  double SnapZoomToSimulation(double zoom);
  void ZoomIn();
  void ZoomOut();
  void ZoomRealSize();
  void ZoomToFit();
  void ZoomOneToOne();
  void CenterAt(int fileX, int fileY);
  void SetZoomAt(int startX, int startY, double zoom);
  void ScrollIntoView(int x, int y, int width, int height, bool noRender);
  void ScrollTo(int x, int y, bool drawNow);

  // Input (client device pixels, MK_ flags; keys are virtual-key codes).
  bool PreTranslateKey(unsigned int key);
  void OnKeyDown(unsigned int key);
  void OnKeyUp(unsigned int key);
  void OnLButtonDown(unsigned int flags, QPoint point);
  void OnLButtonUp(unsigned int flags, QPoint point);
  void OnRButtonDown(unsigned int flags, QPoint point);
  void OnRButtonUp(unsigned int flags, QPoint point);
  void OnMouseMove(unsigned int flags, QPoint point);
  bool OnMouseWheel(unsigned int flags, int delta, QPoint point);
  void OnMouseLeave();
  void OnWheelTimer();
  unsigned short cursorMode() const { return m_usCursorMode; }
  // What the window shows (device pixels, rows from the top).
  const QImage& windowImage() const { return surface_; }

  // IViewWnd: a painter on the window image.
  HRESULT GetHDC(QPainter** dc) override;
  HRESULT ReleaseHDC(QPainter* dc) override;
  HRESULT InvalidateView() override;
  HRESULT GetViewWndSize(int* width, int* height) override;

  // The design's events.
  HRESULT InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) override;

  // Read by the dialogs; the zoom rectangle is the parent's when enabled.
  int m_inViewStartX = 0;
  int m_inViewStartY = 0;
  double m_dbZoomX = 1.0;
  double m_dbMinZoom = 0.03125;
  bool m_boZoomRectEnabled = false;

 signals:
  // A plain left drag with the zoom rectangle enabled: client pixels, normalised.
  void zoomRectangleChosen(QRect rect);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void CreatePipeline();
  void ReadDesignGeometry();
  void storeZoom(double z);
  void zoomStart(double z, double zy, _EZoomMode mode, _EZooming zooming, int* sx, int* sy) const;
  bool onePixelRuleApplies(double z) const;
  double onePixelZoom() const;
  void renderStrip(int x, int y, int w, int h) { RenderArea(x, y, w, h, Area_Render); }
  // The window shows the back buffer anew (the window image is drawn from it).
  void invalidateWindow() {
    RedrawQuick();
    update();
  }
  void applyCursorMode(unsigned short mode);
  void zoomStep(double z, unsigned short cursorMode);
  void startPan();
  void PanTo(QPoint point);
  void EndLeftDrag(unsigned int flags, QPoint point);
  void EndRightDrag(unsigned int flags, QPoint point);
  void DrawZoomRect(QPoint point, bool show);
  void handleEvent(unsigned long source, _EObserverEvent event, unsigned char* data);
  void fullRedrawUnlessSkipped();
  // The display-mode check of the design's events: true when the default reaction applies.
  bool checkDisplayMode();
  bool designIsSimulation();
  void viewInput(QEvent* e);

  QPoint m_ptMouse{0, 0};
  QPoint m_ptPanViewStart{0, 0};
  QPoint m_ptPanStart{-1, -1};
  QPoint m_ptZoomRectStart{-1, -1};
  QPoint m_ptZoomRectEnd{-1, -1};  // the rubber band shown, none when hidden
  QSize m_rcWindow;                // the window size at the last size application
  QSize m_szPendingSize{0, 0};
  // The repeats the window's first fit asked for, fitted again when the window system hands
  // the view its size (0: none).
  double m_dbOpeningRepeats = 0;
  bool m_boSizedByWindow = false;
  _ERenderUse m_eRenderUse;
  bool m_boSimulationDisplay = false;
  bool m_boSkipNextRedraw = false;
  int m_inViewWidth = 0;
  int m_inViewHeight = 0;
  double m_dbZoomY = 1.0;
  int m_inFileWidthVP = 0;
  int m_inFileHeightVP = 0;
  unsigned int m_uiFileWidth = 0;
  unsigned int m_uiFileHeight = 0;
  unsigned int m_uiFileDrop = 0;
  _EDropKind m_eDropKind = DropKind_None;
  double m_dbResX = 10.0;
  double m_dbResY = 10.0;
  short m_shColorwayNr = -1;
  bool m_boResizeTimer = false;
  bool m_boPipelineReady = false;
  bool m_boLButtonDown = false;
  bool m_boRButtonDown = false;
  bool m_boKeyDown = false;
  bool m_boCtrlDown = false;
  bool m_boMouseInView = false;
  bool m_boWheelTimer = false;
  short m_shWheelSteps = 0;
  int m_inWheelRest = 0;  // wheel units short of a whole notch
  unsigned short m_usCursorMode = 0;
  ComPtr<IRenderPipeline> m_pRenderPipeline;
  ComPtr<IEndRenderer> m_pEndRenderer;
  ComPtr<IPattern> m_pPattern;

  QTimer resizeTimer_;
  QTimer wheelTimer_;
  QImage surface_;
  std::unique_ptr<QPainter> surfacePainter_;
  int surfaceNesting_ = 0;  // painters handed out again while the first is held
};

}  // namespace veyra::views
