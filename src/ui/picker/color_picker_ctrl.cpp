// The colour plane and slider: the colour and its normalised place, the printer it follows,
// the mouse and the arrow keys. Painting and the plane image are in color_picker_ctrl_paint.cpp.
#include "color_picker_ctrl.h"

#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>

#include "framework/handler_catch.h"
#include "framework/interfaces/printer_mgr.h"
#include "framework/interfaces/veyra_app_class.h"
#include "framework/observer_events.h"
#include "framework/scope_exit.h"
#include "services/service_registry/process_values.h"

namespace veyra::picker {

namespace {

constexpr double kKeyStep = 0.02;
constexpr int kLargeControl = 700;

Normalised clamped(Normalised c) {
  for (double& v : c) v = std::clamp(v, 0.0, 1.0);
  return c;
}

}  // namespace

CColorPickerCtrl::CColorPickerCtrl(QWidget* parent) : QWidget(parent) {
  // The widget promises to paint its whole area itself, so Qt does not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  c_ = placeColour(model_, xyz_);
  rgb_ = xyzToPacked(xyz_);
  recomputeDisc();
}

CColorPickerCtrl::~CColorPickerCtrl() {
  // Observing stops while the members still exist, so no printer event can reach a control that is
  // partly destroyed.
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [this] { stopPrinters(); });
  gamut_.release();
}

// Must run after any change of the model, the kind or the component, since disc_ is derived from
// all three.
void CColorPickerCtrl::recomputeDisc() { disc_ = model_ == kLabModel && kind_ == kPlane && component_ == 0; }

void CColorPickerCtrl::SetControlKind(int kind) {
  kind_ = kind == kSlider ? kSlider : kPlane;
  recomputeDisc();
  dropImage();
  // kind_ starts as kPlane, so the test is on the gamut objects and not on a change of kind;
  // otherwise the first call for a plane would start nothing.
  if (kind_ == kPlane && !gamut_.created()) startPrinters();
  update();
}

void CColorPickerCtrl::startPrinters() {
  gamut_.create();
  CVeyraAppItf* app = DllGetVeyraAppItf();
  IPrinterMgr* printers = app ? app->GetPrinterMgr() : nullptr;
  // Without a printer manager the control still works, but follows no printer.
  if (!printers) return;
  printers_ = ComPtr<IPrinterMgr>(printers);
  AddObserverTo(printers_.Get(), 0);
  // Set only once the observer is in place, so stopPrinters does not remove one that was never
  // added.
  observing_ = true;
  gamut_.loadPrinter(printers_.Get());
}

void CColorPickerCtrl::stopPrinters() {
  if (observing_ && printers_) {
    // Cleared first, so a second call does not remove the observer again.
    observing_ = false;
    RemoveObserverFrom(printers_.Get(), 0);
  }
  printers_.Reset();
}

HRESULT CColorPickerCtrl::InformedAction(unsigned long, _EObserverEvent event, unsigned char*, int) {
  if (event != ObserverEvent_LastUsedPrinterChanged && event != ObserverEvent_PrinterProfileChanged) return S_OK;
  VEYRA_COM_TRY
  reloadPrinter();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CColorPickerCtrl::reloadPrinter() {
  // The image is dropped only if loadPrinter reports true, but the parent is told in either case.
  if (gamut_.loadPrinter(printers_.Get())) {
    dropImage();
    update();
  }
  // Queued, as a posted message: the parent asks the plane again once this event is over.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (printerReloaded) handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [this] { printerReloaded(); });
      },
      Qt::QueuedConnection);
}

void CColorPickerCtrl::SetSliderComponent(int index) {
  // An index out of range moves to the nearest end: -1 becomes 0 and 5 becomes 2.
  index = std::clamp(index, 0, 2);
  if (index != component_) {
    component_ = index;
    recomputeDisc();
    dropImage();
  }
  update();
}

void CColorPickerCtrl::SetColorModel(int model) {
  // An unknown model falls back to Lab instead of to the nearest one.
  model = model >= kLabModel && model <= kLchModel ? model : kLabModel;
  if (model != model_) {
    model_ = model;
    recomputeDisc();
    dropImage();
  }
  update();
}

namespace {
// Only a real change drops the image, so setting the same flag again does not cost a rebuild.
void setFlag(bool& flag, bool on, QImage& image) {
  if (flag == on) return;
  flag = on;
  image = QImage();
}
}  // namespace

void CColorPickerCtrl::ShowPrinterGamut(bool on) {
  setFlag(showPrinter_, on, image_);
  update();
}
void CColorPickerCtrl::ShowMonitorGamut(bool on) {
  setFlag(showMonitor_, on, image_);
  update();
}
void CColorPickerCtrl::ShowProfileGamut(bool on) {
  setFlag(showProfile_, on, image_);
  update();
}
void CColorPickerCtrl::ClipToGamut(bool on) {
  setFlag(clip_, on, image_);
  update();
}

void CColorPickerCtrl::SetGamutTolerance(double deltaE) {
  if (deltaE != tolerance_) {
    tolerance_ = deltaE;
    dropImage();
  }
  update();
}

void CColorPickerCtrl::SetColorXYZ(const Xyz& xyz, bool redraw) {
  // The packed colour and the marker's place follow at once, while xyz_ is left alone; only
  // ColorAt with update set writes it.
  rgb_ = xyzToPacked(xyz);
  c_ = placeColour(model_, xyz);
  dropImage();
  // Without redraw nothing is scheduled, so the caller has to see to the repaint.
  if (redraw) repaint();
}

void CColorPickerCtrl::SetNormalizedColor(double c1, double c2, double c3, bool redraw) {
  c_ = {c1, c2, c3};
  // Called for its side effect: it brings xyz_ and rgb_ in line with the values just stored in c_.
  ColorAt(c1, c2, c3, true);
  dropImage();
  if (redraw) repaint();
}

void CColorPickerCtrl::GetNormalizedColor(double* c1, double* c2, double* c3) const {
  if (c1) *c1 = c_[0];
  if (c2) *c2 = c_[1];
  if (c3) *c3 = c_[2];
}

void CColorPickerCtrl::SetSliderWidth(int width) {
  // The bar takes at most three quarters of the control: in one 100 pixels wide, a request for 90
  // gives 75. A negative width gives 0.
  sliderWidth_ = std::max(0, std::min(width, this->width() * 3 / 4));
  update();
}

void CColorPickerCtrl::SetPalette(const void*) {
  dropImage();
  update();
}

void CColorPickerCtrl::SetGamutProfile(const QString& name, const void* data, int size) {
  // A profile is told apart by its name alone, so the name already held is ignored whatever data
  // comes with it.
  if (name.isEmpty() || !data || size == 0 || name == gamut_.profileName()) return;
  // Also after a failure: the outline of the profile held before is gone.
  ScopeExit redraw([this] {
    dropImage();
    update();
  });
  gamut_.setProfile(name, data, size);
}

// Never changes c_, so a caller that makes this the current colour must store the normalised
// values itself.
unsigned long CColorPickerCtrl::ColorAt(double c1, double c2, double c3, bool update) {
  const PlaneColour colour = colourAt(model_, {c1, c2, c3});
  if (update) {
    xyz_ = colour.xyz;
    rgb_ = colour.rgb;
  }
  return colour.rgb;
}

// The plane shows the two components that the slider does not. Component 0 gives 1 across and 2
// up, component 1 gives 0 and 2, component 2 gives 0 and 1.
int CColorPickerCtrl::horizontalIndex() const { return component_ == 0 ? 1 : 0; }
int CColorPickerCtrl::verticalIndex() const { return component_ == 2 ? 1 : 2; }

QPoint CColorPickerCtrl::markerPosition() const {
  if (kind_ == kSlider)
    return QPoint(sliderWidth_ + 6, sliderY(c_[std::size_t(component_)], sliderTop(), sliderBottom()));
  // Widget y grows downwards, so the vertical value is turned over: in a plane of 200 by 100,
  // values 0.25 across and 0.25 up give the point (50, 75).
  return QPoint(int(std::trunc(width() * c_[std::size_t(horizontalIndex())])),
                int(std::trunc(height() * (1.0 - c_[std::size_t(verticalIndex())]))));
}

QRect CColorPickerCtrl::markerRect(QPoint centre) const {
  // Odd sides leave the centre pixel in the middle: a plane marker at x 100 covers 91 to 109.
  const int side = kind_ == kPlane ? 19 : 9;
  return QRect(centre.x() - side / 2, centre.y() - side / 2, side, side);
}

// A plane without area or a slider without a bar has no place to follow the pointer to.
bool CColorPickerCtrl::usable() const {
  // Also keeps the divisions in follow away from zero. The bar has 5 pixels free at both ends, so
  // a slider needs a height above 10.
  return kind_ == kPlane ? width() > 0 && height() > 0 : sliderBottom() > sliderTop();
}

void CColorPickerCtrl::invalidateMarkers(const QPoint& oldMarker) {
  // The old and the new place are both marked, each a pixel larger than the marker, so that no
  // trace of it stays behind.
  update(markerRect(oldMarker).adjusted(-1, -1, 1, 1));
  update(markerRect(markerPosition()).adjusted(-1, -1, 1, 1));
}

void CColorPickerCtrl::afterUserChange(bool whole) {
  if (whole) update();
  // The callbacks come after c_, xyz_ and rgb_ are set, so the parent can read the new colour from
  // them.
  if (moved) moved(this);
  if (changed) changed();
}

void CColorPickerCtrl::follow(QPoint p, Qt::KeyboardModifiers modifiers, bool buttonDown) {
  if (!usable()) return;
  // The far edge is included, so that a pointer dragged outside the control reaches exactly 0 or
  // 1.
  p.setX(std::clamp(p.x(), 0, width()));
  p.setY(std::clamp(p.y(), 0, height()));
  // Taken before c_ changes: it is needed both to erase the marker and to hold an axis.
  const QPoint oldMarker = markerPosition();
  if (kind_ == kPlane) {
    // Control holds the horizontal value and Shift the vertical one.
    if (modifiers & Qt::ControlModifier) p.setX(oldMarker.x());
    if (modifiers & Qt::ShiftModifier) p.setY(oldMarker.y());
    c_[std::size_t(horizontalIndex())] = double(p.x()) / width();
    c_[std::size_t(verticalIndex())] = 1.0 - double(p.y()) / height();
  } else {
    c_[std::size_t(component_)] = sliderValue(p.y(), sliderTop(), sliderBottom());
  }
  // The cached plane image stays valid, because a move in the plane leaves the component it is cut
  // at unchanged.
  ColorAt(c_[0], c_[1], c_[2], true);
  const bool large = width() > kLargeControl || height() > kLargeControl;
  // A disc is updated whole, except while the button is down in a control over 700 pixels wide or
  // high; the release then updates all of it.
  const bool whole = disc_ && !(large && buttonDown);
  if (!whole) invalidateMarkers(oldMarker);
  afterUserChange(whole);
  // Paints before returning, so the marker keeps up with the pointer instead of waiting for the
  // event loop.
  repaint();
}

void CColorPickerCtrl::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  setFocus(Qt::MouseFocusReason);
  dragging_ = true;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { follow(e->position().toPoint(), e->modifiers(), true); });
}

void CColorPickerCtrl::mouseMoveEvent(QMouseEvent* e) {
  if (!dragging_) return;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { follow(e->position().toPoint(), e->modifiers(), true); });
}

void CColorPickerCtrl::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !dragging_) return QWidget::mouseReleaseEvent(e);
  // Cleared before the callbacks run, so the drag is over even if one of them throws.
  dragging_ = false;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    follow(e->position().toPoint(), e->modifiers(), false);
    // Comes after follow, so the parent finds the final colour.
    if (released) released(this);
  });
}

void CColorPickerCtrl::mouseDoubleClickEvent(QMouseEvent* e) {
  if (kind_ == kPlane && e->button() == Qt::LeftButton) {
    if (doubleClicked) handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [this] { doubleClicked(); });
    return;
  }
  // Qt's default passes a double click on as a press, so on a slider the second click starts a
  // drag like the first.
  QWidget::mouseDoubleClickEvent(e);
}

void CColorPickerCtrl::keyPressEvent(QKeyEvent* e) {
  const int key = e->key();
  const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
  if (!arrow) return QWidget::keyPressEvent(e);
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // A plane steps from its values clamped first; the new values are compared before they
    // are clamped, so a key at the edge keeps the value and still tells the parent.
    const Normalised current = kind_ == kPlane ? clamped(c_) : c_;
    Normalised next = current;
    if (kind_ == kPlane) {
      double& h = next[std::size_t(horizontalIndex())];
      double& v = next[std::size_t(verticalIndex())];
      if (key == Qt::Key_Left) h -= kKeyStep;
      if (key == Qt::Key_Right) h += kKeyStep;
      if (key == Qt::Key_Up) v += kKeyStep;
      if (key == Qt::Key_Down) v -= kKeyStep;
    } else {
      double& s = next[std::size_t(component_)];
      if (key == Qt::Key_Up) s += kKeyStep;
      if (key == Qt::Key_Down) s -= kKeyStep;
    }
    // Reached with equal values by Left and Right on a slider, which has no horizontal step: the
    // key is taken, but the parent is not told.
    if (next == current) return;
    const QPoint oldMarker = markerPosition();
    // From 0.99 a step right gives 1.01, which is stored as 1.0; the next one gives 1.02 and is
    // stored as 1.0 again.
    c_ = clamped(next);
    ColorAt(c_[0], c_[1], c_[2], true);
    const bool large = width() > kLargeControl || height() > kLargeControl;
    // A large disc updates only its markers while keys repeat; keyReleaseEvent then updates it
    // whole.
    const bool whole = kind_ == kPlane && disc_ && !large;
    if (!whole) invalidateMarkers(oldMarker);
    afterUserChange(whole);
  });
}

void CColorPickerCtrl::keyReleaseEvent(QKeyEvent* e) {
  const int key = e->key();
  const bool vertical = key == Qt::Key_Up || key == Qt::Key_Down;
  const bool arrow = vertical || key == Qt::Key_Left || key == Qt::Key_Right;
  // Auto-repeat sends a release between the repeated presses; skipping those leaves the closing
  // update to the real one.
  if (!arrow || e->isAutoRepeat() || (kind_ == kSlider && !vertical)) return QWidget::keyReleaseEvent(e);
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (kind_ == kPlane && disc_)
      update();
    else
      update(markerRect(markerPosition()).adjusted(-1, -1, 1, 1));
    if (moved) moved(this);
    if (changed) changed();
  });
}

void CColorPickerCtrl::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  dropImage();
  repaint();
}

void CColorPickerCtrl::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  update();
}

void CColorPickerCtrl::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  update();
}

}  // namespace veyra::picker
