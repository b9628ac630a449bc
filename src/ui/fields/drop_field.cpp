/*
 * Keeps the kind and amount of a repeat's drop and mirrors them in radio buttons, a spin box and a
 * painted sketch. Setters and user actions change the kept members and then call refresh(), which
 * limits the amount to the current edge and updates the spin box and the sketch. The amount is
 * held in millimetres, while sizes and the program's drop arrive in pixels and are converted with
 * the resolution of the matching direction. Size, resolution and kind should therefore be set
 * before the drop.
 */
#include "drop_field.h"

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

namespace veyra::fields {

// Four repeats of the design as outlines, the second column (side drop) or the second row
// (head drop) shifted by the drop's share of the edge.
class CDropSketch final : public QWidget {
 public:
  explicit CDropSketch(QWidget* parent) : QWidget(parent) { setMinimumSize(120, 120); }
  void set(double width, double height, short kind, double share) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
    kind_ = kind;
    share_ = share;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    // Two tiles across and two and a half down fit inside a margin of 4 pixels, so a side drop of
    // up to half a repeat stays within the widget. For a 100 x 100 design in a 120 x 120 widget
    // the scale is min(112 / 200, 112 / 250) = 0.448.
    const double scale = std::min((width() - 8) / (2 * width_), (height() - 8) / (2.5 * height_));
    const double w = width_ * scale, h = height_ * scale;
    p.setPen(palette().text().color());
    for (int column = 0; column < 2; ++column)
      for (int row = 0; row < 2; ++row) {
        double x = 4 + column * w, y = 4 + row * h;
        if (kind_ == DropKind_Side && column == 1) y += share_ * h;
        if (kind_ == DropKind_Head && row == 1) x += share_ * w;
        const QRectF tile(x, y, w, h);
        p.drawRect(tile);
        // The filled corner block makes the shift of a tile visible.
        p.fillRect(QRectF(x + 2, y + 2, w / 4, h / 4), palette().highlight());
      }
  }

 private:
  double width_ = 1, height_ = 1, share_ = 0;
  short kind_ = DropKind_None;
};

CDropField::CDropField(QWidget* parent)
    : QWidget(parent), kinds_(new QButtonGroup(this)), drop_(new QDoubleSpinBox(this)), sketch_(new CDropSketch(this)) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  const char* names[] = {"&No drop", "&Side drop", "&Head drop"};
  // The kind serves as name index, button id and grid row at once, so the kinds must run on from 0
  // without gaps; row 3 holds the amount.
  for (int kind = DropKind_None; kind <= DropKind_Head; ++kind) {
    auto* button = new QRadioButton(tr(names[kind]), this);
    kinds_->addButton(button, kind);
    grid->addWidget(button, kind, 0, 1, 2);
  }
  kinds_->button(DropKind_None)->setChecked(true);
  auto* label = new QLabel(tr("&Drop:"), this);
  label->setBuddy(drop_);
  grid->addWidget(label, 3, 0);
  grid->addWidget(drop_, 3, 1);
  grid->addWidget(sketch_, 0, 2, 4, 1);
  drop_->setDecimals(3);
  drop_->setSuffix(QStringLiteral(" mm"));
  drop_->setKeyboardTracking(false);
  connect(kinds_, &QButtonGroup::idClicked, this, [this](int kind) { userKind(kind); });
  connect(drop_, &QDoubleSpinBox::valueChanged, this, [this](double mm) { userDrop(mm); });
  refresh();
}

void CDropField::SetResX(double pixelsPerMm) {
  resX_ = pixelsPerMm > 0 ? pixelsPerMm : 1.0;
  refresh();
}

void CDropField::SetResY(double pixelsPerMm) {
  resY_ = pixelsPerMm > 0 ? pixelsPerMm : 1.0;
  refresh();
}

long CDropField::SetWidthPixel(long width) {
  width_ = std::max(width, 0L);
  refresh();
  return width_;
}

long CDropField::SetHeightPixel(long height) {
  height_ = std::max(height, 0L);
  refresh();
  return height_;
}

void CDropField::SetDropKind(short kind) {
  // An unknown kind becomes none, so the button looked up below exists.
  kind_ = kind == DropKind_Side || kind == DropKind_Head ? kind : short(DropKind_None);
  const QSignalBlocker quiet(kinds_);
  kinds_->button(kind_)->setChecked(true);
  refresh();
}

void CDropField::SetDropPixel(long drop) {
  // Converts with the current kind and resolution: 250 pixels at 10 per millimetre are 25 mm. A
  // later change of resolution does not convert again, it only limits the amount to the new edge.
  dropMm_ = kind_ == DropKind_None ? 0.0 : double(drop) / alongRes();
  refresh();
}

// A head drop shifts along the width and so uses the horizontal resolution; a side drop uses the
// vertical one.
double CDropField::alongRes() const { return kind_ == DropKind_Head ? resX_ : resY_; }

double CDropField::edgeMm() const {
  if (kind_ == DropKind_None) return 0.0;
  return double(kind_ == DropKind_Head ? width_ : height_) / alongRes();
}

// The editor, its range and the sketch follow the kept values without telling anyone.
void CDropField::refresh() {
  const double edge = edgeMm();
  // With no kind or a size of 0 the edge is 0 and the amount is lost; a larger edge later does not
  // bring it back.
  dropMm_ = std::clamp(dropMm_, 0.0, edge);
  {
    // Narrowing the range can change the editor's value. Unblocked, that would run userDrop() and
    // report a user's change that never happened.
    const QSignalBlocker quiet(drop_);
    drop_->setRange(0.0, edge);
    drop_->setValue(dropMm_);
  }
  drop_->setEnabled(kind_ != DropKind_None);
  // The sketch gets millimetres, so that unequal resolutions still show true proportions, and the
  // drop as a share from 0 to 1. The test avoids dividing by an edge of 0.
  sketch_->set(width_ / resX_, height_ / resY_, kind_, edge > 0 ? dropMm_ / edge : 0.0);
}

void CDropField::userKind(int kind) {
  // A click on the button already chosen is signalled too, but changes nothing.
  if (kind == kind_) return;
  kind_ = static_cast<short>(kind);
  refresh();
  emit dropChanged();
}

void CDropField::userDrop(double mm) {
  dropMm_ = mm;
  refresh();
  // Emitted after refresh(), so a listener that calls GetDropmm() reads the limited amount.
  emit dropChanged();
}

}  // namespace veyra::fields
