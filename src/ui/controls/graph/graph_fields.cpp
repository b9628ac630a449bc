// The graph editor's value fields under the x axis and its five buttons, with the preset
// dialog they open.
#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "graph_area.h"
#include "preset_dialog.h"
#include "ui/widgets/veyra_button.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::controls::graph {

namespace {

// The x positions of a button, with value fields under the graph and without them. The entries of
// the table below are in slot order, so entry k describes buttons_[k].
struct ButtonSpec {
  GraphButton id;
  int offsetAdvanced, offsetPlain;
};
constexpr std::array<ButtonSpec, 5> kButtons{{{MirrorButton, 20, 10},
                                              {FlipButton, 45, 35},
                                              {SmoothButton, 70, 50},
                                              {PresetButton, 95, 70},
                                              {SplineButton, 120, 90}}};
// Typed values are checked by the commit, not clamped by the field: a value beyond the
// maximum is dropped and the stored one shown again.
constexpr double kFieldBound = 99999;

// The 16 × 16 pictures of the buttons, black when enabled, grey when not.
QIcon buttonIcon(GraphButton id, bool enabled) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter g(&pm);
  g.setRenderHint(QPainter::Antialiasing, false);
  g.setPen(QPen(enabled ? Qt::black : Qt::gray, 1));
  switch (id) {
    case MirrorButton:
      g.drawLine(2, 8, 13, 8);
      g.drawLine(2, 8, 5, 5), g.drawLine(2, 8, 5, 11), g.drawLine(13, 8, 10, 5), g.drawLine(13, 8, 10, 11);
      break;
    case FlipButton:
      g.drawLine(8, 2, 8, 13);
      g.drawLine(8, 2, 5, 5), g.drawLine(8, 2, 11, 5), g.drawLine(8, 13, 5, 10), g.drawLine(8, 13, 11, 10);
      break;
    case SmoothButton: {
      QPainterPath s(QPointF(3, 13));
      s.cubicTo(QPointF(16, 13), QPointF(0, 2), QPointF(13, 2));
      g.drawPath(s);
      break;
    }
    case PresetButton:
      g.drawRect(1, 5, 13, 9);
      g.drawLine(1, 5, 4, 3), g.drawLine(4, 3, 7, 3), g.drawLine(7, 3, 8, 5);
      g.drawRect(5, 7, 5, 5);
      break;
    case SplineButton: {
      QPainterPath w(QPointF(1, 8));
      w.cubicTo(QPointF(4, 1), QPointF(6, 1), QPointF(8, 8));
      w.cubicTo(QPointF(10, 15), QPointF(12, 15), QPointF(15, 8));
      g.drawPath(w);
      break;
    }
  }
  return QIcon(pm);
}

// Valid for the five ids of GraphButton, which run from 120 to 124 and give slots 0 to 4.
std::size_t slotOf(GraphButton id) { return std::size_t(id - MirrorButton); }

}  // namespace

widgets::CVeyraEdit* CGraphArea::field(int i) const { return fields_[std::size_t(i)].data(); }

widgets::CVeyraButton* CGraphArea::button(GraphButton id) const { return buttons_[slotOf(id)].data(); }

bool CGraphArea::anyButtonShown() const { return p_.showInvert || p_.showFlip || p_.showSmooth || p_.showPreset; }

int CGraphArea::fieldIndex(int i) const {
  const int N = curve_.size(), V = vLines_;
  if (N == 1) return 0;
  // Spreads the fields evenly over the indexes, rounded to the nearest: with 256 values and 11
  // lines, field 1 stands for int(25.5 + 0.5) = 26 and field 10 for 255. Fields beyond the last
  // line end at the last index.
  return std::clamp(int(i * double(N - 1) / (V - 1) + 0.5), 0, N - 1);
}

double CGraphArea::displayValue(int y) const {
  const double fY = graphs_[0].factorY, M = curve_.maximum();
  // With factor 1, value 51 of 255 shows as 20.0. A factor above 1 can't push the display past
  // 100, or past the maximum in the plain branch.
  if (percentMode()) return std::clamp(100.0 * fY * y / M, 0.0, 100.0);
  return std::clamp(y * fY, 0.0, M);
}

void CGraphArea::createChildren() {
  if (p_.advanced)
    for (int i = 0; i < kFields; ++i) {
      auto* f = new widgets::CVeyraEdit(this);
      f->setObjectName(QStringLiteral("field%1").arg(104 + i));
      f->setAlignment(Qt::AlignCenter);
      f->setFrame(false);
      f->hide();
      if (parentWidget()) f->setFont(parentWidget()->font());
      f->SetEditMode(EditMode_Numeric);
      f->UseForDouble(true, 1);
      f->SetMinRangeDb(0);
      f->SetMaxRangeDb(kFieldBound);
      // Applies a read-only state that was set before the fields existed.
      f->setReadOnly(fieldsReadOnly_);
      f->setEnterHandler(
          [this, i](const QString&) { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { commitField(i); }); });
      // Commits before moving on. The change of focus then runs commitField for this field again
      // through its focus handler, where an unchanged value ends early. Under the last line there
      // is no next field to go to.
      f->setTabHandler([this, i](const QString&) {
        handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { commitField(i); });
        if (i + 1 < vLines_ && fields_[std::size_t(i + 1)]) {
          fields_[std::size_t(i + 1)]->setFocus(Qt::TabFocusReason);
          fields_[std::size_t(i + 1)]->selectAll();
        }
        return true;
      });
      f->setFocusLostHandler([this, i] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { commitField(i); }); });
      fields_[std::size_t(i)] = f;
    }
  // One shown button is enough to create all five; placeButtons then decides which are visible.
  if (anyButtonShown())
    for (const ButtonSpec& s : kButtons) {
      auto* b = new widgets::CVeyraButton(this);
      b->setObjectName(QStringLiteral("button%1").arg(int(s.id)));
      b->SetControlId(s.id);
      // A checkable button flips its own state on a click, so buttonClicked has to put back the
      // state that really applies.
      b->setCheckable(true);
      b->setFocusPolicy(Qt::TabFocus);
      b->setIconSize(QSize(16, 16));
      b->resize(20, 20);
      b->move(s.offsetAdvanced, height() - 20);
      const GraphButton id = s.id;
      QObject::connect(b, &QPushButton::clicked, this,
                       [this, id] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { buttonClicked(id); }); });
      buttons_[slotOf(s.id)] = b;
    }
  // Has to come before layoutFields, which places the fields from layout_.
  computeCurrentLayout();
  if (p_.advanced && !p_.fieldsHidden) layoutFields();
  updateFieldValues();
  updateButtons();
  placeButtons();
}

void CGraphArea::layoutFields() {
  const GraphLayout& l = layout_;
  const int V = vLines_, M = curve_.maximum();
  // Half the field width in pixels by number of digits. Example: graph width 300 and 11 lines give
  // a spacing of 30; for maximum 5000 and a text width of 40 this starts at 18, the next step
  // limits it to 30 / 2 - 1 = 14, and the field becomes 28 wide.
  const int described = M < 1000 || p_.unitsInPercent ? 14 : M < 10000 ? 18 : 21;
  // Wide enough for the largest value in a wider font, short of the next field.
  const int spacing = int(double(l.W) / (V - 1));
  // Never wider than the space between two lines: neighbouring fields would overlap.
  const int a =
      std::min(std::max(described, std::min(fieldTextWidth_ / 2 + 3, spacing / 2 - 2)), std::max(spacing / 2 - 1, 6));
  // Values too wide for their field with a decimal are shown whole, in a smaller font where
  // even that would not fit, rather than cut off.
  const QFont base = parentWidget() ? parentWidget()->font() : font();
  // A text width of 40 does not fit into a field of 28, so the decimal is dropped.
  const int decimals = fieldTextWidth_ <= 2 * a ? 1 : 0;
  const bool reformat = decimals != fieldDecimals_;
  fieldDecimals_ = decimals;
  QFont fieldFont = base;
  const int whole = QFontMetrics(base).horizontalAdvance(QString::number(percentMode() ? 100 : curve_.maximum()));
  // Leaves 4 pixels of the width free. With a = 14 there are 24 for the text; a number 32 wide
  // scales the font by 0.75, so 12 pixels become 9.
  if (decimals == 0 && whole > 2 * a - 4) {
    const double scale = double(2 * a - 4) / whole;
    if (base.pixelSize() > 0)
      fieldFont.setPixelSize(std::max(7, int(base.pixelSize() * scale)));
    else if (base.pointSizeF() > 0)
      fieldFont.setPointSizeF(std::max(5.5, base.pointSizeF() * scale));
  }
  for (int i = 0; i < kFields; ++i) {
    widgets::CVeyraEdit* f = fields_[std::size_t(i)];
    if (!f) continue;
    if (reformat) f->UseForDouble(true, decimals);
    if (f->font() != fieldFont) f->setFont(fieldFont);
    if (i >= V) {
      f->hide();
      continue;
    }
    // Centres the field under its line: width 300, 11 lines and i = 3 give L + 90, so with a = 14
    // the field begins at L + 76.
    const int x = l.L + int(i * double(l.W) / (V - 1));
    f->setGeometry(x - a, l.B + 15, 2 * a, textHeight_);
    f->show();
  }
  // Filling overwrites what stands in the fields, so a layout with the same lines and the same
  // format leaves them as they are.
  if (V != filledFor_ || reformat) {
    updateFieldValues();
    filledFor_ = V;
  }
}

void CGraphArea::showFields() {
  // Hidden first, because the early return below must leave no field on screen; layoutFields shows
  // again those that have a line.
  for (auto& f : fields_)
    if (f) f->hide();
  if (!created_ || !p_.advanced || p_.fieldsHidden) return;
  computeCurrentLayout();
  layoutFields();
}

void CGraphArea::placeButtons() {
  // In the order of kButtons. The spline button has no shown flag of its own here and appears
  // together with any of the other four.
  const bool shown[5] = {bool(p_.showInvert), bool(p_.showFlip), bool(p_.showSmooth), bool(p_.showPreset),
                         anyButtonShown()};
  for (std::size_t k = 0; k < kButtons.size(); ++k) {
    widgets::CVeyraButton* b = buttons_[k];
    if (!b) continue;
    b->setVisible(shown[k]);
    b->move(p_.advanced ? kButtons[k].offsetAdvanced : kButtons[k].offsetPlain, height() - 20);
  }
}

void CGraphArea::updateFieldValues() {
  // There may be more lines than fields, or fewer; only fields with a line are filled.
  for (int i = 0; i < std::min(vLines_, kFields); ++i) {
    widgets::CVeyraEdit* f = fields_[std::size_t(i)];
    if (!f) continue;
    const double shown = displayValue(curve_.values()[std::size_t(fieldIndex(i))]);
    f->SetValueDb(shown);
    shown_[std::size_t(i)] = shown;
  }
  fieldsValid_ = true;
}

void CGraphArea::commitField(int i) {
  // In spline mode the points determine the curve, so a typed value would be lost at the next
  // recalculation.
  if (!fieldsValid_ || !p_.enableControl || spline_.mode || i >= vLines_ || !fields_[std::size_t(i)]) return;
  widgets::CVeyraEdit* f = fields_[std::size_t(i)];
  edited_ = true;
  const double t = f->GetValueDb();
  // A field with one decimal shows 3.14 as 3.1. That difference of 0.04 is rounding and not
  // typing, and must not change the curve.
  if (std::abs(t - shown_[std::size_t(i)]) < 0.1) return;
  const double fY = graphs_[0].factorY;
  constexpr float kPercent = 0.01f;
  // Back from the displayed number to a stored one: with factor 1 and maximum 255, 20 percent
  // gives about 51.5, cut to 51. In plain mode the fraction is cut without rounding, so 7.9
  // becomes 7.
  const double value = percentMode() ? t / fY * curve_.maximum() * double(kPercent) + 0.5 : t / fY;
  // A non-finite or huge value (a factor 0, 1e300 typed) is dropped like one above the maximum.
  if (std::isfinite(value) && value > -1.0 && value < 65536.0) curve_.setValue(fieldIndex(i), int(value));
  if (curve_.presetCleared()) presetName_.clear();
  // Read back from the curve, so a value that was not accepted is replaced by the stored one in
  // the field.
  const double shown = displayValue(curve_.values()[std::size_t(fieldIndex(i))]);
  f->SetValueDb(shown);
  shown_[std::size_t(i)] = shown;
  // Redraws the stretches to both neighbouring fields as interpolated lines, which replaces any
  // finer shape between them. For the last line the right neighbour is clamped to the last index,
  // so nothing lies beyond it.
  if (i > 0) curve_.interpolate(fieldIndex(i - 1), fieldIndex(i));
  if (i < kFields - 1) curve_.interpolate(fieldIndex(i), fieldIndex(i + 1));
  fieldsValid_ = true;
  redraw(__LINE__);
  fireValueChanged();
  curve_.told();
}

void CGraphArea::setFieldsReadOnly(bool readOnly) {
  // Remembered as well as applied, for fields that are created later.
  fieldsReadOnly_ = readOnly;
  for (auto& f : fields_)
    if (f) f->setReadOnly(readOnly);
}

void CGraphArea::restoreFieldInput() { setFieldsReadOnly(!p_.inputX); }

void CGraphArea::updateButtons() {
  if (p_.advanced)
    for (int i = 0; i < std::min(vLines_, kFields); ++i)
      if (fields_[std::size_t(i)]) fields_[std::size_t(i)]->setEnabled(p_.enableControl);
  const bool small = curve_.size() < 2;
  long* flags[5] = {&p_.enableInvert, &p_.enableFlip, &p_.enableSmooth, &p_.enablePreset, &p_.enableSpline};
  for (std::size_t k = 0; k < kButtons.size(); ++k) {
    widgets::CVeyraButton* b = buttons_[k];
    if (!b) continue;
    const bool preset = kButtons[k].id == PresetButton;
    // Clears the stored flag itself, and nothing in here sets it again when the control is enabled
    // later. The preset button does not depend on p_.enableControl, so presets can be opened while
    // the control is disabled.
    if (!*flags[k] || small || (!preset && !p_.enableControl)) *flags[k] = 0;
    // The widget is not disabled, its picture merely turns grey. Clicks still arrive, which is why
    // buttonClicked tests the flags.
    b->setIcon(buttonIcon(kButtons[k].id, *flags[k] != 0));
    if (kButtons[k].id == SplineButton) b->setChecked(spline_.buttonChecked);
  }
}

void CGraphArea::buttonClicked(GraphButton id) {
  widgets::CVeyraButton* b = button(id);
  const bool allowed = p_.enableControl != 0;
  switch (id) {
    case MirrorButton:
      b->setChecked(false);
      if (!allowed || !p_.enableInvert) return;
      spline_.mirrored = !spline_.mirrored;
      mirrorCurve();
      updateFieldValues();
      redraw(__LINE__);
      fireValueChanged();
      curve_.told();
      return;
    case FlipButton:
      b->setChecked(false);
      if (!allowed || !p_.enableFlip) return;
      flipCurve();
      curve_.told();
      return;
    case SmoothButton:
      b->setChecked(false);
      if (!allowed || !p_.enableSmooth) return;
      // smoothCurve changes the values alone, so the fields, the repaint and the event follow
      // here.
      smoothCurve();
      updateFieldValues();
      redraw(__LINE__);
      fireValueChanged();
      curve_.told();
      return;
    case PresetButton:
      if (!p_.enablePreset) {
        b->setChecked(false);
        return;
      }
      openPresets();
      return;
    case SplineButton:
      // Moves the focus from the button to the graph, where keyPressEvent handles Delete for the
      // selected point.
      setFocus(Qt::OtherFocusReason);
      if (allowed && p_.enableSpline) toggleSplineMode();
      b->setChecked(spline_.buttonChecked);
      return;
  }
}

void CGraphArea::openPresets() {
  // The dialog starts from a plain curve, so spline mode is left first.
  if (spline_.mode) {
    toggleSplineMode();
    button(PresetButton)->setChecked(false);
    if (button(SplineButton)) button(SplineButton)->setChecked(false);
  }
  CGraphPresetDlg dialog(this, this, p_.graphType, p_.enableControl != 0);
  if (dialog.exec() == QDialog::Accepted) setPresetName(dialog.resultName());
  restoreFieldInput();
  // Looked up again, as the dialog ran its own event loop and the button may be gone by now.
  if (button(PresetButton)) button(PresetButton)->setChecked(false);
}

}  // namespace veyra::controls::graph
