/*
 * Runs two windows that set how many columns and rows of intermediate colours a colour control
 * shows. Enter, loss of focus and the spin arrows all follow one path: the count goes into a
 * member, from there to the control, and where needed back to the edits. In the first window a
 * link flag can make both counts equal, with the count just edited winning; the second has a
 * single row and only a column count. OnInitDialog creates the controls, so it has to run before
 * any handler.
 */
#include "app/shell/dialogs/intermediate_colors_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/shell/frame/commands/command_icons.h"
#include "ui/fields/intermediate_color.h"
#include "ui/widgets/count_spin.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::app::shelldialogs {
namespace {

constexpr int kIntermediateColors = 35008, kColorbookIntermediateColors = 35049;

// The buddy is the edit inside the spin, so the label's mnemonic puts the focus where the number
// is typed; the spin must therefore exist before its label.
QLabel* countLabel(const QString& text, const char* id, CountSpin* spin, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(id));
  label->setBuddy(spin->edit());
  return label;
}

fields::CIntermediateColor* colorControl(const char* id, QWidget* parent) {
  auto* control = new fields::CIntermediateColor(parent);
  control->setObjectName(QString::fromLatin1(id));
  control->setMinimumSize(240, 120);
  return control;
}

}  // namespace

CIntermediateColorsDialog::CIntermediateColorsDialog(QWidget* parent) : ToolWindow(kTemplate, kHelp, parent) {
  setWindowTitle(QStringLiteral("Intermediate colours"));
}

// Call this once, after construction: it creates the child widgets and the window's layout, and a
// widget can hold only one layout.
void CIntermediateColorsDialog::OnInitDialog() {
  control_ = colorControl("1909", this);
  columnsSpin_ = new CountSpin(kLower, kUpper, this);
  columnsSpin_->edit()->setObjectName(QStringLiteral("1910"));
  rowsSpin_ = new CountSpin(kLower, kUpper, this);
  rowsSpin_->edit()->setObjectName(QStringLiteral("1912"));
  link_ = new QCheckBox(QStringLiteral("&Same number of columns and rows"), this);
  link_->setObjectName(QStringLiteral("1914"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(control_, 1);
  auto* counts = new QGridLayout;
  counts->addWidget(countLabel(QStringLiteral("C&olumns"), "1078", columnsSpin_, this), 0, 0);
  counts->addWidget(columnsSpin_, 0, 1);
  counts->addWidget(countLabel(QStringLiteral("&Rows"), "1079", rowsSpin_, this), 0, 2);
  counts->addWidget(rowsSpin_, 0, 3);
  // The empty fifth column takes the spare width, so the spins stay next to their labels.
  counts->setColumnStretch(4, 1);
  counts->addWidget(link_, 1, 0, 1, 5);
  layout->addLayout(counts);
  layout->addWidget(closeButtons(this));
  if (const QIcon icon = shell::commandIcon(kIntermediateColors); !icon.isNull()) setWindowIcon(icon);

  // The edits are filled before the handlers are attached, so the starting values cannot set off
  // an apply.
  writeControls();
  connect(link_, &QCheckBox::clicked, this, [this] { OnLinkClicked(); });
  // The spin is captured as a pointer; it is a child of this window, as is the edit whose handler
  // uses it.
  for (CountSpin* spin : {columnsSpin_, rowsSpin_})
    spin->edit()->setEnterHandler([this, spin](const QString&) { OnEditEnter(spin->edit()); });
  columnsSpin_->edit()->setFocusLostHandler([this] { OnKillFocusColumns(); });
  rowsSpin_->edit()->setFocusLostHandler([this] { OnKillFocusRows(); });
  columnsSpin_->setStepHandler([this](int pos, int delta) { OnDeltaPosColumns(pos, delta); });
  rowsSpin_->setStepHandler([this](int pos, int delta) { OnDeltaPosRows(pos, delta); });
}

void CIntermediateColorsDialog::readControls() {
  columnsSpin_->read(&columns_);
  rowsSpin_->read(&rows_);
  linked_ = link_->isChecked() ? 1 : 0;
}

// setChecked does not emit clicked, so writing the link back does not run OnLinkClicked.
void CIntermediateColorsDialog::writeControls() {
  columnsSpin_->write(columns_);
  rowsSpin_->write(rows_);
  link_->setChecked(linked_ != 0);
}

// columns tells which count was edited and therefore wins. With the link on, columns 5 and rows 8,
// an edit of the columns makes both 5, and an edit of the rows makes both 8. The counts are
// narrowed to short, so their range has to fit one.
void CIntermediateColorsDialog::apply(bool columns, bool showLinked) {
  const int n = columns ? columns_ : rows_;
  if (columns)
    control_->SetColumns(short(n));
  else
    control_->SetRows(short(n));
  if (!linked_) return;
  if (columns) {
    control_->SetRows(short(n));
    rows_ = n;
  } else {
    control_->SetColumns(short(n));
    columns_ = n;
  }
  // Reached only with the link on, when the other count has changed and its edit shows an old
  // number. Without the link nothing needs rewriting.
  if (showLinked) writeControls();
}

void CIntermediateColorsDialog::OnEditEnter(const QWidget* edit) {
  // Reads both counts and the link before applying, so apply works with what the window shows now.
  readControls();
  if (edit == columnsSpin_->edit())
    apply(true, true);
  else if (edit == rowsSpin_->edit())
    apply(false, true);
}

void CIntermediateColorsDialog::OnKillFocusColumns() {
  readControls();
  apply(true, true);
}

void CIntermediateColorsDialog::OnKillFocusRows() {
  readControls();
  apply(false, true);
}

// The new count is computed from the arrow's position and step, not read from the edit. The other
// count and the link are taken as last stored.
void CIntermediateColorsDialog::spinStep(bool columns, int pos, int delta) {
  CountSpin* spin = columns ? columnsSpin_ : rowsSpin_;
  (columns ? columns_ : rows_) = spin->stepped(pos, delta);
  // No rewrite is asked of apply, because writeControls follows in any case: the stepped edit
  // needs its new number even with the link off.
  apply(columns, false);
  writeControls();
}

CIntermediateColorbookColorsDialog::CIntermediateColorbookColorsDialog(QWidget* parent)
    : ToolWindow(kTemplate, kHelp, parent) {
  setWindowTitle(QStringLiteral("Colour book intermediate colours"));
}

// Until colour books are installed the row's cells carry no colour-book colour, and the
// window says so.
void CIntermediateColorbookColorsDialog::OnInitDialog() {
  control_ = colorControl("1101", this);
  // Lowers the 120 pixel minimum height set by colorControl, as this window shows a single row.
  control_->setMinimumSize(240, 40);
  columnsSpin_ = new CountSpin(kLower, kUpper, this);
  columnsSpin_->edit()->setObjectName(QStringLiteral("1099"));
  note_ = new QLabel(QStringLiteral("No colour books are installed: the colours have no colour-book match."), this);
  note_->setObjectName(QStringLiteral("1098"));
  note_->setWordWrap(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(control_, 1);
  layout->addWidget(note_);
  auto* counts = new QGridLayout;
  counts->addWidget(countLabel(QStringLiteral("C&olumns"), "1097", columnsSpin_, this), 0, 0);
  counts->addWidget(columnsSpin_, 0, 1);
  counts->setColumnStretch(2, 1);
  layout->addLayout(counts);
  layout->addWidget(closeButtons(this));
  if (const QIcon icon = shell::commandIcon(kColorbookIntermediateColors); !icon.isNull()) setWindowIcon(icon);

  columnsSpin_->write(columns_);
  // The control starts from a literal 10 while the edit shows columns_, so a change to either
  // starting value needs the same change to the other.
  control_->SetColumns(10);
  control_->SetRows(1);
  columnsSpin_->edit()->setEnterHandler([this](const QString&) { OnEditEnter(columnsSpin_->edit()); });
  columnsSpin_->edit()->setFocusLostHandler([this] { OnKillFocusColumns(); });
  columnsSpin_->setStepHandler([this](int pos, int delta) { OnDeltaPosColumns(pos, delta); });
}

// The stored count is renewed for whichever edit is passed, but the control changes only for the
// column edit.
void CIntermediateColorbookColorsDialog::OnEditEnter(const QWidget* edit) {
  columnsSpin_->read(&columns_);
  if (edit == columnsSpin_->edit()) control_->SetColumns(short(columns_));
}

// Applies a number that was typed without pressing Enter; after Enter it sets the same count once
// more.
void CIntermediateColorbookColorsDialog::OnKillFocusColumns() {
  columnsSpin_->read(&columns_);
  control_->SetColumns(short(columns_));
}

void CIntermediateColorbookColorsDialog::OnDeltaPosColumns(int pos, int delta) {
  columns_ = columnsSpin_->stepped(pos, delta);
  control_->SetColumns(short(columns_));
  // stepped only returns the count, so the edit is written here to match the control.
  columnsSpin_->write(columns_);
}

}  // namespace veyra::app::shelldialogs
