/*
 * Lists the raster measured under the cursor and draws it as lines over the design view.
 * UpdateInfo attaches the overlay to the view it is given, measures, and stores the result in
 * reading_; the view's renderer later calls DrawEx, which draws from reading_ and the current
 * position. Drawing leaves drawn and rect behind, which tell EraseOverlay what to invalidate.
 * dropView takes the overlay out again when the window is hidden or destroyed, or when the view
 * changes or goes away.
 */
#include "app/shell/dialogs/raster_info_dialog.h"

#include <QBoxLayout>
#include <QLabel>
#include <QTreeWidget>
#include <cmath>
#include <numbers>

#include "app/input/outline_pen.h"
#include "app/shell/frame/frame_dialogs.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/visualize.h"
#include "framework/qv_error.h"
#include "framework/veyra_exception.h"
#include "services/service_registry/service_registry.h"

namespace veyra::app::shelldialogs {
namespace {

constexpr int kTemplate = 254, kHelp = 1796;
constexpr int kTextColour = 54, kTextRaster = 357, kTextAngle = 358, kTextHint = 1103;
constexpr char kObjectName[] = "RasterInfoDlg";
constexpr int kMostLines = 4096;  // a pitch finer than a pixel draws no more than this

_EAngleMode angleMode() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  _EAngleMode mode = AngleMode_East_CCW;
  // A failed call may have touched mode, so the default is set again.
  if (!settings || FAILED(settings->GetAngleMode(&mode))) mode = AngleMode_East_CCW;
  return mode;
}

}  // namespace

// The measured raster as parallel lines over the cursor area, drawn by the view's renderer
// after each redraw. It lives as long as the window and counts no references.
class CRasterInfoDlg::Overlay : public IVisualize {
 public:
  explicit Overlay(CRasterInfoDlg& owner) : owner_(owner) {}
  // Hands out the pointer without AddRef, as the owner's unique_ptr alone decides the lifetime.
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = iid == iid_of<IVisualize>() || iid == iid_of<IUnknown>() ? static_cast<IVisualize*>(this) : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT Draw() override { return S_OK; }
  HRESULT DrawEx(QPainter* dc, int, int, unsigned int, unsigned int, int startX, int startY, int, int viewHeight,
                 double zx, double zy) override {
    if (!dc || !owner_.reading_.valid) return S_OK;
    try {
      draw(*dc, startX, startY, viewHeight, zx, zy);
      return S_OK;
    } catch (...) {
      return caughtHresult();
    }
  }
  HRESULT IsDrawRepeated(char* repeated) override { return repeated ? (*repeated = 0, S_OK) : E_POINTER; }
  HRESULT UseExtended(char* extended) override { return extended ? (*extended = 1, S_OK) : E_POINTER; }
  HRESULT SetDrawRepeated(char) override { return S_OK; }

  bool drawn = false;
  QRect rect;

 private:
  void draw(QPainter& dc, int startX, int startY, int viewHeight, double zx, double zy) {
    const RasterReading& m = owner_.reading_;
    // Design y runs up and window y down: at zoom 1, with no scroll offset and a view 600 high,
    // position 100 lands at 500.
    const double cx = zx * owner_.posX_ - startX, cy = viewHeight - zy * owner_.posY_ + startY;
    const double w = m.cursorWidth * zx, h = m.cursorHeight * zy;
    const double r = std::sqrt(0.25 * (w * w + h * h));
    const double theta = m.angle * std::numbers::pi / 180, pitch = 10.0 / m.size;
    double sx = 0, sy = 0, count = 0;
    // Steep lines are stepped sideways and flat ones vertically, which keeps the divisor at about
    // 0.7 or more for angles from 0 to 90°. At 0°, 40 rows per centimetre, 10 pixels per
    // millimetre and zoom 2 the step is 5 pixels; a cursor area 100 pixels high then gets a count
    // of 11, the middle line and ten on either side.
    if (theta > std::numbers::pi / 4) {
      sx = pitch * m.resX / std::cos(std::numbers::pi / 2 - theta) * zx;
      count = 0.5 * w / sx + 1.0;
    } else {
      sy = pitch * m.resY / std::sin(std::numbers::pi / 2 - theta) * zy;
      count = 0.5 * h / sy + 1.0;
    }
    // An angle or size no raster has gives steps that draw nothing sensible.
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r) || !std::isfinite(sx + sy) || !(count >= 1))
      return;
    const double c = r * std::cos(theta), s = r * std::sin(theta);
    // Capped before the conversion, because a step of 0 makes the count infinite and that does not
    // fit an int.
    const int lines = int(std::min<double>(count, kMostLines));
    const input::OutlineLook look = input::currentOutlineLook();
    input::strokeOutline(dc, look, [&] {
      for (int i = 0; i < lines; ++i)
        for (const int d : {1, -1}) {
          const double ox = d * i * sx, oy = d * i * sy;
          // Runs from the lower left to the upper right, since window y grows downwards; the lines
          // thus turn counter-clockwise as the angle grows.
          dc.drawLine(QPoint(int(cx - c + ox), int(cy + s + oy)), QPoint(int(cx + c + ox), int(cy - s + oy)));
        }
    });
    rect = QRect(QPoint(int(cx - r), int(cy - r)), QPoint(int(cx + r), int(cy + r)));
    drawn = true;
  }

  CRasterInfoDlg& owner_;
};

CRasterInfoDlg::CRasterInfoDlg(QWidget* parent)
    : CInfoListDialog(kTemplate, kHelp, parent),
      overlay_(std::make_unique<Overlay>(*this)),
      hint_(new QLabel(shell::textOf(kTextHint), this)) {
  setObjectName(QLatin1String(kObjectName));
  setWindowTitle(shell::textOf(35061).section(u'\n', 1));
  hint_->setWordWrap(true);
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertWidget(1, hint_);
  CInfoListDialog::showMarker(false);
  list_->setHeaderLabels({shell::textOf(kTextColour), shell::textOf(kTextRaster), shell::textOf(kTextAngle)});
  showHint(!shapePaintCursor());
  rebuildHeaders();
}

// Runs while overlay_ still exists; members are destroyed only after this body.
CRasterInfoDlg::~CRasterInfoDlg() { dropView(); }

CRasterInfoDlg* CRasterInfoDlg::of(QWidget* mainWindow, bool make) {
  return infoWindowOf<CRasterInfoDlg>(mainWindow, kObjectName, make);
}

IVisualize* CRasterInfoDlg::overlay() const { return overlay_.get(); }

void CRasterInfoDlg::UpdateInfo(IPattern* design, IVeyraView* view, IRenderPipeline* pipeline) {
  if (!isVisible() || !design || !view || !pipeline) return;
  holdView(view);
  // Keeps the cursor alive for the plain pointer in q.
  const ComPtr<IArea> area = shapeCursorArea();
  showHint(area == nullptr);
  RasterQuery q;
  q.design = design;
  q.pipeline = pipeline;
  q.x = posX_;
  q.y = posY_;
  q.cursor = area.Get();
  q.unit = unit_;
  q.angleMode = angleMode();
  RasterReading reading = readRaster(q);
  // The previous reading and its rows stay up until a later call gets the tables.
  if (reading.skipped) return;
  reading_ = std::move(reading);
  rebuildHeaders();
  std::vector<Row> rows;
  for (const RasterRow& r : reading_.rows) rows.push_back({r.name, r.size, r.angle});
  fill(rows);
}

// One view carries the overlay: the active one.
void CRasterInfoDlg::holdView(IVeyraView* view) {
  // UpdateInfo comes here each time, and the same view must not get the overlay twice.
  if (view_.Get() == view) return;
  dropView();
  view_ = view;
  VEYRA_CHECK(view_->SetVisualizeObjToRenderer(overlay_.get()), view_.Get());
}

void CRasterInfoDlg::dropView() {
  if (!view_) return;
  view_->RemoveVisualizeObjFromRenderer(overlay_.get());  // a closed view has none to remove
  view_.Reset();
  // Keeps EraseOverlay from applying the old rectangle to the next view.
  overlay_->drawn = false;
}

void CRasterInfoDlg::ReleaseView(IVeyraView* view) {
  if (view && view == view_.Get()) dropView();
}

// Runs on each position change and does nothing until a redraw has drawn the lines again. reading_
// stays, so that redraw shows the last raster at the new position.
void CRasterInfoDlg::EraseOverlay() {
  if (!overlay_->drawn || !view_) return;
  const QRect r = overlay_->rect;
  view_->ViewInvalidatePart(r.left(), r.top(), unsigned(std::max(r.width(), 0)), unsigned(std::max(r.height(), 0)));
  view_->ViewInvalidate();
  overlay_->drawn = false;
}

void CRasterInfoDlg::hideEvent(QHideEvent* e) {
  CInfoListDialog::hideEvent(e);
  dropView();
}

void CRasterInfoDlg::showHint(bool on) { hint_->setVisible(on); }

void CRasterInfoDlg::rebuildHeaders() {
  // Updates come with the mouse, so the headers and column widths are redone only after a unit
  // change.
  if (int(unit_) == layoutUnit_) return;
  const QString unit = rasterUnitText(unit_);
  QTreeWidgetItem* header = list_->headerItem();
  header->setText(1, shell::textOf(kTextRaster) + u' ' + unit);
  header->setText(2, shell::textOf(kTextAngle) + QStringLiteral(" \u00b0"));
  header->setTextAlignment(1, Qt::AlignLeft);
  header->setTextAlignment(2, Qt::AlignLeft);
  layoutUnit_ = int(unit_);
  spreadColumns();
}

}  // namespace veyra::app::shelldialogs
