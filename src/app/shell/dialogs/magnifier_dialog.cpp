/*
 * Shows a design in an overview with its own toolbar, either following the cursor under a painted
 * centre mark or turning a dragged rectangle into a zoom of the linked design view. Toolbar clicks
 * arrive in onCommand, which zooms the overview or flips one of the two modes; enabled and checked
 * report the button states back. Turning follow mode on registers the marker with the overview,
 * and turning it off or destroying the dialog removes it. A dragged rectangle reaches
 * OnZoomToRectangle through a signal connected in OnInitDialog.
 */
#include "app/shell/dialogs/magnifier_dialog.h"

#include <QCloseEvent>
#include <QLayout>
#include <QPainter>
#include <cmath>
#include <limits>

#include "app/shell/dialogs/dialog_toolbar.h"
#include "app/shell/frame/frame_dialogs.h"
#include "app/views/image_view.h"
#include "framework/handler_catch.h"
#include "funclib/pixel_maths/colorref.h"
#include "settings/managers/cursor_manager.h"
#include "ui/dialogs/help_context.h"

namespace veyra::app::shelldialogs {
namespace {

constexpr int kMagnifierTemplate = 236, kMagnifierBar = 209, kMagnifierHelp = 1597;
// The toolbar passes these ids to onCommand, enabled and checked, so a new button needs an entry
// in the list in OnInitDialog as well as a branch in onCommand.
constexpr int kZoomIn = 35054, kZoomOut = 35055, kZoomToFit = 35056, kRealSize = 35057, kOneToOne = 35058,
              kFollowCursor = 35059, kRectangleZoom = 35062;
constexpr int kMagnifierTitle = 61507, kMagnifierBarTitle = 61508;

// The zoom of a zoom button; false for the other buttons.
bool zoomOf(int id, OverviewZoom* zoom) {
  switch (id) {
    case kZoomIn: return *zoom = OverviewZoom::In, true;
    case kZoomOut: return *zoom = OverviewZoom::Out, true;
    case kZoomToFit: return *zoom = OverviewZoom::ToFit, true;
    case kRealSize: return *zoom = OverviewZoom::RealSize, true;
    case kOneToOne: return *zoom = OverviewZoom::OneToOne, true;
    default: return false;
  }
}

}  // namespace

// The cross's lines end one pixel short of their end points, as the pen of the line calls.
void paintCentreMarker(QPainter& dc, int width, int height) {
  // In a 300 by 250 window cx is 150 and cy 125: the lines cross at 149, 124, and the horizontal
  // one is given the end points 138 and 160.
  const int cx = width / 2, cy = height / 2;
  const GCursorManager* cursors = GCursorManager::Instance();
  QPen pen(QColor::fromRgb(RgbFromColorRef(std::uint32_t(cursors->GetColor()))), 1);
  pen.setStyle(cursors->GetStyle() == GCursorManager::kPenDot ? Qt::DotLine : Qt::SolidLine);
  // A cosmetic pen keeps its width of one pixel whatever transform the painter carries.
  pen.setCosmetic(true);
  dc.setPen(pen);
  dc.setBrush(Qt::NoBrush);
  dc.drawLine(cx - 12, cy - 1, cx + 10, cy - 1);
  dc.drawLine(cx - 1, cy - 12, cx - 1, cy + 10);
  dc.drawEllipse(QRect(cx - 7, cy - 7, 13, 13));
}

// The cross and circle at the overview's centre, drawn by the overview's end renderer while
// the follow mode is on. It lives as long as the dialog and counts no references.
class CMagnifierDialog::CentreMarker : public IVisualize {
 public:
  explicit CentreMarker(CMagnifierDialog& owner) : owner_(owner) {}
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = iid == iid_of<IVisualize>() || iid == iid_of<IUnknown>() ? static_cast<IVisualize*>(this) : nullptr;
    // No reference is added for the caller, in line with the fixed counts below: the dialog's
    // unique_ptr alone decides when the marker dies.
    return *out ? S_OK : E_NOINTERFACE;
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT Draw() override {
    views::COverviewView* overview = owner_.view();
    if (!owner_.follow_ || !overview) return S_OK;
    // Callers of this interface learn of a failure by HRESULT, so an exception is recorded here
    // and turned into E_FAIL.
    try {
      int w = 0, h = 0;
      VEYRA_CHECK(overview->GetViewWndSize(&w, &h), static_cast<IViewWnd*>(overview));
      QPainter* dc = nullptr;
      VEYRA_CHECK(overview->GetHDC(&dc), static_cast<IViewWnd*>(overview));
      paintCentreMarker(*dc, w, h);
      VEYRA_CHECK(overview->ReleaseHDC(dc), static_cast<IViewWnd*>(overview));
      return S_OK;
    } catch (...) {
      recordCaughtException(owner_, VEYRA_SOURCE_FILE, __LINE__);
      return E_FAIL;
    }
  }
  // UseExtended answers 0 and this does nothing, which leaves the painting to Draw.
  HRESULT DrawEx(QPainter*, int, int, unsigned int, unsigned int, int, int, int, int, double, double) override {
    return S_OK;
  }
  HRESULT IsDrawRepeated(char* repeated) override { return *repeated = 0, S_OK; }
  HRESULT UseExtended(char* extended) override { return *extended = 0, S_OK; }
  HRESULT SetDrawRepeated(char) override { return S_OK; }

 private:
  CMagnifierDialog& owner_;
};

// The marker receives a reference to a dialog still under construction, so its constructor may
// store the reference but not use it.
CMagnifierDialog::CMagnifierDialog(IPattern* design, views::CImageView* view, QWidget* parent)
    : COverviewDialog(kMagnifierTemplate, design, parent), marker_(std::make_unique<CentreMarker>(*this)), view_(view) {
  m_eRenderUse = RenderUse_Magnifier;
  m_inSizingField1 = 1;
  setObjectName(QStringLiteral("Magnifier"));
  resize(300, 250);
}

CMagnifierDialog::~CMagnifierDialog() {
  // The overview holds a plain pointer to the marker while follow mode is on. It has to be taken
  // back here, before the member marker_ is destroyed.
  if (follow_ && view()) view()->RemoveVisualizeObject(marker_.get());
}

IVisualize* CMagnifierDialog::centreMarker() { return marker_.get(); }

void CMagnifierDialog::OnInitDialog() {
  VEYRA_HANDLER_TRY
  COverviewDialog::OnInitDialog();
  toolBar_ = new DialogToolBar(
      kMagnifierBar, {kZoomIn, kZoomOut, kZoomToFit, kRealSize, kOneToOne, 0, kFollowCursor, 0, kRectangleZoom},
      [this](int id) { onCommand(id); },
      [this](int id) {
        return ToolState{enabled(id), checked(id)};
      },
      this);
  toolBar_->setWindowTitle(shell::textOf(kMagnifierBarTitle));
  layout()->setContentsMargins(5, 0, 5, 5);
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertWidget(0, toolBar_);
  if (view()) view()->installEventFilter(toolBar_);
  UpdateTitle();
  m_szSmallest = QSize(180, 150);
  setMinimumSize(m_szSmallest);
  if (view())
    QObject::connect(view(), &views::COverviewView::zoomRectangleChosen, this,
                     [this](QRect r) { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { OnZoomToRectangle(r); }); });
  VEYRA_HANDLER_CATCH
}

void CMagnifierDialog::UpdateTitle() {
  if (!m_pPattern) return;
  QString title;
  VEYRA_CHECK(m_pPattern->GetTitle(&title), m_pPattern.Get());
  setWindowTitle(shell::textOf(kMagnifierTitle) + u' ' + title);
}

void CMagnifierDialog::CenterAt(int x, int y) {
  if (follow_ && view()) view()->CenterAt(x, y);
}

void CMagnifierDialog::ToggleFollowCursor() {
  OnToggleFollowCursor();
  update();
}

void CMagnifierDialog::onCommand(int id) {
  if (OverviewZoom zoom{}; zoomOf(id, &zoom)) return zoomOverview(view(), zoom);
  if (id == kFollowCursor) return OnToggleFollowCursor();
  if (id == kRectangleZoom) return OnToggleRectangleZoom();
}

bool CMagnifierDialog::enabled(int id) const {
  OverviewZoom zoom{};
  return zoomOf(id, &zoom) ? zoomAllowed(view(), zoom) : view() != nullptr;
}

bool CMagnifierDialog::checked(int id) const {
  if (!view()) return false;
  return (id == kFollowCursor && follow_) || (id == kRectangleZoom && rectangle_);
}

void CMagnifierDialog::OnToggleFollowCursor() {
  follow_ = !follow_;
  // The flag is flipped before this test, which ends the mutual calls. With rectangle mode on,
  // follow_ becomes true, OnToggleRectangleZoom sets rectangle_ to false, and its own test then
  // fails.
  if (rectangle_ && follow_) OnToggleRectangleZoom();
  if (views::COverviewView* o = view()) {
    follow_ ? o->AddVisualizeObject(marker_.get()) : o->RemoveVisualizeObject(marker_.get());
    RedrawQuick();
  }
  if (toolBar_) toolBar_->refreshStates();
}

void CMagnifierDialog::OnToggleRectangleZoom() {
  rectangle_ = !rectangle_;
  if (rectangle_ && follow_) OnToggleFollowCursor();
  if (views::COverviewView* o = view()) o->m_boZoomRectEnabled = rectangle_;
  if (toolBar_) toolBar_->refreshStates();
}

int CMagnifierDialog::OnZoomToRectangle(QRect r) {
  views::COverviewView* o = view();
  if (!o || !view_) return -1;
  // A drag up or to the left can give negative extents; normalising swaps the corners.
  r = r.normalized();
  const int w = r.width(), h = r.height();  // a rectangle with no extent either way zooms nothing
  if (w <= 0 && h <= 0) return 0;
  const views::ViewGeometry& g = view_->state().geometry;
  constexpr double kNone = std::numeric_limits<double>::infinity();
  // The smaller ratio wins, so the whole rectangle fits. A 100 by 50 rectangle for an 800 by 600
  // view gives 8 across and 12 down, hence 8. A zero extent counts as infinity and leaves the
  // choice to the other side.
  const double ratioY = h > 0 ? double(g.viewHeight) / h : kNone, ratioX = w > 0 ? double(g.viewWidth) / w : kNone;
  double z = o->m_dbZoomX * (ratioY < ratioX ? ratioY : ratioX);
  if (z > views::COverviewView::kMaxZoom) z = views::COverviewView::kMaxZoom;
  if (z < g.minZoom) z = g.minZoom;
  // The vertical zoom follows from the two resolutions: z 4 with resX 300 and resY 150 gives 8.
  const double zy = z * g.resX / g.resY;
  if (o->m_dbZoomX == z) return 0;
  const int bottom = r.y() + h;  // exclusive, as the formulas count
  const int fx = int(std::trunc((r.x() + w / 2 + o->m_inViewStartX) / o->m_dbZoomX));
  // Design rows count upwards from the bottom edge, window rows downwards. With view height 200,
  // start 0, zoom 2 and a rectangle from 50 to 70, the centre row is (200 - 60) / 2 = 70.
  const int fy = int(std::trunc((o->viewHeight() + o->m_inViewStartY - (bottom - h / 2)) / o->zoomY()));
  const double sx = std::trunc(fx * z - g.viewWidth / 2), sy = std::trunc(fy * zy - g.viewHeight / 2);
  // The start is converted to the view's present zoom because the new factor is set only
  // afterwards. For centre column 120, z 16 and a width of 800, sx is 1520; at a present zoom of 4
  // the call gets 380.
  view_->SetViewStart(int(std::trunc(sx * g.zoomX / z)), int(std::trunc(sy * g.zoomY / zy)));
  view_->SetZoomModeEx(ZoomMode_Zoom, 1);
  view_->SetZoomFactor(z, Zooming_Origin, 0, 1);
  return 0;
}

bool CMagnifierDialog::event(QEvent* e) {
  // The help key is tried first; the base sees the event only if that did not handle it.
  return veyra::dialogs::handleHelpKey(e, kMagnifierHelp) || COverviewDialog::event(e);
}

void CMagnifierDialog::closeEvent(QCloseEvent* e) {
  // Ignoring the event keeps the dialog alive, with its mode and any registered marker unchanged,
  // so it can be shown again.
  e->ignore();
  hide();
}

}  // namespace veyra::app::shelldialogs
