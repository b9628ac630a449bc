// The numeric page's controls and their handlers: the nine value edits with their radios and
// spin buttons, the plane and the slider, the gamut check boxes with their legend lines and
// the tolerance, and the recent-colours menu.
#include <QButtonGroup>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QRadioButton>
#include <QResizeEvent>
#include <QToolButton>
#include <algorithm>

#include "color_dialog.h"
#include "color_dlg_page2.h"
#include "color_picker_ctrl.h"
#include "framework/handler_catch.h"
#include "ui/widgets/numeric_spin_ctrl.h"
#include "ui/widgets/veyra_color_menu.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::picker {

using widgets::CNumericSpinCtrl;
using widgets::CVeyraEdit;

namespace {

// Builds the numeric page and turns the user's actions into conversions. Each value has one index
// from 0 to 8, shared by its radio, edit and spin buttons: index / 3 is the group, index % 3 the
// place in it. Enter, Tab, loss of focus and the spin buttons lead to convertFrom, while the plane
// and the slider report through callbacks. typed_ carries an edit's raw text to the conversion,
// and initialised_ and busy_ hold back conversions from focus loss and spinning during set-up or a
// running conversion.
constexpr int kNumericPage = 21072;
constexpr const char* kValueNames[9] = {"L", "a", "b", "R", "G", "B", "L", "C", "h"};
// These ranges must agree with the limits in computeFrom, or the page would compute values that
// its own edits do not accept.
constexpr double kMins[9] = {0, -128, -128, 0, 0, 0, 0, 0, 0};
constexpr double kMaxs[9] = {100, 127, 127, 255, 255, 255, 100, 127, 360};

// The line beside a gamut check box, in the pen of that outline in the plane.
class LegendLine : public QWidget {
 public:
  LegendLine(Qt::PenStyle style, QWidget* parent) : QWidget(parent), style_(style) { setFixedSize(44, 16); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QPen pen(Qt::black, 0, style_);
    pen.setCosmetic(true);
    p.setPen(pen);
    p.drawLine(2, height() / 2, 42, height() / 2);
  }

 private:
  Qt::PenStyle style_;
};

void standardValidationMessage(QWidget* parent, int min, int max) {
  QMessageBox::warning(parent, QString(),
                       QStringLiteral("Please enter an integer between %1 and %2.").arg(min).arg(max));
}

}  // namespace

void (*CColorDlgPage2::validationMessage)(QWidget*, int, int) = standardValidationMessage;

CColorDlgPage2::CColorDlgPage2(CVeyraColorDialog* dialog, QWidget* parent)
    : CResizingDialog(kNumericPage, parent), dialog_(dialog) {
  // A dialog would otherwise open as a window of its own; with this flag it is an ordinary child
  // inside its parent.
  setWindowFlags(Qt::Widget);
  setSizeGripEnabled(false);
  build();
  // Runs after build because it fills the controls made there.
  handlerGuard("ColorDlgPage2", __LINE__, [this] { initialise(); });
}

QWidget* CColorDlgPage2::valueRows() {
  auto* rows = new QWidget(this);
  auto* grid = new QGridLayout(rows);
  grid->setContentsMargins(0, 0, 0, 0);
  auto* radios = new QButtonGroup(rows);
  const char* groups[3] = {"Lab", "RGB", "LCh"};
  // The three groups side by side, each a heading over its three values.
  for (int i = 0; i < 9; ++i) {
    // Value 4 (G) has row 1 and column 3: its radio goes to grid row 2, below the heading, with
    // the edit in column 4 and the spin buttons in column 5.
    const int row = i % 3, column = (i / 3) * 3;
    if (i % 3 == 0) grid->addWidget(new QLabel(QString::fromLatin1(groups[i / 3]), rows), 0, column, 1, 3);
    auto* radio = new QRadioButton(QString::fromLatin1(kValueNames[i]), rows);
    radio->setObjectName(QString::number(kFirstRadio + i));
    radios->addButton(radio, i);
    auto* edit = new CVeyraEdit(rows);
    edit->setObjectName(QString::number(kFirstValueEdit + i));
    edit->setFixedWidth(56);
    edit->installEventFilter(this);
    auto* spin = new CNumericSpinCtrl(rows);
    spin->setObjectName(QString::number(kFirstSpin + i));
    spin->setFixedSize(16, 22);
    radios_[std::size_t(i)] = radio;
    edits_[std::size_t(i)] = edit;
    spins_[std::size_t(i)] = spin;
    grid->addWidget(radio, row + 1, column);
    grid->addWidget(edit, row + 1, column + 1);
    grid->addWidget(spin, row + 1, column + 2);
    // The clicked signal comes from the user and not from setChecked, so initialise has to call
    // chooseModel itself after it has set a radio.
    connect(radio, &QRadioButton::clicked, this,
            [this, i] { handlerGuard("ColorDlgPage2", __LINE__, [this, i] { chooseModel(i); }); });
    connect(spin->upButton(), &QToolButton::clicked, this, [this, i] { onSpin(i, 1); });
    connect(spin->downButton(), &QToolButton::clicked, this, [this, i] { onSpin(i, -1); });
    edit->setEnterHandler([this, i](const QString& typed) { onConfirmed(i, typed); });
    // If the focus then moves on, onFocusLost runs for the same value; the group is unchanged by
    // that time and is not converted twice.
    edit->setTabHandler([this, i](const QString& typed) {
      onConfirmed(i, typed);
      return false;
    });
    edit->setFocusLostHandler([this, i] { onFocusLost(i); });
  }
  return rows;
}

QWidget* CColorDlgPage2::gamutRows() {
  auto* rows = new QWidget(this);
  auto* grid = new QGridLayout(rows);
  grid->setContentsMargins(0, 0, 0, 0);
  // The order must be that of the Box enumeration, since the index is cast to Box in the handler
  // and also selects the entry in checks_.
  const int ids[4] = {kPrinterBoxId, kMonitorBoxId, kProfileBoxId, kClipBoxId};
  const char* texts[4] = {"Printer gamut", "Monitor gamut", "Profile gamut", "Clip to gamut"};
  const Qt::PenStyle pens[3] = {Qt::DotLine, Qt::DashDotLine, Qt::DashLine};
  for (int b = 0; b < 4; ++b) {
    auto* box = new QCheckBox(tr(texts[b]), rows);
    box->setObjectName(QString::number(ids[b]));
    boxes_[std::size_t(b)] = box;
    const int row = b / 2, column = (b % 2) * 2;
    grid->addWidget(box, row, column);
    // Clipping has no outline of its own, so the fourth box gets no legend line.
    if (b < 3) grid->addWidget(new LegendLine(pens[b], rows), row, column + 1);
    connect(box, &QCheckBox::clicked, this,
            [this, b] { handlerGuard("ColorDlgPage2", __LINE__, [this, b] { onBoxClicked(Box(b)); }); });
  }
  toleranceLabel_ = new QLabel(tr("Delta E"), rows);
  toleranceLabel_->setObjectName(QString::number(kToleranceLabelId));
  tolerance_ = new CVeyraEdit(rows);
  tolerance_->setObjectName(QString::number(kToleranceId));
  tolerance_->setFixedWidth(56);
  // The index -1 tells onConfirmed that the tolerance was entered and not one of the nine values.
  tolerance_->setEnterHandler([this](const QString&) { onConfirmed(-1, {}); });
  tolerance_->setTabHandler([this](const QString&) {
    onConfirmed(-1, {});
    return false;
  });
  grid->addWidget(toleranceLabel_, 2, 0);
  grid->addWidget(tolerance_, 2, 1);
  grid->setColumnStretch(4, 1);
  return rows;
}

namespace {

// Holds the plane as the largest square it has room for: a and b share one scale, so the a*b*
// disc stays round however the page is stretched.
class SquareHolder : public QWidget {
 public:
  SquareHolder(QWidget* child, QWidget* parent) : QWidget(parent), child_(child) {
    child_->setParent(this);
    // Read once, here, so the child's minimum size must be set before the holder is made, as build
    // does.
    setMinimumSize(child_->minimumSize());
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    // A holder 200 wide and 300 high gives a side of 200 and a top margin of 50; spare width stays
    // free on the right.
    const int side = std::min(width(), height());
    child_->setGeometry(0, (height() - side) / 2, side, side);
  }

 private:
  QWidget* child_;
};

}  // namespace

void CColorDlgPage2::build() {
  auto* layout = new QGridLayout(this);
  plane_ = new CColorPickerCtrl(this);
  plane_->setObjectName(QString::number(kPlaneId));
  plane_->setMinimumSize(176, 176);
  auto* planeHolder = new SquareHolder(plane_, this);
  slider_ = new CColorPickerCtrl(this);
  slider_->setObjectName(QString::number(kSliderId));
  slider_->setFixedWidth(32);
  slider_->setMinimumHeight(176);
  layout->addWidget(planeHolder, 0, 0, 2, 1);
  layout->addWidget(slider_, 0, 1, 2, 1);
  layout->addWidget(valueRows(), 0, 2);
  layout->addWidget(gamutRows(), 1, 2);
  layout->setRowStretch(1, 1);
  layout->setColumnStretch(0, 1);
  for (CColorPickerCtrl* control : {plane_, slider_}) {
    // Each callback has its own task: changed takes the colour over into the values and the
    // dialog, moved keeps the other control in step, and released adds the colour to the recent
    // ones once a drag has ended.
    control->changed = [this, control] { onControlChanged(control); };
    control->moved = [this](CColorPickerCtrl* sender) { onMoved(sender); };
    control->released = [this](CColorPickerCtrl*) {
      handlerGuard("ColorDlgPage2", __LINE__, [this] { pushRecent(); });
    };
  }
  plane_->printerReloaded = [this] { handlerGuard("ColorDlgPage2", __LINE__, [this] { evaluateGamutBoxes(); }); };
}

void CColorDlgPage2::setUpEdits() {
  for (int i = 0; i < 9; ++i) {
    CVeyraEdit* edit = edits_[std::size_t(i)];
    edit->SetEditMode(EditMode_Numeric);
    edit->UseArrowKeys(false);
    // R, G and B are whole numbers; the other six values have one decimal.
    if (i / 3 == kRgbGroup) {
      edit->SetMinRange(0);
      edit->SetMaxRange(255);
    } else {
      edit->UseForDouble(true, 1);
      edit->SetMinRangeDb(kMins[i]);
      edit->SetMaxRangeDb(kMaxs[i]);
    }
  }
  tolerance_->SetEditMode(EditMode_Numeric);
  tolerance_->UseForDouble(true, 1);
  tolerance_->SetMinRangeDb(0.5);
  tolerance_->SetMaxRangeDb(10.0);
}

void CColorDlgPage2::showEvent(QShowEvent* e) {
  CResizingDialog::showEvent(e);
  QWidget* stack = parentWidget();
  // The base class has handled the show event by now; laying out the parent again gives the page
  // the place that the parent's layout intends for it.
  if (stack && stack->layout()) stack->layout()->setGeometry(stack->contentsRect());
}

// The edit's text before it finished: a lone "-" (a sign being typed) is put back afterwards.
bool CColorDlgPage2::eventFilter(QObject* watched, QEvent* e) {
  // A filter sees the event before the edit does, so this is the last moment at which the text is
  // still as typed.
  if (e->type() == QEvent::FocusOut)
    for (int i = 0; i < 9; ++i)
      if (watched == edits_[std::size_t(i)]) typed_[i] = edits_[std::size_t(i)]->text();
  return CResizingDialog::eventFilter(watched, e);
}

void CColorDlgPage2::onConfirmed(int edit, const QString& typed) {
  handlerGuard("ColorDlgPage2", __LINE__, [&] {
    // A new tolerance changes the outlines but not the colour, so nothing is converted or added to
    // the recent colours.
    if (edit < 0) {
      plane_->SetGamutTolerance(tolerance_->GetValueDb());
      return;
    }
    typed_[edit] = typed;
    const Group group = Group(edit / 3);
    // Only a and b can be negative. The sign has to be back in the edit before convertFrom,
    // because convert recognises an unfinished entry by this text.
    if (group == kLabGroup && edit > 0 && typed == QLatin1String("-")) edits_[std::size_t(edit)]->setText(typed);
    // The group's conversion converts only what changed; the colour is pushed all the same.
    convertFrom(edit);
    pushRecent();
  });
}

void CColorDlgPage2::onFocusLost(int edit) {
  if (edit / 3 == kLabGroup && edit > 0 && typed_[edit] == QLatin1String("-"))
    edits_[std::size_t(edit)]->setText(typed_[edit]);
  // Leaving an edit converts like Enter but adds no recent colour.
  if (!initialised_ || busy_) return;
  convertFrom(edit);
}

void CColorDlgPage2::onSpin(int edit, int delta) {
  handlerGuard("ColorDlgPage2", __LINE__, [&] {
    CVeyraEdit* e = edits_[std::size_t(edit)];
    if (edit / 3 == kRgbGroup)
      e->SetValue(e->GetValue() + delta);
    else
      e->SetValueDb(e->GetValueDb() + delta);
    // rgbText reads typed_ for the edit being converted. Without this line a step from R 100 to
    // 101 would be compared by its old text and could pass as unchanged.
    typed_[edit] = e->text();
    if (initialised_ && !busy_) convertFrom(edit);
    pushRecent();
  });
}

void CColorDlgPage2::onMoved(CColorPickerCtrl* sender) {
  // Setting the other control may make it report a move in turn; the flag ends the exchange after
  // one step.
  if (!syncAllowed_) return;
  syncAllowed_ = false;
  double c1 = 0, c2 = 0, c3 = 0;
  sender->GetNormalizedColor(&c1, &c2, &c3);
  (sender == plane_ ? slider_ : plane_)->SetNormalizedColor(c1, c2, c3, true);
  syncAllowed_ = true;
}

void CColorDlgPage2::onBoxClicked(Box b) {
  // checks_ keeps the user's choice while another model hides the outlines, and afterModelChange
  // brings them back from it.
  checks_[std::size_t(b)] = boxes_[std::size_t(b)]->isChecked();
  const bool on = checks_[std::size_t(b)];
  switch (b) {
    case kPrinterBox: plane_->ShowPrinterGamut(on); break;
    case kMonitorBox: plane_->ShowMonitorGamut(on); break;
    case kProfileBox:
      plane_->ShowProfileGamut(on);
      // Kept apart from checks_, which evaluateGamutBoxes clears when a design has no profile;
      // SetDesignProfile restores the tick from here for the next design that has one.
      profileWanted_ = on;
      break;
    case kClipBox: plane_->ClipToGamut(on); break;
  }
}

void CColorDlgPage2::pushRecent() { dialog_->pushRecentColour(); }

void CColorDlgPage2::contextMenuEvent(QContextMenuEvent* e) {
  handlerGuard("ColorDlgPage2", __LINE__, [&] {
    // The texts stand in the order of the recent colours and are at most ten, so one index serves
    // both lists.
    const QStringList texts = recentTexts();
    if (texts.isEmpty()) return;
    widgets::CVeyraColorMenu menu(this);
    const auto& recent = dialog_->recentColours();
    for (int i = 0; i < texts.size(); ++i)
      menu.AppendColorMenuItem(unsigned(kFirstRecentCommand + i), xyzToPacked(recent[std::size_t(i)]), texts[i]);
    const QAction* chosen = menu.exec(e->globalPos());
    // The command number gives the index back: 32785 - 32783 = 2, the third colour. A menu closed
    // without a choice returns null.
    if (chosen) dialog_->pickRecentColour(std::size_t(chosen->data().toUInt() - kFirstRecentCommand));
  });
}

}  // namespace veyra::picker
