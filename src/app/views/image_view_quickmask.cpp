// The image view's quick mask: its switch (35028), the selection state that follows it, the
// magic selection (35032) and its colour pick, the commands that hand the selection to the
// colour-information command (35030, 35033, 35066, 35067), the selection-option window's
// messages, and Alt and Shift steering the combine mode while the quick mask waits for a
// polygon.
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <climits>

#include "app/views/image_view.h"
#include "app/views/image_view_tool_ids.h"
#include "app/views/view_frame.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/block_renderer.h"
#include "framework/interfaces/color_info_start.h"
#include "framework/interfaces/coord.h"
#include "framework/interfaces/input_handlers.h"
#include "framework/scope_exit.h"
#include "funclib/design_utils/model_positions.h"
#include "platform/class_table.h"
#include "platform/memory.h"

namespace veyra::views {
namespace {

using namespace toolids;
constexpr int kQuickMask = 35028, kSelectionToQuickMask = 35030, kInvertQuickMask = 35033, kGrowQuickMask = 35066,
              kShrinkQuickMask = 35067;
constexpr unsigned int kNoColour = 0xFFFFFFFF;

// Far distances are the same soft frame; the negative of the smallest int is not an int.
int clampDistance(long long d) { return int(std::clamp<long long>(d, -INT_MAX, INT_MAX)); }

}  // namespace

// Watches the application's key events for the view: it sees them before the menu bar does,
// so that Alt alone, while it steers the combine mode, opens no menu.
class CImageView::KeySteering : public QObject {
 public:
  explicit KeySteering(CImageView* view) : QObject(view), view_(view) { qApp->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != view_) return false;
    if (e->type() == QEvent::FocusOut) view_->endCombineSteering();
    return view_->steerCombineMode(e);
  }

 private:
  CImageView* view_;
};

IQuickMaskMgr* CImageView::quickMaskMgr() {
  if (!m_pQuickMaskMgr) {
    IPattern* design = pattern();
    if (!design) VEYRA_THROW(CVeyraException::NullPointer);
    VEYRA_CHECK(design->GetQuickMaskMgr(m_pQuickMaskMgr.ReleaseAndGetAddressOf()), design);
    if (!m_pQuickMaskMgr) VEYRA_THROW(CVeyraException::NullPointer);
  }
  return m_pQuickMaskMgr.Get();
}

// --- the switch and the selection state ------------------------------------------------------

void CImageView::ToggleQuickMask() {
  IQuickMaskMgr* mask = quickMaskMgr();
  m_boUseQuickMask = !m_boUseQuickMask;
  m_boMagicSelection = m_boMagicSelection && m_boUseQuickMask;
  // The manager is bound anew first: after the colour information made the quick mask in a
  // command, the binding it kept did not switch the design's mask.
  VEYRA_CHECK(mask->BindToQuickMaskOfPattern(pattern()), mask);
  VEYRA_CHECK(mask->SetQuickMaskToggleStatus(m_boUseQuickMask ? SelectStatus_On : SelectStatus_Off, 1), mask);
  ShowSelectButtonImage(m_eSelectMode);
  if (frame()) frame()->EnableSelectionOptionsForTool(m_boMagicSelection);
  if (!keySteering_) keySteering_ = new KeySteering(this);
  ApplySelectionState();
}

void CImageView::ApplySelectionState() {
  const ComPtr<IAdminCmdMgr> commands = commandManager();
  IVeyraView* self = &identity();
  const bool ownOrNone = !m_pSelectSink || m_pSelectSink.Get() == ownSelectionSink();
  const bool keeps = KeepsSelectionForModule(m_inActiveModule);
  const bool plugInWindow = commands && commands->GetPlugInHwnd(self);
  const bool editHost = IsModuleActive(kEditHostModule);
  if (ownOrNone && !keeps && plugInWindow) return;
  quickMaskMgr();
  const ComPtr<IPolygonHandler> h(selectionHandler());
  if (m_boUseQuickMask) {
    if (m_pSelectionPolygon) VEYRA_CHECK(m_pSelectionPolygon->RemoveAllPoints(), m_pSelectionPolygon.Get());
    if (!editHost) stopSelectionDisplay();
    if (!keeps && plugInWindow) {
      SetObjectMode(false);
      VEYRA_CHECK(self->RemoveSinkForSelect(), self);
      return;
    }
    if (m_boMagicSelection || editHost) return;
    VEYRA_CHECK(self->SetModeForSelect(m_eSelectMode, 0), self);
    m_pSelectSink = ownSelectionSink();
    SetObjectMode(true);
    m_boPolygonIdle = true;
    VEYRA_CHECK(h->SetPolygonMode(m_eSelectMode), h.Get());
    VEYRA_CHECK(h->AddVisualizeObjToRenderer(), h.Get());
    VEYRA_CHECK(h->FetchPolygon(m_pSelectSink.Get(), 0), h.Get());
    return;
  }
  if (ownOrNone) {
    if (!editHost) {
      VEYRA_CHECK(h->RemoveAllPolygonsFromList(1), h.Get());
      stopSelectionDisplay();
    }
    SetObjectMode(false);
    const unsigned char notUsing = commands ? commands->IsNotUsingQuickMask(self) : 2;
    if (plugInWindow && !editHost && (notUsing != 2 || !keeps))
      VEYRA_CHECK(self->RemoveSinkForSelect(), self);
    else if (!editHost)
      VEYRA_CHECK(self->SetSinkForSelect(nullptr, 0, 0), self);
  }
  m_inSelectionMode = frame() ? frame()->selectionOptions().mode : 0;
}

void CImageView::stopSelectionDisplay() {
  const ComPtr<IPolygonHandler> h(selectionHandler());
  VEYRA_CHECK(h->RemoveVisualizeObjFromRenderer(), h.Get());
  VEYRA_CHECK(h->ReleaseSink(), h.Get());
}

// The design's quick mask was switched or loaded: the tools follow the new state.
void CImageView::RefreshQuickMaskTools() {
  m_boMagicSelection = m_boMagicSelection && m_boUseQuickMask;
  ShowSelectButtonImage(m_eSelectMode);
  if (frame()) frame()->EnableSelectionOptionsForTool(m_boMagicSelection);
  if (!keySteering_) keySteering_ = new KeySteering(this);
  ApplySelectionState();
}

void CImageView::SwitchQuickMaskDisplayOff() {
  if (m_boUseQuickMask) ToggleQuickMask();
}

// --- the commands ------------------------------------------------------------------------------

bool CImageView::isQuickMaskCommand(int id) {
  return id == kQuickMask || id == kSelectionToQuickMask || id == kMagicSelection || id == kInvertQuickMask ||
         id == kGrowQuickMask || id == kShrinkQuickMask;
}

void CImageView::onQuickMaskCommand(int id) {
  VEYRA_HANDLER_TRY
  switch (id) {
    case kQuickMask: OnQuickMask(); break;
    case kSelectionToQuickMask: OnSelectionToQuickMask(); break;
    case kMagicSelection: OnMagicSelection(); break;
    case kInvertQuickMask: StartColorInfoSelection(m_pSelectionPolygon.Get(), -1, true, 0, 0); break;
    case kGrowQuickMask:
    case kShrinkQuickMask: {
      const long long d = frame() ? frame()->selectionOptions().distance : 1;
      StartColorInfoGrowShrink(clampDistance(id == kGrowQuickMask ? d : -clampDistance(d)));
      break;
    }
    default: break;
  }
  VEYRA_HANDLER_CATCH
}

void CImageView::updateQuickMaskCommand(int id, shell::CommandState& state) {
  switch (id) {
    // The switch stays usable: it is the user's only way into the quick mask.
    case kQuickMask:
      state.enabled = m_boRenderReady && !m_boBusy;
      state.checked = m_boUseQuickMask;
      break;
    case kSelectionToQuickMask: state.enabled = false; break;
    case kMagicSelection:
      state.enabled = m_boUseQuickMask;
      state.checked = m_boMagicSelection;
      break;
    default: state.enabled = m_boUseQuickMask; break;
  }
}

void CImageView::OnQuickMask() {
  int points = 0;
  if (m_pSelectionPolygon) VEYRA_CHECK(m_pSelectionPolygon->GetNrOfPoints(&points), m_pSelectionPolygon.Get());
  if (points > 0 && !m_boUseQuickMask) return OnSelectionToQuickMask();
  if (m_pSelectionPolygon) VEYRA_CHECK(m_pSelectionPolygon->RemoveAllPoints(), m_pSelectionPolygon.Get());
  ToggleQuickMask();
}

void CImageView::OnSelectionToQuickMask() {
  StartColorInfoSelection(m_pSelectionPolygon.Get(), -1, false, 0, 0);
  SetObjectMode(false);
  stopSelectionDisplay();
  if (!m_boUseQuickMask) ToggleQuickMask();
}

void CImageView::OnMagicSelection() {
  m_boMagicSelection = !m_boMagicSelection;
  const bool editHost = IsModuleActive(kEditHostModule);
  if (editHost) {
    if (m_boMagicSelection) m_boFetchStatus = 0;
  } else {
    m_boFetchStatus = !m_boMagicSelection;
  }
  if (m_boFetchStatus) {
    startOwnSelectionTool(m_eSelectMode);
  } else {
    if (!editHost) stopSelectionDisplay();
    m_boPolygonIdle = true;
  }
  IVeyraView* self = &identity();
  VEYRA_CHECK(identity().InformObservers(ObserverEvent_GlobalFetchingStatusChanged, nullptr, 0), self);
  if (frame()) frame()->EnableSelectionOptionsForTool(m_boMagicSelection);
  ShowSelectButtonImage(m_eSelectMode);
  // The pick's tolerance and its Contiguous choice are set there.
  if (m_boMagicSelection && frame()) frame()->ShowSelectionOptionDialog();
}

// The selection tool of the shape starts as its own command would start it.
void CImageView::startOwnSelectionTool(_EPolyHdlMode mode) {
  if (mode == PolyHdlMode_Polygon || mode == PolyHdlMode_Rect || mode == PolyHdlMode_Circle) startSelectionTool(mode);
}

// --- the colour-information starts ---------------------------------------------------------------

void CImageView::StartColorInfoSelection(ICoordPolygon* polygon, int colour, bool deselect, int x, int y) {
  const SelectionOptions options = frame() ? frame()->selectionOptions() : SelectionOptions{};
  // The command copies the record before the start returns.
  colorinfo::ColorInfoStartRecord record;
  record.value = options.value;
  record.mode = polygon ? m_inSelectionMode : 4;
  record.kind = deselect ? 2 : colour == -1 ? 0 : 1;
  record.tolerance = unsigned(options.option);
  record.fillColour = unsigned(colour);
  record.fillInFile = options.checked ? 1 : 0;
  record.seedX = x;
  record.seedY = y;
  const _ECmdMode mode = record.kind == 1 && options.checked ? CmdMode_Foreground : CmdMode_Background_NoAbort;
  if (frame()) frame()->StartCommand(kColorInfoModule, kStartProgrammatic, &record, mode);
}

void CImageView::StartColorInfoGrowShrink(int distance) {
  if (distance == 0) return;
  colorinfo::ColorInfoStartRecord record;
  record.value = clampDistance(distance);
  record.mode = m_inSelectionMode;
  record.kind = 3;
  if (frame()) frame()->StartCommand(kColorInfoModule, kStartProgrammatic, &record, CmdMode_Background_NoAbort);
}

void CImageView::PickMagicSelectionColor(int x, int y) {
  if (!m_pRenderPipeline || m_boCustomCursor || m_boBusy) return;
  const ViewGeometry& g = state_.geometry;
  int fx = x, fy = y;
  // Every copy of the repeat shows the design: the seed is folded into it, with the drop, so
  // that a click on any copy picks the pixel it shows.
  const HRESULT hr =
      m_pRenderPipeline->TransformScreenToFile(&fx, &fy, g.viewStartX, g.viewStartY, g.viewWidth, g.viewHeight,
                                               int(g.fileWidth), int(g.fileHeight), g.fileDrop, g.zoomX, g.zoomY, 1);
  if (FAILED(hr)) MakeException(hr, m_pRenderPipeline.Get(), VEYRA_SOURCE_FILE, __LINE__);
  // Only a design without a drop, shown once, has points beside it: no colour to take there.
  if (fx < 0 || fy < 0 || fx >= int(g.fileWidth) || fy >= int(g.fileHeight)) return;
  unsigned int colour = 0;
  const bool inFile = frame() && frame()->selectionOptions().checked;
  if (!inFile) {
    ComPtr<IBlockRenderer> renderer;
    VEYRA_CHECK(createInstance<IBlockRenderer>(CLSID_BlockRenderer, renderer.ReleaseAndGetAddressOf()), nullptr);
    if (!renderer) VEYRA_THROW(CVeyraException::NullPointer);
    _ModelPosition* positions = nullptr;
    const unsigned short count = GetArrayForCurrentViewWithoutMask(pattern(), &positions);
    const ScopeExit freePositions([&] { delete[] positions; });
    VEYRA_CHECK(renderer->SetPattern(pattern(), -1, count, positions), renderer.Get());
    VEYRA_CHECK(renderer->RenderBlockToBuffer(fx, fy, &colour, RenderBufferType_RGB, 1, 1, 1, 1, 1.0, 1.0,
                                              RenderUse_MagicSelections),
                renderer.Get());
    if (colour == kNoColour) return;
  }
  StartColorInfoSelection(m_pSelectionPolygon.Get(), int(colour), false, fx, fy);
}

// --- messages --------------------------------------------------------------------------------------

void CImageView::OnSelectionOptionsMsg() {
  UpdateSelectionMode();
  setFocus();
  SetViewCursor(5);
}

void CImageView::OnGrowShrinkMsg(int distance) { StartColorInfoGrowShrink(distance); }

void CImageView::OnSelectModeMsg(int mode) { ShowSelectButtonImage(_EPolyHdlMode(mode)); }

namespace {
// A queued call on the view, shown through the handler catch when it fails; nothing when the
// view is gone by then.
template <class F>
void queueOnView(QWidget* view, F&& call) {
  const QPointer<CImageView> target(dynamic_cast<CImageView*>(view));
  if (!target) return;
  QMetaObject::invokeMethod(
      target.data(),
      [target, call = std::forward<F>(call)] {
        if (target) handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { call(*target); });
      },
      Qt::QueuedConnection);
}
}  // namespace

void CImageView::PostSelectionOptions(QWidget* view) {
  queueOnView(view, [](CImageView& v) { v.OnSelectionOptionsMsg(); });
}

void CImageView::PostGrowShrink(QWidget* view, int distance) {
  queueOnView(view, [distance](CImageView& v) { v.OnGrowShrinkMsg(distance); });
}

// --- Alt and Shift -------------------------------------------------------------------------------

bool CImageView::steerCombineMode(QEvent* e) {
  if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
  if (!m_boUseQuickMask || !m_boPolygonIdle || m_boShiftAtPolygonReady) return false;
  const int key = static_cast<QKeyEvent*>(e)->key();
  bool* flag = key == Qt::Key_Alt ? &m_boAltHeld : key == Qt::Key_Shift ? &m_boShiftHeld : nullptr;
  if (!flag) return false;
  const bool down = e->type() == QEvent::KeyPress;
  if (*flag == down) return false;
  *flag = down;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    UpdateSelectionMode();
    if (down) setFocus();
    SetViewCursor(5);
  });
  return true;
}

// A key held while the view loses the focus sends its release elsewhere.
void CImageView::endCombineSteering() {
  m_boAltHeld = m_boShiftHeld = false;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { UpdateSelectionMode(); });
}

}  // namespace veyra::views
