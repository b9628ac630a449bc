/*
 * Keeps the preview zoom as a percentage and offers it through command buttons and an editable
 * combo box. Text picked in the combo goes through leadingNumber() and then the snap or lower
 * limit of the current mode; SetZoom() stores the result and writes it back into the combo.
 * Zooming in or out and picking an entry then emit zoomChanged(), while SetZoom() itself is
 * silent. Return is passed on as comboConfirmed() without reading the text, so its receiver has to
 * call ReadCombo() to take over a typed value.
 */
#include "zoom_tool_bar.h"

#include <QAbstractItemView>
#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

#include "marrowin_texts.h"

namespace veyra::print {

namespace {

constexpr const char* kOwnTip = "veyraOwnTip";  // the tip a command was made with

constexpr double kFreeMinimum = 2.5;
constexpr double kFreeMaximum = 200.0;

// A leading number of the text less every "%"; 0 when there is none.
double leadingNumber(QString text) {
  text.remove(u'%');
  text = text.trimmed();
  qsizetype end = 0;
  bool point = false;
  // Stops at a second point or at any other character: "12.5.3" gives 12.5 and "33,3 %" gives 33,
  // while "abc" and "-5" leave nothing to convert and give 0.
  while (end < text.size() && (text[end].isDigit() || (!point && text[end] == u'.'))) {
    if (text[end] == u'.') point = true;
    ++end;
  }
  bool ok = false;
  const double v = text.left(end).toDouble(&ok);
  return ok ? v : 0.0;
}

}  // namespace

CZoomCombo::CZoomCombo(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
}

void CZoomCombo::keyReleaseEvent(QKeyEvent* e) {
  QComboBox::keyReleaseEvent(e);
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) emit returnReleased();
}

CZoomToolBar::CZoomToolBar(QWidget* parent) : QToolBar(parent), combo_(new CZoomCombo(this)) {
  setObjectName(QStringLiteral("1035"));
  setMovable(false);
  addCommand(32771, DialogText(kDlgStandardPreview));
  addCommand(32775, DialogText(kDlgColouringPreview));
  addCommand(32776, DialogText(kDlgSettingsArea));
  addSeparator();
  addCommand(32774, DialogText(kDlgZoomOut));
  combo_->setObjectName(QStringLiteral("32778"));
  combo_->setFixedWidth(80);
  combo_->view()->setMinimumHeight(0);
  combo_->setMaxVisibleItems(10);
  combo_->setFont(font());
  addWidget(combo_);
  addCommand(32772, DialogText(kDlgZoomIn));
  addSeparator();
  addCommand(4036, DialogText(kDlgStart));
  addCommand(32779, DialogText(kDlgFetchColouring));
  addCommand(32780, DialogText(kDlgFetchTexts));
  addCommand(32782, DialogText(kDlgFetchTextureMap));
  // The colouring toggle is always shown greyed and unchecked.
  action(32775)->setEnabled(false);
  connect(action(32772), &QAction::triggered, this, &CZoomToolBar::ZoomIn);
  connect(action(32774), &QAction::triggered, this, &CZoomToolBar::ZoomOut);
  connect(combo_, &QComboBox::activated, this, [this] {
    ReadCombo();
    emit zoomChanged(int(zoom_));
  });
  connect(combo_, &CZoomCombo::returnReleased, this, &CZoomToolBar::comboConfirmed);
  UseFreeList();
}

void CZoomToolBar::addCommand(int id, const QString& text) {
  // The text before the line break is the name, the rest the tip (cut at 80).
  const qsizetype br = text.indexOf(u'\n');
  QAction* a = addAction(br < 0 ? text : text.left(br));
  a->setObjectName(QString::number(id));
  a->setToolTip((br < 0 ? text : text.mid(br + 1)).left(80));
  a->setProperty(kOwnTip, a->toolTip());
  a->setData(id);
}

QString CZoomToolBar::tipOf(int id) const {
  const QAction* a = action(id);
  return a ? a->property(kOwnTip).toString() : QString();
}

QAction* CZoomToolBar::action(int id) const {
  // Separators and the combo's own action carry no data and read as 0, so 0 cannot serve as a
  // command id.
  for (QAction* a : actions())
    if (a->data().toInt() == id) return a;
  return nullptr;
}

QString CZoomToolBar::ZoomText(double percent) {
  if (percent != std::floor(percent)) return QString::asprintf("%.1f%%", percent);
  return QString::asprintf("%d%%", int(percent));
}

// Hides QWidget::show(): inside this class show() refreshes the combo's text and does not make the
// bar visible.
void CZoomToolBar::show() { combo_->setEditText(ZoomText(zoom_)); }

void CZoomToolBar::SetZoom(double percent) {
  zoom_ = percent;
  show();
}

double CZoomToolBar::SnapToFixed(double percent) {
  if (percent >= kFixed.back()) return kFixed.back();
  if (percent <= kFixed.front()) return kFixed.front();
  for (std::size_t i = 1; i < kFixed.size(); ++i) {
    if (percent > kFixed[i]) continue;
    // The strict comparison sends ties upward: 150 is 50 away from both 100 and 200 and becomes
    // 200; 40 is nearer to 33.3 than to 50 and becomes 33.3.
    return percent - kFixed[i - 1] < kFixed[i] - percent ? kFixed[i - 1] : kFixed[i];
  }
  return kFixed.back();
}

double CZoomToolBar::LimitFree(double percent) { return std::max(percent, kFreeMinimum); }

void CZoomToolBar::UseFixedList() {
  fixed_ = true;
  combo_->clear();
  for (const double v : kFixed) combo_->addItem(ZoomText(v));
  const double snapped = SnapToFixed(zoom_);
  if (snapped != zoom_) emit zoomChanged(int(snapped));
  SetZoom(snapped);
}

void CZoomToolBar::UseFreeList() {
  fixed_ = false;
  combo_->clear();
  for (const double v : kFree) combo_->addItem(ZoomText(v));
  // Refilling the combo changes its edit text, so the current zoom is written again; it need not
  // be an entry of the list.
  show();
}

void CZoomToolBar::ReadCombo() {
  const double typed = leadingNumber(combo_->currentText());
  SetZoom(fixed_ ? SnapToFixed(typed) : LimitFree(typed));
}

void CZoomToolBar::ZoomIn() {
  if (fixed_) {
    // SnapToFixed() returns an element of kFixed itself, so the exact comparison of doubles finds
    // it. At 200 the zoom stays, yet zoomChanged() is still emitted.
    const auto* at = std::find(kFixed.begin(), kFixed.end(), SnapToFixed(zoom_));
    if (at + 1 < kFixed.end()) SetZoom(*(at + 1));
  } else {
    SetZoom(zoom_ < 5 ? 5.0 : std::min(zoom_ + 5, kFreeMaximum));
  }
  emit zoomChanged(int(zoom_));
}

void CZoomToolBar::ZoomOut() {
  if (fixed_) {
    const auto* at = std::find(kFixed.begin(), kFixed.end(), SnapToFixed(zoom_));
    if (at != kFixed.begin()) SetZoom(*(at - 1));
  } else {
    // Steps are 5 above 5 and 2.5 from there down: 10 goes to 5, then to 2.5, where it stays; 6
    // would land on 1 and is raised to 2.5.
    SetZoom(zoom_ <= 5 ? std::max(zoom_ - 2.5, kFreeMinimum) : std::max(zoom_ - 5, kFreeMinimum));
  }
  emit zoomChanged(int(zoom_));
}

}  // namespace veyra::print
