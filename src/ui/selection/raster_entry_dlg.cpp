/*
 * Lets the user enter the values of one raster and hands them back through values(), without
 * writing to the raster database itself. Both constructors fill values_ and call build, which
 * creates the controls, fills the lists from values_ and connects the signals last. While the
 * window is open the handlers keep the mesh text numeric and show the form factor only for the
 * equal circle mode. accept checks the mesh first and then copies the controls into values_, so a
 * refused mesh leaves values_ as it was. Callers tell the two endings apart by the end code,
 * Accepted or Cancelled.
 */
#include "ui/selection/raster_entry_dlg.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/catching.h"
#include "framework/interfaces/output_param_reg.h"
#include "ui/controls/unitproxy/float_field.h"
#include "ui/dialogs/user_messages.h"
#include "ui/selection/selection_texts.h"
#include "ui/widgets/extended_combo_box.h"

namespace veyra::selection {
namespace {

constexpr int kEntryTemplate = 21127;
// These numbers become the object names of the controls, and combo() and field() find a control by
// comparing that name, so each must stay unique.
constexpr int kDevices = 13011, kModes = 13010, kCorrections = 13012, kMeshes = 21208;
constexpr int kLines = 21209, kAngle = 21210, kResX = 13016, kResY = 13017, kFormFactor = 21211;
constexpr int kModeCount = 11, kDefaultMode = RasterMode_Hexagon;
// Five digits still allow 99999, which is why accept also compares the number with kMaxMesh.
constexpr int kMaxMeshDigits = 5;
constexpr unsigned int kMaxMesh = 65535;
constexpr int kWarningMeshTooLarge = 5022;  // ours

widgets::CExtendedComboBox* makeCombo(int id, bool editable = false) {
  auto* c = new widgets::CExtendedComboBox;
  c->setObjectName(QString::number(id));
  c->setEditable(editable);
  return c;
}

// The positions follow the order in which build adds the corrections: none, raster, uncorrected.
// An unknown correction falls to position 0.
int correctionPosition(int correction) {
  if (correction == RasterCorr_Raster) return 1;
  if (correction == RasterCorr_Uncorrected) return 2;
  return 0;
}

// The inverse of correctionPosition. Position -1, with nothing selected, also gives no correction.
int correctionOf(int position) {
  if (position == 1) return RasterCorr_Raster;
  if (position == 2) return RasterCorr_Uncorrected;
  return RasterCorr_None;
}

// isDigit also accepts digits of other scripts, so the code point is limited to ASCII. "12a3"
// gives "12", and "a12" gives an empty text.
QString leadingDigits(const QString& text) {
  qsizetype n = 0;
  while (n < text.size() && text[n].isDigit() && text[n].unicode() < 128) ++n;
  return text.left(n);
}

}  // namespace

CModifyRasterListDlg::CModifyRasterListDlg(const QString& device, QWidget* parent)
    : CVeyraCenteredDialog(kEntryTemplate, parent) {
  values_.device = device;
  values_.mode = kDefaultMode;
  values_.mesh = 155;
  values_.lines = 27.0;
  values_.angle = 45.0;
  values_.resX = values_.resY = 20.0;
  build(false);
}

CModifyRasterListDlg::CModifyRasterListDlg(const RasterValues& raster, QWidget* parent)
    : CVeyraCenteredDialog(kEntryTemplate, parent), values_(raster), meshRead_(raster.meshText) {
  // The decimals wait in meshRead_ until accept has found out whether the mesh is still the same
  // one.
  values_.meshText.clear();
  build(true);
}

controls::unitproxy::CFloatField* CModifyRasterListDlg::makeField(int id, double min, double max, double value,
                                                                  bool resolution) {
  auto* f = new controls::unitproxy::CFloatField;
  f->setObjectName(QString::number(id));
  f->SetFractalDigits(3);
  if (resolution) f->UseForRes(1);
  f->SetMin(min);
  f->SetMax(max);
  f->SetValue(value);
  return f;
}

// The order matters: the lists are filled and preset before the signals are connected, so
// presetting runs no handler, and modeChanged is called once by hand to set the first visibility
// of the form factor.
void CModifyRasterListDlg::build(bool modify) {
  setWindowTitle(text::of(modify ? text::RasterModifyTitle : text::RasterAddTitle) + QStringLiteral(" [") +
                 values_.device + u']');
  devices_ = makeCombo(kDevices);
  modes_ = makeCombo(kModes);
  corrections_ = makeCombo(kCorrections);
  meshes_ = makeCombo(kMeshes, true);
  lines_ = makeField(kLines, 0.001, 100, values_.lines, false);
  angle_ = makeField(kAngle, 0, 90, values_.angle, false);
  resX_ = makeField(kResX, 5, 1000, values_.resX, true);
  resY_ = makeField(kResY, 5, 1000, values_.resY, true);
  formFactor_ = makeField(kFormFactor, 50, 150, values_.formFactor, false);
  formFactorLabel_ = new QLabel(text::of(text::LabelFormFactor));
  formFactorLabel_->setObjectName(QStringLiteral("21212"));

  auto* form = new QFormLayout;
  form->addRow(text::of(text::LabelMachine), devices_);
  form->addRow(text::of(text::LabelMesh), meshes_);
  form->addRow(text::of(text::LabelMode), modes_);
  form->addRow(text::of(text::LabelCorrection), corrections_);
  form->addRow(text::of(text::LabelLines), lines_);
  form->addRow(text::of(text::LabelAngle), angle_);
  form->addRow(text::of(text::LabelResX), resX_);
  form->addRow(text::of(text::LabelResY), resY_);
  form->addRow(formFactorLabel_, formFactor_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
  connect(buttons, &QDialogButtonBox::accepted, this, &CModifyRasterListDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CModifyRasterListDlg::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);

  fillDevices(modify);
  // The fixed choices are 30 to 90 and 125 to 245 in steps of 10, then 305 and 405. The add
  // default of 155 is one of them (125 + 3 * 10); other values can be typed.
  for (int m = 30; m <= 90; m += 10) meshes_->AddEntry(QString::number(m));
  for (int m = 125; m <= 245; m += 10) meshes_->AddEntry(QString::number(m));
  meshes_->AddEntry(QStringLiteral("305"));
  meshes_->AddEntry(QStringLiteral("405"));
  meshes_->lineEdit()->setMaxLength(kMaxMeshDigits);
  // A typed mesh must not become a list entry, which Qt would otherwise make of it on Enter.
  meshes_->setInsertPolicy(QComboBox::NoInsert);
  meshes_->lineEdit()->installEventFilter(this);
  showMesh(QString::number(values_.mesh));
  fillModes();
  for (const int c : {RasterCorr_None, RasterCorr_Raster, RasterCorr_Uncorrected})
    corrections_->AddEntry(rasterCorrText(c));
  corrections_->setCurrentIndex(correctionPosition(values_.correction));
  modeChanged();

  connect(modes_, &QComboBox::currentIndexChanged, this, &CModifyRasterListDlg::modeChanged);
  connect(meshes_->lineEdit(), &QLineEdit::textEdited, this, &CModifyRasterListDlg::meshTyped);
  connect(meshes_, &QComboBox::activated, this, [this] { showMesh(meshes_->currentText()); });
}

void CModifyRasterListDlg::fillDevices(bool modify) {
  const bool kind = isDeviceKind(values_.device);
  // The output devices' machines, then the foreign machines.
  const QStringList machines = outputMachines() + foreignMachines(makeRasterDatabase().Get());
  for (const QString& name : machines) devices_->AddEntry(name);
  int at = devices_->findText(values_.device, Qt::MatchExactly);
  // When a raster is changed, its machine may be in neither list. It is then added as an entry so
  // that the raster keeps its own machine instead of falling to the first one.
  if (at < 0 && modify) {
    devices_->AddEntry(values_.device);
    at = devices_->count() - 1;
    devices_->setEnabled(false);
  }
  // In add mode a name that is not an entry falls back to the first machine. An empty list leaves
  // -1, and accept then keeps values_.device as it was given.
  devices_->setCurrentIndex(at >= 0 ? at : (devices_->count() > 0 ? 0 : -1));
  // A raster of a given machine cannot move to another machine.
  if (modify || !kind) devices_->setEnabled(false);
}

void CModifyRasterListDlg::fillModes() {
  // The position in the list is the mode number, and accept stores currentIndex directly. Modes
  // that cannot be chosen are therefore marked unavailable rather than left out, since a gap would
  // shift every mode after it.
  for (int m = 0; m < kModeCount; ++m) modes_->AddEntry(rasterModeText(m));
  for (const int m : {RasterMode_2Level, RasterMode_Random, RasterMode_UserDefined}) modes_->SetAvailable(m, false);
  modes_->setCurrentIndex(values_.mode >= 0 && values_.mode < kModeCount ? values_.mode : kDefaultMode);
}

void CModifyRasterListDlg::showMesh(const QString& text) {
  const int at = meshes_->findText(text, Qt::MatchExactly);
  if (at >= 0) {
    meshes_->setCurrentIndex(at);
    return;
  }
  // Selecting -1 empties the edit line, so the text has to be set after it. A mesh such as 137
  // ends up as free text with no entry selected.
  meshes_->setCurrentIndex(-1);
  meshes_->setEditText(text);
  meshes_->lineEdit()->setCursorPosition(int(text.size()));
}

// Cuts the text at the first character that is not a digit: "155.5" becomes "155". setText does
// not emit textEdited, so the correction does not call this handler again.
void CModifyRasterListDlg::meshTyped(const QString& text) {
  const QString kept = leadingDigits(text);
  if (kept == text) return;
  meshes_->lineEdit()->setText(kept);
  meshes_->lineEdit()->setCursorPosition(int(kept.size()));
}

void CModifyRasterListDlg::modeChanged() {
  const bool equalCircle = modes_->currentIndex() == RasterMode_EqualCircle;
  formFactor_->setVisible(equalCircle);
  formFactorLabel_->setVisible(equalCircle);
}

// Leaving the mesh field or pressing Enter in it passes the typed text through showMesh, so a
// typed 155 selects the entry 155. Enter is consumed here, because the dialog would otherwise take
// it as a press of its default button.
bool CModifyRasterListDlg::eventFilter(QObject* watched, QEvent* e) {
  if (watched == meshes_->lineEdit()) {
    const auto* key = e->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(e) : nullptr;
    if (key && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      showMesh(meshes_->lineEdit()->text());
      return true;  // Enter stays in the mesh
    }
    if (e->type() == QEvent::FocusOut) showMesh(meshes_->lineEdit()->text());
  }
  return CVeyraCenteredDialog::eventFilter(watched, e);
}

void CModifyRasterListDlg::accept() {
  VEYRA_HANDLER_TRY
  const QString mesh = meshes_->currentIndex() >= 0 ? meshes_->currentText() : meshes_->lineEdit()->text();
  bool ok = false;
  // An empty text fails the conversion and gets the same warning as a number that is too large.
  // 70000 passes the length limit, but in 16 bits it would become 4464.
  const unsigned int meshValue = mesh.toUInt(&ok);
  // A mesh beyond 16 bits would be stored as another one.
  if (!ok || meshValue > kMaxMesh) {
    dialogs::showWarning(kWarningMeshTooLarge);
    return;
  }
  if (devices_->currentIndex() >= 0) values_.device = devices_->currentText();
  values_.mode = modes_->currentIndex() >= 0 ? modes_->currentIndex() : kDefaultMode;
  values_.correction = correctionOf(corrections_->currentIndex());
  // The comparison below uses the whole part of the text read: "155.50" counts as 155, so an
  // unchanged 155 gives "155.50" back, while 165 leaves meshText empty. In add mode meshRead_ is
  // empty and so is meshText.
  values_.mesh = meshValue;
  // A mesh left as it was keeps the decimals the list gave it.
  values_.meshText =
      !meshRead_.isEmpty() && mesh == QString::number(unsigned(meshRead_.toDouble())) ? meshRead_ : QString();
  lines_->GetValue(&values_.lines);
  angle_->GetValue(&values_.angle);
  resX_->GetValue(&values_.resX);
  resY_->GetValue(&values_.resY);
  // In the other modes the field is hidden, so whatever it still holds is replaced by 100.
  values_.formFactor = 100.0;
  if (values_.mode == RasterMode_EqualCircle) formFactor_->GetValue(&values_.formFactor);
  done(QDialog::Accepted);
  VEYRA_HANDLER_CATCH
}

// Qt sends Escape and the close box here too. The end code is 2 instead of QDialog's 0, and
// callers have to compare with Cancelled.
void CModifyRasterListDlg::reject() { done(Cancelled); }

QComboBox* CModifyRasterListDlg::combo(int id) const {
  for (QComboBox* c : {devices_, modes_, corrections_, meshes_})
    if (c->objectName() == QString::number(id)) return c;
  return nullptr;
}

controls::unitproxy::CFloatField* CModifyRasterListDlg::field(int id) const {
  for (controls::unitproxy::CFloatField* f : {lines_, angle_, resX_, resY_, formFactor_})
    if (f->objectName() == QString::number(id)) return f;
  return nullptr;
}

}  // namespace veyra::selection
