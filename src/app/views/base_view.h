#pragma once
// The base of the views of a design document. It keeps the view state every editing view
// shares (zoom, view start, design geometry, grid, pen state, flags), answers the view
// interface and the drawing surface through its counted identity, owns the input handlers
// it creates on first use, hands the window's input to them and to the registered event
// sinks, and provides the context menu and the suppressed hot keys. The image view derives
// from it and adds rendering, tools and commands.
//
// UI thread only; components on other threads reach it through its identity.
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/shell/frame/commands/command_target.h"
#include "app/shell/frame/design_view.h"
#include "app/views/event_messages.h"
#include "app/views/event_sinks.h"
#include "app/views/pen_state.h"
#include "app/views/view_identity.h"
#include "app/views/view_snapshot.h"
#include "app/views/view_target.h"
#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/end_renderer.h"
#include "framework/interfaces/pattern.h"

class QContextMenuEvent;
class QMouseEvent;

namespace veyra::views {

class CDistanceRulerDialog;
class ViewFrame;

// Ruler hints for the other views of the document: 1 and 2 carry the view start X and Y,
// 3 and 4 the client mouse position.
enum class RulerHint { ViewStartX = 1, ViewStartY = 2, MouseX = 3, MouseY = 4 };

class BaseView : public shell::CVeyraView, public shell::CommandTarget, public ViewTarget {
 public:
  explicit BaseView(QWidget* parent = nullptr);
  ~BaseView() override;
  BaseView(const BaseView&) = delete;
  BaseView& operator=(const BaseView&) = delete;

  // shell::CVeyraView.
  IVeyraView* veyraView() override { return identity_.Get(); }
  IPattern* pattern() override { return pattern_.Get(); }

  void setFrame(ViewFrame* frame) { frame_ = frame; }
  void setPattern(IPattern* pattern) { pattern_ = pattern; }
  // The receiver of the ruler hints (the document's other views).
  void setRulerHintHandler(std::function<void(RulerHint, int)> handler) { rulerHints_ = std::move(handler); }
  // Told when the user switches the grid lines on or off (the frame's rulers follow).
  void setGridSwitchHandler(std::function<void(bool)> handler) { gridSwitched_ = std::move(handler); }
  ViewIdentity& identity() { return *identity_.Get(); }

  // The design the view shows (file pixels, pixels per millimetre); the zoom is kept.
  void setDesignGeometry(unsigned int width, unsigned int height, unsigned int drop, _EDropKind kind, double resX,
                         double resY);
  const ViewSnapshot& state() const { return state_; }
  // The selection options follow these: the quick mask's flag and the magic selection's.
  bool quickMaskOn() const { return m_boUseQuickMask != 0; }
  bool magicSelectionOn() const { return m_boMagicSelection != 0; }

  // Zoom and size.
  virtual void SetZoomFactor(double zoom, _EZooming how, char force, char updateFrame);
  virtual void SetZoomModeEx(_EZoomMode mode, char updateFrame);
  double GetZoomX() const { return state_.geometry.zoomX; }
  double GetZoomY() const { return state_.geometry.zoomY; }
  _EZoomMode GetZoomMode() const { return state_.geometry.zoomMode; }
  double GetEffectiveZoomX() const { return state_.geometry.effectiveZoomX(); }
  double GetEffectiveZoomY() const { return state_.geometry.effectiveZoomY(); }
  double GetRepeatsX() const { return state_.geometry.repeatsX(); }
  double GetRepeatsY() const { return state_.geometry.repeatsY(); }
  double GetRepeatsInView() const { return state_.geometry.repeatsInView(); }
  void SetViewWidth(int width);
  void SetViewHeight(int height);
  int GetViewWidth() const { return state_.geometry.viewWidth; }
  int GetViewHeight() const { return state_.geometry.viewHeight; }

  // View start.
  void SetViewStartX(int x);
  void SetViewStartY(int y);
  void SetViewStart(int x, int y);
  int GetViewStartX() const { return state_.geometry.viewStartX; }
  int GetViewStartY() const { return state_.geometry.viewStartY; }
  int GetRulerPosX() const { return state_.geometry.viewStartX; }
  int GetRulerPosY() const { return state_.geometry.viewStartY + state_.geometry.rulerOffsetY; }

  // Zoom choices.
  QString BuildZoomList();
  double ComputeFitZoom(double repeats) const { return state_.geometry.fitZoom(repeats); }
  double SnapZoomToSimulation(double zoom);
  double SimulationZoomStep(double zoom);

  // Grid (file pixels); redraw repaints the strips of the lines that changed.
  void AddGridLineX(int pos, bool redraw);
  void AddGridLineY(int pos, bool redraw);
  void MoveGridLineX(int pos, int index, bool redraw);
  void MoveGridLineY(int pos, int index, bool redraw);
  void RemoveGridLineX(int index, bool redraw);
  void RemoveGridLineY(int index, bool redraw);
  void ClearGridLinesX(bool redraw);
  void ClearGridLinesY(bool redraw);
  std::vector<int> GetGridLinesX() const { return state_.grid.x.lines(); }
  std::vector<int> GetGridLinesY() const { return state_.grid.y.lines(); }
  bool FindGridLineX(int pos, int* index) const;
  bool FindGridLineY(int pos, int* index) const;
  int NearestGridLineX(int pos) const { return state_.grid.x.nearest(pos); }
  int NearestGridLineY(int pos) const { return state_.grid.y.nearest(pos); }
  // Refused with error 5005 (E_INVALIDARG; the grid unchanged) when the counts or distances
  // cannot divide the design; the failure is thrown.
  void SetGridInRepeats(unsigned int nx, unsigned int ny, bool fitToRepeat, unsigned int* dx, unsigned int* dy,
                        bool update);
  void SetGridDistance(unsigned int* dx, unsigned int* dy, bool fitToRepeat, unsigned int* nx, unsigned int* ny,
                       bool update);
  void InvalidateGridLine(int fx, int fy);
  void setSnapToGrid(bool on);

  // The plug-in context commands 6950 to 6999 go to the view's active plug-in.
  bool handlesCommand(int id) const override;
  void onCommand(int id) override;
  bool updateCommand(int id, shell::CommandState& state) override;

  // Suppressed hot keys follow the activation of the view.
  void OnActivateView(bool activate);

  // The view's own hooks, in slot order.
  virtual bool CloseView();
  virtual void OnFrameMoved() {}
  HRESULT OnObserverEvent(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }
  virtual void StartPaintModule() {}
  virtual bool IsRenderReady() { return false; }
  virtual bool IsSelectionSinkActive() { return false; }
  bool IsBusy() override { return false; }
  virtual bool IsDesignValid() { return false; }
  virtual void RestartAutoSaveTimer() {}
  void ReloadGeneralSettings() override { RestartAutoSaveTimer(); }
  virtual void UpdateDisplayMode() {}
  virtual void RedrawMagnifier() {}
  virtual void CreatePreviewRenderPipeline() {}
  virtual void OnPreviewPipelineSet() {}
  virtual void OnPreviewPipelineRemoved() {}
  virtual void OnPressureChanged() {}
  virtual void OnMouseLeftView() {}
  virtual void OnOrientationChanged() {}
  virtual void OnTangentPressureChanged() {}
  // Only a view that shows a design redraws file rectangles.
  HRESULT UpdateViewForFileRect(int, int, int, int) override { return E_NOTIMPL; }

  // IUnknown: the identity's.
  HRESULT QueryInterface(REFIID riid, void** ppv) override { return identity_->QueryInterface(riid, ppv); }
  ULONG AddRef() override { return identity_->AddRef(); }
  ULONG Release() override { return identity_->Release(); }

  // IVeyraView: what the base view implements; the rest answers E_NOTIMPL.
  HRESULT SetRenderPipeline(IRenderPipeline* p) override;
  HRESULT SetPreviewRenderPipeline(IRenderPipeline* p) override;
  HRESULT GetMeasureHandler(IMeasureHandler** out) override;
  HRESULT GetEventHandler(IEventHandler** out) override;
  HRESULT GetPolygonHandler(IPolygonHandler** out) override;
  HRESULT GetAutoPolygonHandler(IAutoPolygonHandler** out) override;
  HRESULT SetVisualizeObjToRenderer(IVisualize* v) override;
  HRESULT RemoveVisualizeObjFromRenderer(IVisualize* v) override;
  HRESULT SetDIBVisualizeObjToRenderer(IDIBVisualize* v) override;
  HRESULT RemoveDIBVisualizeObjFromRenderer(IDIBVisualize* v) override;
  HRESULT UpdateViewForFilePart(ICoordPair* c1, ICoordPair* c2) override;
  HRESULT Activate() override;
  HRESULT GetHwnd(QWidget** out) override;
  HRESULT GetMDIClientHwnd(QWidget** out) override;
  HRESULT GetRepeats(double* x, double* y) override;
  HRESULT GetViewSize(int* w, int* h) override;
  HRESULT GetViewStart(int* x, int* y) override;
  HRESULT GetZoom(double* x, double* y) override;
  HRESULT SetZoom(double zoom, _EZooming how) override;
  HRESULT GetZoomMode(_EZoomMode* mode) override;
  HRESULT SetZoomMode(_EZoomMode mode) override;
  HRESULT GetViewCenterPos(int* x, int* y) override;
  HRESULT AllowContextMenu(long allow) override;
  HRESULT IsPreviewRenderPipelinePrepared() override { return S_FALSE; }
  HRESULT FPToSP(int fx, int fy, int* sx, int* sy, char wrap) override;
  HRESULT FPToVP(int fx, int fy, int* vx, int* vy, char wrap) override;
  HRESULT SPToFP(int sx, int sy, int* fx, int* fy, char wrap) override;
  HRESULT GetSelectionPolygon(ICoordPolygon** out) override;
  HRESULT GetSoftBorderDistance(unsigned int* distance) override;
  HRESULT GetFetchStatus(char* fetch) override;
  HRESULT GetPreviewPluginIndex(int* index) override;
  HRESULT ReleaseCapturing() override;
  HRESULT GetRenderPipeline(IRenderPipeline** out) override;
  HRESULT SetCursorText(const QString& text) override;
  HRESULT EnableDistanceRuler(char enable) override;
  HRESULT GetViewRectFP(int* x, int* y, unsigned int* w, unsigned int* h) override;
  HRESULT ShowOnlyOneRepeatActive(char active) override;
  HRESULT GetSnappedToGridPosition(int* x, int* y) override;
  HRESULT GetBSPToSnappedFP(int* x, int* y, int* xInRepeat, int* yInRepeat) override;
  HRESULT EnableGrid(char enable) override;
  HRESULT GetUseQuickMask(char* use) override;
  HRESULT IsSnapToGridEnabled(char* enabled) override;
  HRESULT SetStatusOfEditFunction(char status) override;
  HRESULT IsDistanceRulerActive(char* active) override;
  HRESULT ShowDistanceRulerData(char show) override;
  char IsObjectVisible(ICoordPolygon* polygon) override { return state_.IsObjectVisible(polygon); }
  HRESULT SuppressHotKeys(unsigned int* keys, unsigned int* flags, unsigned short count) override;
  HRESULT SetEventSink(IVeyraEventSink* sink, unsigned int* codes, unsigned short count) override;
  HRESULT ReleaseEventSink(IVeyraEventSink* sink) override;
  HRESULT SelectionIsFetched(char fetched) override;
  char IsSelectionFetched() override { return m_boSelectionFetched; }
  // A handler other than the polygon handler places points by clicks.
  bool clickPlacing() const { return clickPlacer_ != nullptr; }
  HRESULT GetVectorFocusInfo(IVectorGrpList** groups, unsigned int* index) override;
  HRESULT GetPreviewSelection(int* x, int* y, unsigned int* w, unsigned int* h) override;
  HRESULT SetEventsForPolygonHandlerAllowed(char allowed) override;
  HRESULT SetPlacingByClicks(IUnknown* placer, char placing) override;

  // IViewWnd: a painter on the surface image of the client size.
  HRESULT GetHDC(QPainter** dc) override;
  HRESULT ReleaseHDC(QPainter* dc) override;
  HRESULT InvalidateView() override;
  HRESULT GetViewWndSize(int* w, int* h) override;

 protected:
  bool event(QEvent* e) override;
  // Reads the pen and leaves the event unaccepted: Qt then sends the mouse event made from
  // it, which goes the mouse road carrying the new pen.
  void tabletEvent(QTabletEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

  // Informs the observers of the end and cuts the identity loose; a derived view calls it
  // first in its destructor, the base destructor otherwise.
  void announceDestroy();
  CQVErrorImpl& errors() { return *identity_.Get(); }
  // After every change of geometry, grid or snapping.
  void publishState();
  // The window image, resized to w x h device pixels: what stays keeps its place from the
  // top left, what is new takes the fill colour.
  void resizeSurface(int w, int h, const QColor& fill);
  // The part of the window image (device pixels, rows from the top) that the next
  // ReleaseHDC repaints; empty repaints all.
  void setSurfaceTouched(const QRect& r) { surfaceTouched_ = r; }
  // Moves the window image by (dx, dy) device pixels (rows from the top) and what the screen
  // shows with it; what the move uncovers is the caller's to draw.
  void scrollSurface(int dx, int dy);
  // Whether objects drawn over the window image are given to the end renderer.
  bool hasWindowVisualizers() const { return !windowVisualizers_.empty(); }
  ViewFrame* frame() const { return frame_; }
  void sendRulerHint(RulerHint hint, int value) {
    if (rulerHints_) rulerHints_(hint, value);
  }
  void gridSwitched(bool shown) {
    if (gridSwitched_) gridSwitched_(shown);
  }
  // The command manager of the published module manager, or null.
  static ComPtr<IAdminCmdMgr> commandManager();
  // The end renderer takes the grid lines (when there is one).
  void refreshGridLines();
  // The end renderer, which the caller needs: error 3 without one.
  IEndRenderer* requireEndRenderer();
  // The simulated printer's resolution (dots per inch) and spot size factor, from the
  // design's screen information; false without them.
  virtual bool simulationPrinter(double* dpi, int* spotSizeFactor);

  // The derived view's own handling of an input event, after the handlers and sinks had it
  // and before the base view's mouse tracking; true when the event is used up.
  virtual bool viewInput(QEvent* e) {
    (void)e;
    return false;
  }
  // A context menu that waits for the double-click time does not open.
  void cancelContextMenu() {
    contextTimer_.stop();
    m_boContextMenuPending = 0;
    contextAtRelease_.reset();
  }
  // Input distribution of one message, when the mouse is in the view or held by it.
  void distributeInput(const QEvent& e);
  void distributeMessage(const WindowMessage& m);
  // A failed delivery to an event handler: its record goes into the view's error records.
  void recordHandlerFailure(HRESULT hr, IUnknown* handler) noexcept;
  void onMouseMove(QPoint client);
  void onMouseLeave();
  void onContextMenu(QPoint desktop);
  // A mouse's ask for the menu is taken when the right button goes up (see onContextMenuEvent).
  bool onContextMenuEvent(const QContextMenuEvent& e);
  void onRightButtonUp(const QMouseEvent& e);
  void showContextMenu();
  // The distance ruler (command 35029): its window over the view and the measure handler
  // fed by an event handler of its own; ending it destroys the window.
  void OnDistanceRuler();
  void startDistanceRuler();
  void endDistanceRuler();
  CDistanceRulerDialog* distanceRuler() const;

  // State the image view reads and sets (names as the views' other parts use them).
  ViewSnapshot state_;
  ComPtr<IRenderPipeline> m_pRenderPipeline;
  ComPtr<IRenderPipeline> m_pPreviewPipeline;
  ComPtr<IEventHandler> m_pEventHandler;
  ComPtr<IEventHandler> m_pMeasureEventHandler;
  ComPtr<IPolygonHandler> m_pPolygonHandler;
  ComPtr<IAutoPolygonHandler> m_pAutoPolygonHandler;
  ComPtr<IMeasureHandler> m_pMeasureHandler;
  ComPtr<ICoordPolygon> m_pSelectionPolygon;
  ComPtr<IEndRenderer> m_pEndRenderer;  // the pipeline's; the image view sets it
  ComPtr<IEndRenderer> m_pPreviewEndRenderer;
  int m_inLastMouseX = -1;
  int m_inLastMouseY = -1;
  char m_boGridLinesShown = 0;
  char m_boGridEnabled = 1;
  char m_boDistanceRulerActive = 0;
  char m_boDistanceRulerAllowed = 1;
  char m_boSimulationDisplay = 0;
  char m_boEditFunctionStatus = 0;
  int m_inEventParam = 0;  // 2 keeps input away from the polygon handlers
  char m_boMouseInView = 0;
  char m_boCapturing = 0;
  char m_boNoRulerHints = 0;  // painting sends no ruler hints
  char m_boContextMenuPending = 1;
  long m_boContextMenuAllowed = 1;
  char m_boSelectionFetched = 0;
  const IUnknown* clickPlacer_ = nullptr;  // compared only: the handler placing by clicks
  char m_boOnlyOneRepeatActive = 0;
  char m_boUseQuickMask = 0;
  char m_boMagicSelection = 0;  // no handler gets input while set
  char m_boFetchStatus = 0;
  char m_boPolygonEventsAllowed = 1;
  bool m_boInputLocked = false;  // the image view locks input while its design is busy
  int m_inPreviewPluginIndex = -1;
  QString m_bstrCursorText;
  // The pen as the tablet reports it, and the values last announced, which the event records
  // carry; a mouse reads full pressure, upright.
  PenState m_pen, m_penAnnounced;
  PenCursorKind m_inPenCursorKind = PenCursorOther;

 private:
  HRESULT convertScreenToFile(QPoint client, Point* file, Point* inRepeat);
  // The tablet's presence and abilities in the log, once per view window.
  void probeTablet();
  void takePen(const PenInput& in);
  // Sends the pen messages of what changed since the last announcement.
  void announcePenChanges();
  void gridChanged();
  void notifyHandlersOfZoom();
  void notifyHandlersOfViewStart();
  void notifyHandlersOfViewSize();
  template <class H>
  void giveHandlerTheView(H* handler);
  // The distance ruler's own event handler, made on first use; throws when it cannot be.
  IEventHandler* measureEventHandler();

  ComPtr<ViewIdentity> identity_;
  ComPtr<IPattern> pattern_;
  ViewFrame* frame_ = nullptr;
  std::function<void(RulerHint, int)> rulerHints_;
  std::function<void(bool)> gridSwitched_;
  EventSinkRegistry m_EventSinks;
  QTimer contextTimer_;                     // the double-click time after a right click
  std::optional<QPoint> contextAtRelease_;  // a mouse's ask for the menu, held until the release
  QPointer<CDistanceRulerDialog> m_pDistanceRuler;
  QPoint m_ptContextMenu;
  bool m_boHotKeysRegistered = false;
  unsigned int m_auiHotKeys[32] = {};
  unsigned int m_auiHotKeyFlags[32] = {};
  unsigned short m_usNrOfHotKeys = 0;
  QImage surface_;
  QRect surfaceTouched_;
  std::vector<IVisualize*> windowVisualizers_;  // identities only, for hasWindowVisualizers
  std::unique_ptr<QPainter> surfacePainter_;
  bool destroyAnnounced_ = false;
};

}  // namespace veyra::views
