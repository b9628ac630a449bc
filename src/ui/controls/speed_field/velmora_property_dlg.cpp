/*
 * Builds a dialog whose edits and style buttons are found again by object name, then copies values
 * between them and a list of speed fields through their interface. The constructor fills the edits
 * once with Load(); from then on a user's change only marks the dialog dirty, and nothing reaches
 * the fields before Apply(). A failure on either way ends in the same error box, and OK closes the
 * dialog only when Apply() succeeded.
 */
#include "velmora_property_dlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <cmath>

#include "framework/handler_catch.h"
#include "framework/interfaces/velmora_ctrl.h"
#include "ui/widgets/number_text.h"

namespace veyra::controls::speed_field {

namespace {

// These numbers become the object names that field() and styleButton() search for, so each must
// stay unique among the edits or buttons of the dialog.
enum FieldId : int {
  LabelWidthId = 205,
  SpacingId = 206,
  LabelId = 207,
  TextWidthId = 208,
  StandardId = 209,
  MultisegmentedId = 210,
  MinId = 211,
  MaxId = 212,
  SpeedId = 213,
  CircumferenceId = 214,
};

// Apply() writes back what this text says, so a speed of one third returns as 0.333333 even if its
// edit was never touched.
QString number(double v) { return QString::number(v, 'f', 6); }  // as "%lf"

// Infinity or NaN is written as 0 and, unlike a bad width, isn't reported.
double speedOf(const QLineEdit* e) {
  const double v = widgets::textToDouble(e->text());
  return std::isfinite(v) ? v : 0.0;
}

}  // namespace

// The pointers are kept without a reference of their own, so the caller has to keep the fields
// alive as long as the dialog can use them.
CVelmoraPropertyDlg::CVelmoraPropertyDlg(std::vector<IVelmoraCtrl*> fields, QWidget* parent)
    : QDialog(parent), fields_(std::move(fields)) {
  setWindowTitle(QStringLiteral("Property"));
  // Set before Load(), which may already need it. A box given to setErrorBox() comes too late for
  // an error while loading.
  errorBox_ = [this](const QString& text) { QMessageBox::warning(this, QStringLiteral("Error"), text); };
  auto* display = new QGroupBox(QStringLiteral("Display"));
  auto* d = new QGridLayout(display);
  const std::pair<const char*, int> widths[] = {
      {"Labelwidth", LabelWidthId}, {"Inputwidth", TextWidthId}, {"Spacing", SpacingId}};
  int row = 0;
  for (const auto& [text, id] : widths) {
    d->addWidget(new QLabel(QString::fromLatin1(text)), row, 0);
    d->addWidget(addEdit(id, true), row, 1);
    d->addWidget(new QLabel(QStringLiteral("Pixel(s)")), row++, 2);
  }
  d->addWidget(new QLabel(QStringLiteral("Label")), row, 0);
  d->addWidget(addEdit(LabelId, false), row, 1, 1, 2);
  auto* style = new QGroupBox(QStringLiteral("Style"));
  auto* s = new QVBoxLayout(style);
  for (const auto& [text, id] : {std::pair{"Standard", StandardId}, std::pair{"Multisegmented", MultisegmentedId}}) {
    auto* b = new QRadioButton(QString::fromLatin1(text));
    b->setObjectName(QString::number(id));
    // clicked comes from the user alone, so the setChecked() calls in Load() don't mark the dialog
    // dirty.
    connect(b, &QRadioButton::clicked, this, [this] { setDirty(true); });
    s->addWidget(b);
  }
  auto* content = new QGroupBox(QStringLiteral("Content"));
  auto* c = new QGridLayout(content);
  const std::tuple<const char*, int, const char*> speeds[] = {{"Speed min", MinId, "m/sec"},
                                                              {"Speed max", MaxId, "m/sec"},
                                                              {"Speed", SpeedId, "m/sec"},
                                                              {"Circumference", CircumferenceId, "mm"}};
  row = 0;
  for (const auto& [text, id, unit] : speeds) {
    c->addWidget(new QLabel(QString::fromLatin1(text)), row, 0);
    c->addWidget(addEdit(id, false), row, 1);
    c->addWidget(new QLabel(QString::fromLatin1(unit)), row++, 2);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Apply | QDialogButtonBox::Cancel);
  apply_ = buttons->button(QDialogButtonBox::Apply);
  connect(apply_, &QPushButton::clicked, this, [this] { Apply(); });
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (Apply()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The group boxes have no parent until this layout takes them. field() searches the dialog's
  // children, so Load() can find its edits only after this point.
  auto* grid = new QGridLayout(this);
  grid->addWidget(display, 0, 0);
  grid->addWidget(style, 0, 1);
  grid->addWidget(content, 1, 0, 1, 2);
  grid->addWidget(buttons, 2, 0, 1, 2);
  Load();
  // Filling the edits fired textChanged and marked the dialog dirty, which is undone here.
  setDirty(false);
}

QLineEdit* CVelmoraPropertyDlg::addEdit(int id, bool digitsOnly) {
  auto* e = new QLineEdit;
  e->setObjectName(QString::number(id));
  // The pattern also accepts an empty edit; Apply() catches that case when it converts the text.
  if (digitsOnly) e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
  connect(e, &QLineEdit::textChanged, this, [this] { setDirty(true); });
  return e;
}

QLineEdit* CVelmoraPropertyDlg::field(int id) const { return findChild<QLineEdit*>(QString::number(id)); }

QRadioButton* CVelmoraPropertyDlg::styleButton(int style) const {
  return findChild<QRadioButton*>(QString::number(style == 1 ? MultisegmentedId : StandardId));
}

void CVelmoraPropertyDlg::setDirty(bool dirty) {
  dirty_ = dirty;
  apply_->setEnabled(dirty);
}

void CVelmoraPropertyDlg::showError() {
  // No error record comes with these failures: the box says so, as it always did.
  errorBox_(QStringLiteral("Unknown Error"));
}

// Reads all values of a field before it shows any, so a field that fails leaves the edits as the
// one before it filled them. A null entry counts as a failure, and an empty list succeeds with
// empty edits.
bool CVelmoraPropertyDlg::Load() {
  for (IVelmoraCtrl* f : fields_) {
    QString label;
    short labelWidth = 0, spacing = 0, textWidth = 0, style = 0;
    double minMps = 0, maxMps = 0, mps = 0, circumference = 0;
    if (!f || FAILED(f->get_Label(&label)) || FAILED(f->get_LabelWidth(&labelWidth)) ||
        FAILED(f->get_Spacing(&spacing)) || FAILED(f->get_TextWidth(&textWidth)) || FAILED(f->get_MinMps(&minMps)) ||
        FAILED(f->get_MaxMps(&maxMps)) || FAILED(f->get_Mps(&mps)) || FAILED(f->get_CircumferenceMm(&circumference)) ||
        FAILED(f->get_Style(&style))) {
      showError();
      return false;
    }
    field(LabelId)->setText(label);
    field(LabelWidthId)->setText(QString::number(labelWidth));
    field(SpacingId)->setText(QString::number(spacing));
    field(TextWidthId)->setText(QString::number(textWidth));
    field(MinId)->setText(number(minMps));
    field(MaxId)->setText(number(maxMps));
    field(SpeedId)->setText(number(mps));
    field(CircumferenceId)->setText(number(circumference));
    styleButton(0)->setChecked(style == 0);
    styleButton(1)->setChecked(style == 1);
  }
  return true;
}

// Nothing is rolled back: when a call fails, the values and fields written before it keep their
// new state and the later ones are not touched. One box at the end covers all that went wrong.
bool CVelmoraPropertyDlg::Apply() {
  bool skipped = false, failed = false;
  for (IVelmoraCtrl* f : fields_) {
    if (!f) {
      failed = true;
      break;
    }
    // A width that is no number is skipped; the other values are still written.
    auto width = [&](int id, HRESULT (IVelmoraCtrl::*put)(short)) -> HRESULT {
      bool valid = false;
      const unsigned v = field(id)->text().toUInt(&valid);
      // S_OK lets the remaining steps run, while the flag still makes Apply() report the error and
      // return false.
      if (!valid) return skipped = true, S_OK;
      // The cast wraps large numbers: 40000 is stored as -25536, which the digit layout reads as
      // 40000 again for the label and value widths.
      return (f->*put)(static_cast<short>(v));
    };
    // The steps are only wrapped here and run one by one below, so none after a failing one is
    // called. They capture f by reference and are therefore built anew for each field.
    const std::function<HRESULT()> steps[] = {[&] { return f->put_Label(field(LabelId)->text()); },
                                              [&] { return width(LabelWidthId, &IVelmoraCtrl::put_LabelWidth); },
                                              [&] { return width(TextWidthId, &IVelmoraCtrl::put_TextWidth); },
                                              [&] { return width(SpacingId, &IVelmoraCtrl::put_Spacing); },
                                              // The range before the speed, so the speed is clamped against it.
                                              [&] { return f->put_MinMps(speedOf(field(MinId))); },
                                              [&] { return f->put_MaxMps(speedOf(field(MaxId))); },
                                              [&] { return f->put_Mps(speedOf(field(SpeedId))); },
                                              [&] { return f->put_CircumferenceMm(speedOf(field(CircumferenceId))); },
                                              [&] { return f->put_Style(styleButton(1)->isChecked() ? 1 : 0); }};
    // A failing call stops at once.
    for (const auto& step : steps)
      if (FAILED(step())) {
        failed = true;
        break;
      }
    if (failed) break;
  }
  setDirty(false);
  if (skipped || failed) showError();
  return !skipped && !failed;
}

}  // namespace veyra::controls::speed_field
