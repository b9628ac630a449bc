#pragma once
// The editing view of a design: it sets up its render pipeline over the document's design,
// keeps the window image as a copy of the pipeline's back buffer, scrolls by moving that
// buffer and rendering only the strips a scroll uncovers, applies resizes after they settle,
// zooms about the cursor, the origin or the centre, and saves the design on its auto-save
// period. Every redraw goes through UpdateBlock with a reason.
//
// UI thread only; workers reach it through its identity.
#include <QCursor>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <deque>
#include <optional>
#include <vector>

#include "app/views/base_view.h"
#include "app/views/data_check.h"
#include "framework/interfaces/cmd_types.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/meshlow_display.h"
#include "framework/interfaces/preview.h"
#include "framework/interfaces/quick_mask_mgr.h"
#include "framework/interfaces/vector_obj.h"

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
  Update_SimpleDraw = 10,      // the end renderer's plain copy
  Update_MoveWithWindow = 11,  // move the back buffer, the window image and the screen alike
};

// Window timers of the view (their numbers are the view's timer ids).
enum ImageViewTimer : int {
  Timer_AutoScroll = 16,
  Timer_Resize = 17,
  Timer_AutoSave = 23,
  Timer_WheelZoom = 24,
  Timer_Flash = 25
};

// The smallest zoom at which 32 repeats of the design fit the monitor less its margins; the
// result stays within (0, 1/32] for any monitor and design.
double minimumZoomForMonitor(int monitorWidth, int monitorHeight, unsigned int fileWidth, unsigned int fileHeight);
// The auto-save period in milliseconds for the settings' minutes, kept within what a timer
// takes (at least one minute).
int autoSavePeriodMs(unsigned int minutes);

// What the view keeps of an ended command whose result design it takes over (copies).
struct CommandResult {
  unsigned int cmdId = 0;
  QString jobName;
  QString destination;
  int modificationMode = 0;  // _EPluginModificationMode
};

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
  // With moveWindow the window image and the screen move with the back buffer and only the
  // uncovered strips are drawn; otherwise the caller draws the window.
  void ScrollViewTo(int x, int y, int w, int h, bool noRender, bool moveWindow = false);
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
  // A tick of the flash timer: the view shows the flash buffer and its own image in turn.
  void OnFlashTimer();
  bool flashPhase() const { return m_boFlashPhase; }
  void OnQuickSave();

  // The view's own commands (image_view_commands.cpp): the joining display, zoom in and out
  // about the mouse (the centre when it is outside), real size, one repeat, the file origin
  // to the centre and the open-area display.
  void OnJoining(int id);
  void OnZoomStep(bool in);
  void OnZoomRealSize();
  void OnZoomOneRepeat();
  void OnOriginToCenter();
  void OnMeshlowDisplay();
  bool updateMeshlowDisplay(shell::CommandState& state);

  // Hooks of the base view.
  bool CloseView() override;
  bool IsRenderReady() override { return m_boRenderReady; }
  bool IsBusy() override { return m_boBusy; }
  bool IsDesignValid() override { return m_boPatternValid; }
  // The design's display mode changed: the pipeline takes it and the view renders anew.
  void UpdateDisplayMode() override;
  void ApplyDisplaySettings() override;
  HRESULT UpdateViewForFileRect(int x1, int y1, int x2, int y2) override;

  // The design is locked by a command (set by the view's reaction to the design's events);
  // unlocking applies a resize that came meanwhile.
  void setBusy(bool busy);
  // The document's design-open flag: nothing is drawn while the design is reopened.
  void setDesignOpen(bool open) { m_boDesignOpen = open; }
  // The command's result file (the design's overwrite state) takes the place of the design
  // file, the old one kept as its backup unless the append setting is on, and the design is
  // opened again (image_view_command_end.cpp). Refused with the design left open when the
  // overwrite flag is clear or the result is missing; on any failure the original stays.
  void ReplaceDesignFile();
  // The design switches to the command's result in another file: a modified source is saved
  // first, the command is entered in the result's command list when it changed separations
  // only, and the document takes the new path. A result that does not open leaves the view
  // on the source design.
  void ReopenAfterSaveAs(const CommandResult& result);
  // Message 0x04D0, queued by the end of a command: a result to take over, or none for the
  // design's own file to be replaced.
  void OnThreadTerminatedMsg(const std::optional<CommandResult>& result);

  // Input routing (client device pixels, Y downward; flags are the MK_ flags).
  void SetViewCursor(int kind);
  int GetBorderZone(QPoint p) const;
  void OnMouseMove(unsigned int flags, QPoint p);
  bool OnMouseWheel(unsigned int flags, int delta, QPoint p);
  void OnLButtonDown(unsigned int flags, QPoint p);
  void OnLButtonUp(unsigned int flags, QPoint p);
  void OnRButtonDown(unsigned int flags, QPoint p);
  // False when the base view's context menu must not follow.
  bool OnRButtonUp(unsigned int flags, QPoint p);
  void OnKeyDown(unsigned int key, bool repeat, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void OnKeyUp(unsigned int key);
  void OnMouseLeftView() override;
  void OnPressureChanged() override;
  // The eyedropper's click at a client point (device pixels, Y downward): samples the design
  // by the mode the design switched on and ends the eyedropper.
  void OnEyeDropperClick(int x, int y);
  void CheckAutoScroll(int x, int y);
  // Whether the view's polygon handler places points by clicks, its rubber line shown.
  bool placingByClicks() const;
  void PanTo(int x, int y);
  void EndPan(unsigned int flags, int x, int y);
  void TrackZoomRectangle(int x, int y, bool draw);
  void UpdateMouseFeedback(int x, int y);
  void OnAutoScrollTimer();
  void stopAutoScroll();
  // Stops a running auto-scroll and shows the tool cursor again.
  void endAutoScroll();
  // The period of the running auto-scroll timer in milliseconds, 0 when it is off.
  int autoScrollPeriod() const { return autoScrollTimer_.isActive() ? autoScrollTimer_.interval() : 0; }
  // The selection combine mode from Alt and Shift (the frame's choice without them).
  int ReadSelectionModeKeys();
  void UpdateSelectionMode();

  // Reactions to the design's events (UI thread; workers' events arrive queued).
  HRESULT OnObserverEvent(unsigned long source, _EObserverEvent event, unsigned char* data, int size) override;

  // Undo and redo (commands 57643, 57644, 33000-33199 and 35019).
  bool handlesCommand(int id) const override;
  void onCommand(int id) override;
  bool updateCommand(int id, shell::CommandState& state) override;
  void OnEditUndo();
  void OnEditRedo();
  void OnUndoSteps(int id);
  void OnRedoSteps(int id);
  void OnSwitchUndoRecording();
  // Grid lines on or off (the frame shows or hides its rulers with them) and snap to grid.
  static bool isGridCommand(int id);
  void onGridCommand(int id);
  void updateGridCommand(int id, shell::CommandState& state);
  // Its window became the active one: the commands of the other views hide their windows and
  // this view's show theirs again (the command manager's activation rule).
  void OnViewActivated();
  // Its design is about to close: its tool and the commands on it end first, while the design
  // is whole (the command manager's end of a command; after the close they met a design
  // without its data and failed).
  void EndCommandsOfView();
  void showStartGridWhenNone();
  // The frame has filled a drop-down list of the design's done (undone) commands: a step
  // command acts only while those commands are still the newest.
  void commandListShown(bool done) override;
  // The design-data check (35036), refused while the view is busy; the vector-object test it
  // starts with (true without a design); and what it does to show and redraw a line it found.
  void OnCheckDesignData();
  bool AreVectorObjectsInTheirPackages();
  void ShowCheckedLine(int line, int y);  // y < 0: the view's centre
  void RedrawCheckedLine(int line);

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
  // The receiver of the selection polygon (null: the view's own) and the selection shape.
  HRESULT SetSinkForSelect(IPolygonHandlerSink* sink, std::int64_t modify, char fetchImmediately) override;
  HRESULT RemoveSinkForSelect() override;
  HRESULT SetModeForSelect(_EPolyHdlMode mode, std::int64_t modify) override;
  HRESULT GetModeForSelect(_EPolyHdlMode* mode, std::int64_t* modify) override;
  HRESULT PlugInClosed() override;

  // Edit tools and the preparation for a command (image_view_tools.cpp): the vector tool the
  // view creates itself on the annotation layer, annotation picking and the two modes that
  // exclude each other, and the images of the selection and edit-tool buttons.
  int StartVectorTool(int module, bool modify, int objectIndex);
  void EndVectorTool() noexcept;
  void PickAnnotation(int fileX, int fileY);
  void SetAnnotationMode(bool on);
  void SetObjectMode(bool on);
  bool PrepareForCommand(int moduleNr, int startMode) override;
  bool KeepsSelectionForModule(int module) const;
  bool IsModuleActive(int module);
  void handReleaseToEditTool(unsigned int flags, QPoint p);
  void StartPaintModule() override;
  bool IsSelectionSinkActive() override;
  void ShowSelectButtonImage(_EPolyHdlMode shape);
  void ShowEditToolButtonImage(int function, int module);
  // Message 0x050A of the vector tools: the module of the tool that starts, -1 at its end.
  void OnToolHintMsg(int module);
  static void PostToolHint(QWidget* view, int module);

  // The quick mask (image_view_quickmask.cpp): its switch, the selection state that follows
  // it, and the colour-information starts of the selection actions.
  void ToggleQuickMask();
  void ApplySelectionState();
  void StartColorInfoSelection(ICoordPolygon* polygon, int colour, bool deselect, int x, int y);
  void StartColorInfoGrowShrink(int distance);
  void PickMagicSelectionColor(int x, int y);
  // Messages of the selection-option window (0x04D1 the combine mode changed, 0x04D2 grow
  // or shrink by the distance it carries) and of SetModeForSelect (0x04A7), queued.
  void OnSelectionOptionsMsg();
  void OnGrowShrinkMsg(int distance);
  void OnSelectModeMsg(int mode);
  // The same two calls from the frame's selection-option window (already queued there).
  void OnSelectionModeChanged() override { OnSelectionOptionsMsg(); }
  void OnGrowShrink(int* amount) override {
    if (amount) OnGrowShrinkMsg(*amount);
  }
  static void PostSelectionOptions(QWidget* view);
  static void PostGrowShrink(QWidget* view, int distance);
  // The plug-in preview window beside the command's dialog: its life, its drawing and the
  // rows of the view interface the plug-ins drive it through (image_view_preview*.cpp).
  // Image 0 is the source, images 1, 2, ... the results.
  void ShowPreview(bool show);
  // The result image left of the slider, the source right of it.
  void DrawPreviewCompare(int image);
  void DrawPreviewSource();
  // Renders (reason 0), draws (1) or both (3) a block of the window's image; a width or
  // height of -1 is the whole window.
  void UpdatePreviewBlock(int x, int y, int w, int h, int reason, int image, unsigned int colour = 0);
  // The cursor of the preview's part selection (10016, 10017), or back to the tool's (0).
  void OnPreviewPartCursorMsg(int cursorId);
  // The desktop's screens changed while a preview runs: the preview ends.
  void OnDisplayChange();
  void CreatePreviewRenderPipeline() override;
  void OnPreviewPipelineSet() override;
  void OnPreviewPipelineRemoved() override;
  HRESULT IsPreviewRenderPipelinePrepared() override { return m_boPreviewPipelineReady ? S_OK : S_FALSE; }
  HRESULT GetPreviewSize(int* w, int* h) override;
  HRESULT InformPreview(_EPreviewInform inform, char srcAndDest, _EPreviewMode mode, int index) override;
  HRESULT GetPreviewBitmap(QImage* dib) override;
  HRESULT RegisterPreviewModes(const QString& modes, int defaultMode) override;
  HRESULT GetPreviewSelection(int* x, int* y, unsigned int* w, unsigned int* h) override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

  bool viewInput(QEvent* e) override;

  // Hooks of the reactions to the design's events for the parts of the view that own them
  // (the end of a command, the plug-in preview, the eyedropper, the design's geometry, the
  // quick-mask tools, the vector tools, the multi-colorway window, the document and its
  // frame); empty here.
  // The end of a command (image_view_command_end.cpp); the record is the view's own copy.
  virtual void OnCommandEnded(_ThreadTerminatedRecord& record);
  // The application opens a result design as a document; the document takes the path of the
  // design the view now shows.
  virtual bool openResultDocument(const QString& path);
  virtual void takeDocumentPath(const QString& path) { (void)path; }
  virtual void OnPreviewEvent(unsigned long source, _EObserverEvent event, unsigned char* data, int size);
  virtual void OnEyeDropperChanged(int mode);
  // The design's size, drop or resolution changed (image_view_geometry.cpp); the design
  // window's own tools follow in OnDesignGeometryChanged.
  virtual void RefreshDesignGeometry();
  virtual void OnDesignGeometryChanged() {}
  virtual void RefreshQuickMaskTools();
  virtual void SwitchQuickMaskDisplayOff();
  virtual void EndActiveVectorTool() { EndVectorTool(); }
  virtual void OpenColorwayView(unsigned short colorway) { (void)colorway; }
  // The mouse moved over design pixel (x, y), not folded into the repeat: the magnifier follows.
  virtual void OnCursorOverFile(int x, int y) { (void)x, (void)y; }
  // The document reloads its project identification and marks its layout for an update.
  virtual void OnDesignIdentityChanged() {}
  // The design holds valid data again: the child frame applies a layout it deferred.
  virtual void OnDesignValidAgain() {}
  // The design's vector objects were added, removed or restored by an undo.
  virtual void OnVectorObjectsChanged() {}
  // The document's lock flag and the bars of the child frame follow the design's lock.
  virtual void OnDesignLockChanged(bool locked) { (void)locked; }

  // The data check's option dialog; false when the user cancelled.
  virtual bool askDataCheckOptions(DataCheckOptions* options);
  // The colour dialog of the own joining colour (COLORREF); cancelled, the colour given.
  virtual unsigned long chooseJoiningColour(unsigned long colour);

  // Set-up of a pipeline handed to the view; after it the view may render.
  void SetupRenderPipeline();
  // The first display of a design (image_view_first_display.cpp): deleted colours, output
  // data against the job size, failed text conversion; and the quick mask of a design saved
  // with it on. A check that cannot run is logged.
  void RunFirstDisplayChecks();
  void ResumeQuickMask();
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

  // Input routing.
  QPoint m_ptLastMouse{-1, -1};
  QPoint m_ptMouseMove{-1, -1};
  QPoint m_ptPanStart{-1, -1};
  QPoint m_ptPanCurrent{-1, -1};
  QPoint m_ptPanViewStart{0, 0};
  int m_inSavedCursorType = 0;
  int m_inSelectionMode = 0;
  int m_inCursorKind = 5;
  bool m_boRedrawWait = false;   // a render that reads the file runs: the wait cursor shows
  bool m_boCursorAsked = false;  // a cursor kind was asked for meanwhile
  int m_inWheelRest = 0;         // wheel units short of a whole step
  bool m_boPolygonIdle = true;
  _EPolyHdlMode m_eSelectMode = PolyHdlMode_Polygon;
  std::int64_t m_in64SelectModify = 0;
  ComPtr<IPolygonHandlerSink> m_pSelectSink;
  int m_inStartingModule = -1;  // the module of the command working in the view
  bool m_boShiftAtPolygonReady = false;
  bool m_boToolCursor = false;
  bool m_boAutoScrollTimer = false;
  bool autoScrollByClicks_ = false;  // armed with no button held, while points are placed by clicks
  bool m_boAutoScrollFirstTick = false;
  bool m_boLButtonDown = false;
  bool m_boRButtonDown = false;
  bool m_boKeyDown = false;
  bool m_boAnnotationMode = false;
  int m_eEyeDropperMode = 0;
  QCursor m_hCustomCursor;
  bool m_boCustomCursor = false;
  bool m_boPreviewPipelineCreated = false;

  // The plug-in preview.
  ComPtr<IPreview> m_pPreview;
  ComPtr<IMeshlowDisplay> m_pMeshlowDisplay;  // the open-area display, made on first use
  bool m_boPreviewShown = false;
  bool m_boSrcAndDestPreview = true;
  bool m_boPreviewShowsRepeat = false;
  bool m_boPreviewPipelineReady = false;
  bool m_boPreviewUpdating = false;
  _EPreviewMode m_ePreviewMode = PreviewMode_None;
  QString m_bstrPreviewDisplayModes;
  int m_inPreviewDefaultDisplayMode = 0;
  double m_dbPreviewZoom = 1.0;
  int m_inPreviewImage = 1;
  int m_inLastSliderPos = -1;
  unsigned int m_uiPreviewFileWidth = 0, m_uiPreviewFileHeight = 0;
  int m_inPreviewFileDrop = 0;
  double m_dbPreviewResX = 10.0, m_dbPreviewResY = 10.0;
  std::vector<QMetaObject::Connection> m_displayWatch;  // the screens, while the window is shown

  // Reactions to the design's events.
  bool m_boZoomSetForSimulation = false;
  bool m_boFlashTimer = false;
  bool m_boFlashPhase = false;
  int m_eOverlayCalcMethod = 0;
  unsigned long m_ulPreviewPatternObserverId = 0;
  bool observing_ = false;       // the identity is registered with the design
  bool m_boEntireModel = false;  // the document's entire-model flag
  int fullRedraws_ = 0;          // full redraws asked for since the view last ran them

  // Undo and redo: the ids a drop-down list showed (newest first), and whether it was shown.
  std::vector<unsigned int> shownDone_, shownUndone_;
  bool doneShown_ = false, undoneShown_ = false;
  // Edit tools and the quick mask.
  ComPtr<IVectorObj> m_pVectorTool;
  int m_inVectorToolIndex = -1;
  int m_inVectorToolModule = -1;
  int m_inEditToolFunction = 2;  // what the edit-tool button repeats: 0 the last tool, 1 pick, 2 display
  int m_inActiveModule = -1;     // the module last prepared for
  ComPtr<IQuickMaskMgr> m_pQuickMaskMgr;
  bool m_boAltHeld = false, m_boShiftHeld = false;
  double m_dbPendingRepeats = 0;  // repeats asked while the view had no size; 0 when none
  // The repeats the view opened with, fitted again to each size it takes before it is first
  // painted (a window that opens maximised is sized twice before it shows); 0 once painted.
  double m_dbOpeningRepeats = 0;
  _EJoiningStatus m_eJoiningStatus{};
  unsigned long m_ulJoiningColor = 0;

 private:
  class OwnSelectionSink;
  // The selection (image_view_selection.cpp).
  IPolygonHandlerSink* ownSelectionSink();
  IPolygonHandlerSink* selectionSink() override { return ownSelectionSink(); }
  void releaseSelection() noexcept;
  // The end of a command (image_view_command_end.cpp).
  void announceReopened(IPattern* design);
  void postThreadTerminated(std::optional<CommandResult> result);
  void showCommandError(unsigned int cmdId);
  // False when the result is handed to message 0x04D0 and the end stops there.
  bool takeOverResult(_ThreadTerminatedRecord& record);
  void setMediumPriority(IPattern* design);
  void handOnDesignGeometry();
  void applyVectorMultiply();
  IPolygonHandler* selectionHandler();
  void setFetchStatus(bool on);
  void startFetching(std::int64_t modify);
  void onOwnPolygonReady(ICoordPolygon* polygon);
  void onOwnPolygonChanged(ICoordPolygon* polygon);
  void onOwnPolygonAborted();
  static bool isSelectionCommand(int id);
  void onSelectionCommand(int id);
  void startSelectionTool(_EPolyHdlMode mode);
  void updateSelectionCommand(int id, shell::CommandState& state);
  // The commands of the edit tools and the quick mask.
  static bool isToolCommand(int id);
  void onToolCommand(int id);
  void updateToolCommand(int id, shell::CommandState& state);
  static bool isQuickMaskCommand(int id);
  static bool isViewCommand(int id);
  void onViewCommand(int id);
  bool updateViewCommand(int id, shell::CommandState& state);
  void onQuickMaskCommand(int id);
  void updateQuickMaskCommand(int id, shell::CommandState& state);
  void OnQuickMask();
  void OnSelectionToQuickMask();
  void OnMagicSelection();
  void OnAnnotationDisplay();
  void OnAnnotationPick();
  void OnEditToolButton();
  void startOwnSelectionTool(_EPolyHdlMode mode);
  void stopSelectionDisplay();
  IQuickMaskMgr* quickMaskMgr();
  // Alt and Shift steer the combine mode while the quick mask waits for a polygon; true when
  // the key event is used up.
  bool steerCombineMode(QEvent* e);
  void endCombineSteering();
  class KeySteering;
  KeySteering* keySteering_ = nullptr;  // a child of the view
  ComPtr<IPolygonHandlerSink> ownSink_;
  OwnSelectionSink* ownSinkImpl_ = nullptr;  // held by ownSink_
  // The preview's parts (image_view_preview*.cpp).
  ComPtr<IPattern> previewDestination();
  void readPreviewGeometry(IPattern* dest);
  void hidePreview();
  void watchDisplays(bool on);
  void drawPreviewResult(bool reset);
  void insertPreviewVectorStage(IPattern* dest);
  void updatePreviewImages();
  void renderSeparations(IPattern* dest);
  void refreshPreviewPipeline();
  void postPreviewPartCursor(int cursorId);

  struct Request {
    int x, y, w, h, reason, sourceX, sourceY;
    unsigned int colour;
  };
  void runRequest(const Request& r);
  // Whether a render reads the design's lines from its file (the design is not wholly in
  // memory), which may take seconds.
  bool redrawReadsFile();
  void runRequests(const Request& first);
  void renderStrip(int x, int y, int w, int h) { UpdateBlock(x, y, w, h, Update_Render); }
  void applyJoining();
  // The joining shown next: none, black, white, none (an own colour goes to none).
  void OnJoiningCycle();
  void observeDesign(bool on);
  void runUndoRedo(bool undo, unsigned int n, bool fromList);
  // One observer event as a reaction reads it.
  struct ObservedEvent {
    unsigned long source;
    _EObserverEvent event;
    unsigned char* data;
    int size;
  };
  using Reaction = void (*)(CImageView& view, const ObservedEvent& event);
  void reactToEvent(unsigned long source, _EObserverEvent event, unsigned char* data, int size);
  static Reaction reactionTo(_EObserverEvent event);
  bool fromPattern(unsigned long source);
  bool fromColorInfo(unsigned long source);
  void requestFullRedraw();
  void onLockChanged(bool locked);
  void onUndoListChanged();
  bool quickMaskNumber(short* mask);
  void onQuickMaskEvent(const unsigned char* toggleRecord);
  bool adjustZoomForSimulation(bool markForDocChanged);
  _EDisplayMode displayMode();
  bool readOverlayCalcMethod();
  void onOverlayChanged();
  void onDisplayModeChanged(_EObserverEvent event);
  void onSimulationParameterChanged();
  void onFlashChanged(bool on);
  void zoomStart(double z, double zy, _EZooming how, int* startX, int* startY) const;
  void handleRenderFailure();
  // The whole view rendered at its first size: a repeat count asked before the view had a
  // size is fitted now.
  void renderFirstSize(int cx, int cy);

  std::deque<Request> queued_;
  QTimer resizeTimer_, autoSaveTimer_, wheelTimer_, autoScrollTimer_, flashTimer_;
};

}  // namespace veyra::views
