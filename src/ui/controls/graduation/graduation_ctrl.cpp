// The graduation input's methods and mouse; the ramp and the painting are in
// graduation_paint.cpp. The methods keep no error records: every one answers S_OK but for a
// null out-parameter.
#include "graduation_ctrl.h"

#include <QMouseEvent>
#include <QShowEvent>
#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/controls/frame/control_registry.h"

namespace veyra::controls::graduation {

VEYRA_REGISTER_CONTROL(CGraduationCtrl, CLSID_GraduationCtrl, "Shadewell.GraduationCtrl.1", "Shadewell.GraduationCtrl")

namespace {

// Add 0.5 and cut towards zero, kept inside int.
int roundHalfUp(double v) {
  const double r = std::trunc(v + 0.5);
  // The negated test also catches NaN, which ends at the minimum; casting it or an out-of-range
  // double to int would be undefined.
  if (!(r > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (r > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(r);
}

// The scale's 0.01 and 2.55 are single precision: 50 % of an odd track rounds down, 50 % is
// density 127 and 100 % is 255.
constexpr float kHundredth = 0.01f;
constexpr float kDensityPerPercent = 2.55f;

// A density as a percentage, in integers.
long long percentOfDensity(int density, bool invert) {
  // long long keeps the product in range for every int density. The division cuts, so 127 gives
  // 12700 / 255 = 49.
  return (invert ? 255LL - density : static_cast<long long>(density)) * 100 / 255;
}

}  // namespace

CGraduationCtrl::CGraduationCtrl(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
}

CGraduationCtrl::~CGraduationCtrl() = default;

void CGraduationCtrl::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Only the first show builds the ramp, from the width of that moment; a later resize leaves the
  // track alone until SetInvert builds again.
  if (shown_) return;
  shown_ = true;
  buildRamp();
}

int CGraduationCtrl::percentOf(int position) const {
  if (!built_) return 0;
  const int q = roundHalfUp(position * 100.0 / track_);
  return invert_ ? 100 - q : q;
}

int CGraduationCtrl::densityOf(int position) const {
  if (!built_) return 0;
  const int q = roundHalfUp(position * 100.0 / track_);
  const int d = roundHalfUp(q * static_cast<double>(kDensityPerPercent));
  return invert_ ? 255 - d : d;
}

int CGraduationCtrl::positionOf(long long percent) const {
  // With W = 201, 50 % gives 10050 times a float just under 0.01, so just under 100.5, and the
  // result is 100.
  return roundHalfUp(static_cast<double>(percent) * track_ * static_cast<double>(kHundredth));
}

void CGraduationCtrl::placeBorder(int position) {
  if (!built_) return;
  border_ = position;
  if (border_ > centre_) border_ = centre_;
  if (border_ < 0) border_ = 0;
  // The next drag counts from where the slider now stands, not from where the last one ended.
  borderBase_ = border_;
  update();
}

// The border is not pushed along: with it at 100, a centre asked for at 20 stops at 100. Before
// the ramp is built the request is dropped, not kept.
void CGraduationCtrl::placeCentre(int position) {
  if (!built_) return;
  centre_ = position;
  if (centre_ < border_) centre_ = border_;
  if (centre_ > track_) centre_ = track_;
  centreBase_ = centre_;
  update();
}

HRESULT CGraduationCtrl::SetInvert(int invert) {
  invert_ = invert != 0;
  // Must follow the change of invert_, which the ramp and the getters read. Placed positions stay
  // and only their densities turn: a border at 100 of 200 goes from 127 to 128.
  buildRamp();
  update();
  int d = 0;
  GetBorderDensity(&d);
  borderChanged_.fire(d);
  GetCenterDensity(&d);
  centerChanged_.fire(d);
  return S_OK;
}

HRESULT CGraduationCtrl::SetBorderDensity(int density) {
  placeBorder(positionOf(percentOfDensity(density, invert_)));
  return S_OK;
}

// The value need not come back: 127 on a track of 200 is stored as position 98 and read as 125.
HRESULT CGraduationCtrl::SetCenterDensity(int density) {
  placeCentre(positionOf(percentOfDensity(density, invert_)));
  return S_OK;
}

HRESULT CGraduationCtrl::SetBorderPercent(int percent) {
  // Inverted, 75 becomes 25 and lands at 50 of 200. A percent out of range is not refused but
  // clamped by placeBorder.
  placeBorder(positionOf(invert_ ? 100LL - percent : percent));
  return S_OK;
}

HRESULT CGraduationCtrl::SetCenterPercent(int percent) {
  placeCentre(positionOf(invert_ ? 100LL - percent : percent));
  return S_OK;
}

HRESULT CGraduationCtrl::SetEnabled(int enable) {
  enabled_ = enable != 0;
  // Qt sends a disabled widget no mouse input, while enabled_ makes paintAll leave out the ramp
  // and sliders.
  setEnabled(enabled_);
  update();
  return S_OK;
}

HRESULT CGraduationCtrl::SetSingleSlider(int border, int centre) {
  borderActive_ = border != 0;
  centreActive_ = centre != 0;
  // -1 marks the centre as unplaced, and the next buildRamp puts it at the track's end.
  if (borderActive_) centre_ = -1;
  // A centre-only control: the hidden border waits at 0, where it holds no centre back.
  if (centreActive_) border_ = borderBase_ = 0;
  update();
  return S_OK;
}

HRESULT CGraduationCtrl::GetBorderDensity(int* out) {
  if (!out) return E_POINTER;
  *out = densityOf(border_);
  return S_OK;
}

HRESULT CGraduationCtrl::GetCenterDensity(int* out) {
  if (!out) return E_POINTER;
  *out = densityOf(centre_);
  return S_OK;
}

HRESULT CGraduationCtrl::GetBorderPercent(int* out) {
  if (!out) return E_POINTER;
  *out = percentOf(border_);
  return S_OK;
}

HRESULT CGraduationCtrl::GetCenterPercent(int* out) {
  if (!out) return E_POINTER;
  *out = percentOf(centre_);
  return S_OK;
}

HRESULT CGraduationCtrl::GetEnabled(int* out) {
  if (!out) return E_POINTER;
  *out = enabled_ ? 1 : 0;
  return S_OK;
}

HRESULT CGraduationCtrl::IsSingleSlider(int* border, int* centre) {
  if (!border || !centre) return E_POINTER;
  *border = borderActive_ ? 1 : 0;
  *centre = centreActive_ ? 1 : 0;
  return S_OK;
}

bool CGraduationCtrl::onBorder(int x, int y) const {
  // The bitmap is 11 wide and painted 6 to the right of the position, hence columns 6 to 16, with
  // the red line in the middle at 11.
  return built_ && borderActive_ && x - border_ >= 6 && x - border_ <= 16 && y >= 0 && y <= 14;
}

bool CGraduationCtrl::onCentre(int x, int y) const {
  return built_ && centreActive_ && x - centre_ >= 6 && x - centre_ <= 16 && y >= 35 && y <= 49;
}

void CGraduationCtrl::mouseMoveEvent(QMouseEvent* e) {
  const int x = std::max(0, e->position().toPoint().x()), y = e->position().toPoint().y();
  const bool dragging = draggingBorder_ || draggingCentre_;
  if (!dragging) {
    if (onBorder(x, y) || onCentre(x, y))
      setCursor(Qt::OpenHandCursor);
    else
      unsetCursor();
  }
  if (!(e->buttons() & Qt::LeftButton)) return;
  currentX_ = x;
  if (draggingCentre_ && centreActive_) {
    setCursor(Qt::ClosedHandCursor);
    // Counted from the base fixed at the last release or set call, not from the previous move, so
    // the moves do not add up. A centre at 200 grabbed at x = 211 and moved to 201 shows 191.
    centre_ = centreBase_ + (x - dragStartX_) + 1;
    if (centre_ > track_)
      centre_ = track_;
    else if (centre_ < border_)
      centre_ = border_;
    update();
    // Told on each move of the drag, even when the limit kept the slider where it was.
    centerChanged_.fire(centre_);
  }
  if (draggingBorder_ && borderActive_) {
    setCursor(Qt::ClosedHandCursor);
    border_ = borderBase_ + (x - dragStartX_) + 1;
    if (border_ < 0)
      border_ = 0;
    else if (border_ > centre_)
      border_ = centre_;
    update();
    borderChanged_.fire(border_);
  }
}

void CGraduationCtrl::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  // The words of the message: a point left of or above the control is far right or below.
  const int x = static_cast<quint16>(e->position().toPoint().x());
  const int y = static_cast<quint16>(e->position().toPoint().y());
  // The two zones share no row (0 to 14 and 35 to 49), so at most one slider is grabbed.
  const bool centre = onCentre(x, y);
  if (!centre && !onBorder(x, y)) return;
  setCursor(Qt::ClosedHandCursor);
  dragStartX_ = x;
  // A click without a move counts from where it started, not from the last drag's end.
  currentX_ = x;
  (centre ? draggingCentre_ : draggingBorder_) = true;
}

void CGraduationCtrl::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const int x = static_cast<quint16>(e->position().toPoint().x());
  const int y = static_cast<quint16>(e->position().toPoint().y());
  if (onBorder(x, y) || onCentre(x, y))
    setCursor(Qt::OpenHandCursor);
  else
    unsetCursor();
  if (draggingBorder_ && borderActive_) {
    // The extra 1 of mouseMoveEvent stays out of the base, because the next drag adds it again: a
    // slider shown at 101 has base 100, and its first move without travel shows 101.
    borderBase_ += currentX_ - dragStartX_;
    if (borderBase_ > centreBase_) borderBase_ = centreBase_;
  } else if (draggingCentre_ && centreActive_) {
    centreBase_ += currentX_ - dragStartX_;
    if (centreBase_ < borderBase_) centreBase_ = borderBase_;
  }
  // currentX_ is not limited to the track, so the bases are brought back here; otherwise the next
  // drag would first have to cover the overshoot.
  if (borderBase_ < 0 && borderActive_) borderBase_ = 0;
  if (centreBase_ > track_ && centreActive_) centreBase_ = track_;
  draggingBorder_ = draggingCentre_ = false;
  dragStartX_ = 0;
  update();
}

}  // namespace veyra::controls::graduation
