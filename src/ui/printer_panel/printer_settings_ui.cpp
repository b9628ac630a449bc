/*
 * Shows the printers of an IPrinterMgr and edits the selected one in place. The constructor only
 * builds and wires the widgets; Create must supply the manager before anything can be listed. From
 * then on SelectPrinter is the centre: it stores the printer in printer_, which the other methods
 * read, and refills the panel from it. User actions write to the printer object or its device
 * record at once, and changes other than the copy count are announced by queued signals. A timer
 * keeps the status text current, independently of the rest.
 */
#include "printer_settings_ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "framework/handler_catch.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/print_header_settings.h"
#include "framework/interfaces/text_manager.h"
#include "framework/interfaces/trevo_profile_io.h"
#include "framework/veyra_exception.h"
#include "panel_pictures.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"
#include "ui/dialogs/user_messages.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::print {
namespace {

// Text numbers: 49 goes to showWarning, while 499, 500 and 64 go through textOr, which has an
// English fallback for each.
constexpr int kOlderProfileWarning = 49;
constexpr int kPaperCaption = 499;
constexpr int kFileCaption = 500;
constexpr int kStatusPeriodMs = 200;
constexpr int kWarningTitle = 64;

// Returns the pointer it was given, with its own type, so a widget can be created, named and
// assigned in one expression.
template <class W>
W* panelNamed(W* w, int id) {
  w->setObjectName(QString::number(id));
  return w;
}

// Looks the settings up on each call and keeps no pointer between calls. Throws when the registry
// has no store, so callers can use the result without a null check.
ComPtr<IPrintHeaderSettings> printSettings() {
  ComPtr<IGeneralSettings> s;
  DllGetVeyraRegistry(s.ReleaseAndGetAddressOf(), false);
  if (!s) VEYRA_THROW_TEXT(CVeyraException::NullPointer, QStringLiteral("No settings store is published."));
  ComPtr<IPrintHeaderSettings> print;
  VEYRA_CHECK(queryInterface(s.Get(), print.ReleaseAndGetAddressOf()), s.Get());
  return print;
}

// The printer list reads the queues again as it drops down: one added while the program
// runs was offered only after a restart.
class PrinterList : public QComboBox {
 public:
  PrinterList(QWidget* parent, std::function<void()> beforePopup)
      : QComboBox(parent), beforePopup_(std::move(beforePopup)) {}
  void showPopup() override {
    // Must run before the base call, so that the popup opens on the refilled items.
    beforePopup_();
    QComboBox::showPopup();
  }

 private:
  std::function<void()> beforePopup_;
};

QString textOr(int number, const char* fallback) {
  const QString t = dialogs::textOf(number);
  return t.isEmpty() ? QString::fromLatin1(fallback) : t;
}

}  // namespace

CPrinterSettingsUI::CPrinterSettingsUI(QWidget* parent)
    : QWidget(parent),
      portrait_(pagePicture(false)),
      landscape_(pagePicture(true)),
      readyText_(QStringLiteral("Ready")),    // 62544
      busyText_(QStringLiteral("Printing")),  // 62543
      stoppedText_(QStringLiteral("Stopped")),
      goneText_(QStringLiteral("Gone - CUPS no longer has this printer")) {
  setObjectName(QStringLiteral("5000"));
  list_ = panelNamed(
      new PrinterList(this, [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { RefreshPrinterList(); }); }),
      5000);
  list_->setMinimumContentsLength(24);
  properties_ = panelNamed(new QPushButton(QStringLiteral("Properties..."), this), 5001);
  // In a dialog a push button is auto-default, and Enter in the copies field could open the
  // properties.
  properties_->setAutoDefault(false);
  auto* orientation = new QGroupBox(QStringLiteral("Orientation"), this);
  // Both buttons share the group box as parent, which makes them exclude each other without a
  // button group.
  portraitButton_ = panelNamed(new QRadioButton(QStringLiteral("Portrait"), orientation), 5002);
  landscapeButton_ = panelNamed(new QRadioButton(QStringLiteral("Landscape"), orientation), 5003);
  picture_ = panelNamed(new QLabel(orientation), 5007);
  picture_->setFixedSize(48, 48);
  auto* radios = new QVBoxLayout;
  radios->addWidget(portraitButton_);
  radios->addWidget(landscapeButton_);
  auto* orientationRow = new QHBoxLayout(orientation);
  orientationRow->addLayout(radios);
  orientationRow->addWidget(picture_);
  copies_ = panelNamed(new widgets::CVeyraEdit(this), 21091);
  copies_->SetEditMode(EditMode_Numeric);
  copies_->SetMinRange(1);
  // The same range, 1 to 100, is applied again in UpdateCopies; change both together.
  copies_->SetMaxRange(100);
  copies_->setMaximumWidth(60);
  spin_ = panelNamed(new QWidget(this), 21092);
  auto* up = new QToolButton(spin_);
  auto* down = new QToolButton(spin_);
  up->setArrowType(Qt::UpArrow);
  down->setArrowType(Qt::DownArrow);
  auto* spinColumn = new QVBoxLayout(spin_);
  spinColumn->setContentsMargins(0, 0, 0, 0);
  spinColumn->setSpacing(0);
  spinColumn->addWidget(up);
  spinColumn->addWidget(down);
  for (QToolButton* b : {up, down}) b->setFixedSize(16, 11);
  useICCBox_ = panelNamed(new QCheckBox(QStringLiteral("Use ICC profile"), this), 21093);
  profiles_ = panelNamed(new QComboBox(this), 21124);
  profiles_->setIconSize(QSize(20, 20));
  resolution_ = panelNamed(new QLabel(this), 21090);
  paper_ = panelNamed(new QLabel(this), 5004);
  // A long paper name or profile wraps or scrolls inside its row: it widened the column of
  // every dialog the panel stands in, which then cut it off.
  paper_->setWordWrap(true);
  profiles_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  profiles_->setMinimumContentsLength(16);
  size_ = panelNamed(new QLabel(this), 5005);
  status_ = panelNamed(new QLabel(this), 5006);
  sizeCaption_ = panelNamed(new QLabel(this), 21229);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Printer:"), this), 0, 0);
  grid->addWidget(list_, 0, 1, 1, 2);
  grid->addWidget(properties_, 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("Status:"), this), 1, 0);
  grid->addWidget(status_, 1, 1, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Resolution:"), this), 2, 0);
  grid->addWidget(resolution_, 2, 1, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Paper:"), this), 3, 0);
  grid->addWidget(paper_, 3, 1, 1, 3);
  grid->addWidget(sizeCaption_, 4, 0);
  grid->addWidget(size_, 4, 1, 1, 3);
  grid->addWidget(orientation, 5, 0, 2, 2);
  auto* copiesRow = new QHBoxLayout;
  copiesRow->addWidget(new QLabel(QStringLiteral("Copies:"), this));
  copiesRow->addWidget(copies_);
  copiesRow->addWidget(spin_);
  copiesRow->addStretch();
  grid->addLayout(copiesRow, 5, 2, 1, 2);
  grid->addWidget(useICCBox_, 7, 0, 1, 2);
  grid->addWidget(profiles_, 8, 0, 1, 4);
  // Spare width goes to column 2, which lies inside the span of the list and the texts, so the
  // captions and the Properties button keep their size.
  grid->setColumnStretch(2, 1);

  // Qt does not support exceptions that leave a slot, so the slot bodies run inside handlerGuard.
  auto guard = [](auto body) { return [body] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, body); }; };
  // activated and clicked are sent for user actions only. SelectPrinter and the show methods can
  // therefore set the index or the check marks without calling these handlers again.
  connect(list_, qOverload<int>(&QComboBox::activated), this,
          [this](int index) { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { SelectPrinter(index); }); });
  connect(properties_, &QPushButton::clicked, this, guard([this] { onProperties(); }));
  connect(portraitButton_, &QRadioButton::clicked, this, guard([this] { onOrientation(1); }));
  connect(landscapeButton_, &QRadioButton::clicked, this, guard([this] { onOrientation(2); }));
  connect(useICCBox_, &QCheckBox::clicked, this,
          [this](bool on) { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { onUseICC(on); }); });
  connect(profiles_, qOverload<int>(&QComboBox::activated), this,
          [this](int entry) { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { onProfile(entry); }); });
  connect(copies_, &QLineEdit::textEdited, this, guard([this] { onCopies(); }));
  copies_->setEnterHandler([this](const QString&) { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { onCopies(); }); });
  copies_->setFocusLostHandler([this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { onCopies(); }); });
  auto step = [this](int by) {
    return [this, by] {
      handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
        copies_->SetValue(copies_->GetValue() + by);
        // Called by hand because textEdited is not sent for text that a program sets, so the step
        // would not reach the printer's record otherwise.
        onCopies();
      });
    };
  };
  connect(up, &QToolButton::clicked, this, step(1));
  connect(down, &QToolButton::clicked, this, step(-1));
  timer_ = new QTimer(this);
  timer_->setInterval(kStatusPeriodMs);
  connect(timer_, &QTimer::timeout, this, guard([this] { onStatusTimer(); }));
}

CPrinterSettingsUI::~CPrinterSettingsUI() {
  // The result is dropped on purpose: a destructor must not throw.
  if (icc_) (void)icc_->ReleaseAllInterfaces();
}

// Has to run once before the panel is of use. The ICC object is made before the list is filled,
// because selecting the first printer already uses it for the profile icons and the warning. A
// non-zero quiet suppresses that warning.
void CPrinterSettingsUI::Create(int x, int y, IPrinterMgr* printers, unsigned int id, QWidget* parent, int quiet) {
  VEYRA_REQUIRE_IN(printers);
  printers_ = printers;
  quiet_ = quiet;
  // setParent hides the widget and moves it to (0, 0), so move comes after it and show at the end.
  setParent(parent);
  setObjectName(QString::number(id));
  move(x, y);
  VEYRA_CHECK(CoCreateInstance(GUID::parse(kICCClassId), nullptr, CLSCTX_INPROC_SERVER, iid_of<IICC>(),
                               reinterpret_cast<void**>(icc_.ReleaseAndGetAddressOf())),
              nullptr);
  reloadQueues();
  fillPrinterList();
  timer_->start();
  show();
}

// A manager that cannot read the queues again keeps the list it has.
void CPrinterSettingsUI::reloadQueues() {
  unsigned int count = 0;
  const HRESULT hr = printers_->RefreshInstalledPrinters(&count);
  if (hr != E_NOTIMPL) VEYRA_CHECK(hr, printers_.Get());
}

// With no printer listed nothing is selected and printer_ stays null; the handlers test for that.
void CPrinterSettingsUI::fillPrinterList() {
  listPrinters();
  if (names_.isEmpty()) return;
  SelectPrinter(chooseEntry());
}

void CPrinterSettingsUI::RefreshPrinterList() {
  // Does nothing before Create, or while EnablePrinterSelection(false) has locked the list: a
  // locked choice must not change by a refresh.
  if (!printers_ || !list_->isEnabled()) return;
  reloadQueues();
  // Read before listPrinters, which clears the combo box and with it the current text. The printer
  // is then found again by name, since its position may have moved.
  const QString chosen = list_->currentText();
  listPrinters();
  const int entry = chosen.isEmpty() ? -1 : int(names_.indexOf(chosen));
  if (entry >= 0) {
    // The same printer object under its new number: nothing of it changed.
    list_->setCurrentIndex(entry);
    VEYRA_CHECK(printers_->SetLastUsedPrinter(entry), printers_.Get());
    return;
  }
  // The chosen printer has gone from the list, so another is selected in full, including the
  // printerChanged signal.
  if (!names_.isEmpty()) SelectPrinter(chooseEntry());
}

// Keeps names_ parallel to the rows of the combo box: both are cleared together and grow together,
// so an index found in names_ is a valid row.
void CPrinterSettingsUI::listPrinters() {
  list_->clear();
  names_.clear();
  unsigned int count = 0;
  VEYRA_CHECK(printers_->GetNrOfPrinters(&count), printers_.Get());
  for (unsigned int i = 0; i < count; ++i) {
    ComPtr<IPrinter> p;
    VEYRA_CHECK(printers_->GetPrinterObj(i, p.ReleaseAndGetAddressOf()), printers_.Get());
    char lab = 0;
    VEYRA_CHECK(p->IsLab(&lab), p.Get());
    if (!labAllowed_ && lab) continue;
    QString name;
    VEYRA_CHECK(p->GetName(&name), p.Get());
    // The item data holds the manager's number, which differs from the row once a lab printer is
    // skipped. With printers 0, 1 and 2, where 1 is a lab printer, row 1 carries number 2.
    list_->addItem(name, i);
    names_.append(name);
  }
}

// The last used printer, else the settings' default printer, else CUPS's default queue; entry
// 0 otherwise (also when CUPS's default is not listed).
int CPrinterSettingsUI::chooseEntry() {
  int last = -1;
  VEYRA_CHECK(printers_->GetLastUsedPrinter(&last), printers_.Get());
  // A remembered value outside the list is ignored: with 3 rows, 5 or -1 falls through to the
  // default printers.
  if (last >= 0 && last < list_->count()) return last;
  ComPtr<IPrintHeaderSettings> print = printSettings();
  QString settingsDefault;
  VEYRA_CHECK(print->GetDefaultPrinter(&settingsDefault), print.Get());
  int entry = settingsDefault.isEmpty() ? -1 : int(names_.indexOf(settingsDefault));
  if (entry < 0) {
    const QString system = QPrinterInfo::defaultPrinterName();
    entry = system.isEmpty() ? -1 : int(names_.indexOf(system));
    // Only when CUPS names no default at all does the first listed printer become the settings'
    // default.
    if (system.isEmpty()) VEYRA_CHECK(print->SetDefaultPrinter(names_.front()), print.Get());
  }
  if (entry < 0) return 0;
  VEYRA_CHECK(printers_->SetLastUsedPrinter(entry), printers_.Get());
  return entry;
}

// Gives the manager's number from the item data, not the row, or -1 when nothing is selected.
int CPrinterSettingsUI::SelectedPrinterNumber() const {
  const int index = list_->currentIndex();
  return index < 0 ? -1 : list_->itemData(index).toInt();
}

// The copy adds a reference and Detach hands it over, so the caller must release it. The result is
// null while no printer is selected.
void CPrinterSettingsUI::GetSelectedPrinter(IPrinter** printer) {
  VEYRA_REQUIRE_OUT(printer);
  *printer = ComPtr<IPrinter>(printer_).Detach();
}

// Takes a row of the list, not a manager number; rows out of range are ignored. The steps depend
// on their order: printer_ is set first because the helpers read it, and useICC_ is set before
// chooseProfile, which decides by it.
void CPrinterSettingsUI::SelectPrinter(int index) {
  if (index < 0 || index >= list_->count()) return;
  list_->setCurrentIndex(index);
  ComPtr<IPrinter> p;
  VEYRA_CHECK(printers_->GetPrinterObj(list_->itemData(index).toUInt(), p.ReleaseAndGetAddressOf()), printers_.Get());
  printer_ = p;
  // Comes before the fields are filled, because the refresh can replace a paper that the queue has
  // lost. Its return value is not needed, as everything is shown again below.
  RefreshQueue();
  char use = 0;
  VEYRA_CHECK(printer_->GetUseICC(&use), printer_.Get());
  useICC_ = use != 0;
  useICCBox_->setChecked(useICC_);
  UpdateUI();
  showCopies();
  fillProfiles();
  chooseProfile();
  QString name;
  VEYRA_CHECK(printer_->GetName(&name), printer_.Get());
  ComPtr<IPrintHeaderSettings> print = printSettings();
  VEYRA_CHECK(print->SetDefaultPrinter(name), print.Get());
  VEYRA_CHECK(printers_->SetLastUsedPrinter(index), printers_.Get());
  // If RefreshQueue has posted settingsChanged, that signal arrives first, since queued calls run
  // in the order they were posted.
  post(&CPrinterSettingsUI::printerChanged);
}

bool CPrinterSettingsUI::filePrinter() const {
  char file = 0;
  VEYRA_CHECK(printer_->IsFilePrinter(&file), printer_.Get());
  return file != 0;
}

// The callers write orientation and copies straight through this pointer and never free it or hand
// it back. It is fetched anew for each use rather than stored. Needs printer_ to be set.
VeyraDevMode* CPrinterSettingsUI::devMode() const {
  VeyraDevMode* mode = nullptr;
  VEYRA_CHECK(printer_->GetDevMode(&mode), printer_.Get());
  VEYRA_REQUIRE_IN(mode);
  return mode;
}

void CPrinterSettingsUI::UpdateUI() {
  if (!printer_) return;
  showOrientation();
  showInfoTexts();
}

// A file printer that does not use the paper size prints in portrait, without a choice.
void CPrinterSettingsUI::showOrientation() {
  // Stays 1 for a queue, since only file printers are asked; the choice is therefore hidden for
  // file printers alone.
  char usesPaper = 1;
  const bool file = filePrinter();
  if (file) VEYRA_CHECK(printer_->IsUsedPaperSize(&usesPaper), printer_.Get());
  VeyraDevMode* mode = devMode();
  const bool hidden = file && !usesPaper;
  portraitButton_->setVisible(!hidden);
  landscapeButton_->setVisible(!hidden);
  if (hidden) mode->orientation = 1;
  // Only 2 means landscape; other values, such as 0, are shown as portrait without being changed
  // in the record.
  const bool landscape = mode->orientation == 2;
  (landscape ? landscapeButton_ : portraitButton_)->setChecked(true);
  picture_->setPixmap(landscape ? landscape_ : portrait_);
}

void CPrinterSettingsUI::showInfoTexts() {
  unsigned int x = 0, y = 0;
  VEYRA_CHECK(printer_->GetResolutionDPI(&x, &y), printer_.Get());
  // Cast to int because the format uses %d, while the values are unsigned.
  resolution_->setText(QString::asprintf("%d dpi x %d dpi", int(x), int(y)));
  unsigned int current = 0;
  VEYRA_CHECK(printer_->GetCurrentPaperNr(&current), printer_.Get());
  QString paper;
  VEYRA_CHECK(printer_->GetPaperName(current, &paper), printer_.Get());
  paper_->setText(paper);
  const bool file = filePrinter();
  sizeCaption_->setText(file ? textOr(kFileCaption, "File size:") : textOr(kPaperCaption, "Paper size:"));
  if (file) {
    double w = 0, h = 0;
    VEYRA_CHECK(printer_->GetFileSize(&w, &h), printer_.Get());
    // Sizes come in tenths of a millimetre: 1234.5 is shown as 123.45 mm.
    size_->setText(QString::asprintf("%.2f mm x %.2f mm", w * 0.1, h * 0.1));
    showFilePrinterProfile();
    return;
  }
  QPoint size;
  VEYRA_CHECK(printer_->GetPaperSize(current, &size), printer_.Get());
  // Whole millimetres, cut off and not rounded: 2159 x 2794 tenths is shown as 215 mm x 279 mm.
  size_->setText(QString::asprintf("%d mm x %d mm", size.x() / 10, size.y() / 10));
}

// A file printer makes one copy; a queue shows its record's count.
void CPrinterSettingsUI::showCopies() {
  const bool file = filePrinter();
  copies_->setEnabled(!file);
  spin_->setEnabled(!file);
  if (file) {
    copies_->SetValue(1);
    return;
  }
  VeyraDevMode* mode = devMode();
  copies_->SetValue(mode->copies);
  // Read back from the edit, so that the record holds the count the user sees, even if the edit
  // did not take the value as given.
  mode->copies = short(copies_->GetValue());
}

void CPrinterSettingsUI::UpdateCopies() {
  if (!printer_ || filePrinter()) return;
  // Typing reaches this at each keystroke, so the number may be unfinished. The clamp affects only
  // the record and leaves the text alone: 0 is stored as 1, and 250 as 100.
  devMode()->copies = short(std::clamp(copies_->GetValue(), 1, 100));
}

// A file printer prints through its one profile (after its properties too): the choice shows
// it, or is off without one.
void CPrinterSettingsUI::showFilePrinterProfile() {
  fillProfiles();
  while (profiles_->count() > 1) profiles_->removeItem(profiles_->count() - 1);
  const bool one = profiles_->count() == 1;
  profiles_->setCurrentIndex(one ? 0 : -1);
  useICCBox_->setEnabled(one);
  profiles_->setEnabled(one);
}

// Leaves the choice of an entry to the callers. Each item shows the bare file name and carries the
// full path as its data, which chooseProfile searches and onProfile passes to the printer.
void CPrinterSettingsUI::fillProfiles() {
  profiles_->clear();
  QString list;
  VEYRA_CHECK(printer_->GetICMProfiles(u'|', &list), printer_.Get());
  ComPtr<ITREVOProfileIO> io;
  if (icc_) (void)queryInterface(icc_.Get(), io.ReleaseAndGetAddressOf());
  // Empty parts are skipped: "a.icc||b.icc" gives two entries, and an empty list gives none.
  for (const QString& path : list.split(u'|', Qt::SkipEmptyParts)) {
    char own = 0;
    // Without the interface, or when the call fails, the profile counts as foreign and only its
    // icon differs; it can still be chosen.
    if (!io || FAILED(io->IsTREVOProfile(path, &own))) own = 0;
    profiles_->addItem(profileIcon(own != 0), QFileInfo(path).fileName(), path);
  }
}

// Expects the list from fillProfiles and the printer's setting in useICC_. The controls are
// available only if there are profiles and EnableICCForEveryPrinter has not switched them off.
void CPrinterSettingsUI::chooseProfile() {
  const bool controls = profiles_->count() > 0 && iccForEveryPrinter_;
  useICCBox_->setEnabled(controls);
  profiles_->setEnabled(controls && useICC_);
  if (!controls) {
    // Clears only the check mark. useICC_ and the printer's own setting stay as they are, while
    // UseICC() now answers false because it reads the box.
    useICCBox_->setChecked(false);
    return;
  }
  if (!useICC_) return;
  QString path;
  VEYRA_CHECK(printer_->GetICMPath(&path), printer_.Get());
  // findData gives -1 for a path that is not listed, and max turns that into the first entry,
  // which exists because the list is not empty here.
  const int entry = std::max(0, profiles_->findData(path));
  profiles_->setCurrentIndex(entry);
  const QString chosen = profiles_->itemData(entry).toString();
  // Written back even if the path was found, so that after the fallback to the first entry the
  // printer and the list name the same profile.
  VEYRA_CHECK(printer_->SetICMProfile(chosen), printer_.Get());
  warnOlderProfile(chosen);
}

// Purely advisory: a missing interface or a failed check gives no warning and no error.
void CPrinterSettingsUI::warnOlderProfile(const QString& path) {
  if (quiet_ || !icc_) return;
  ComPtr<ITREVOProfileIO2> io;
  char older = 0;
  if (SUCCEEDED(queryInterface(icc_.Get(), io.ReleaseAndGetAddressOf())) &&
      SUCCEEDED(io->IsTREVO2002Profile(path, &older)) && older)
    dialogs::showWarning(kOlderProfileWarning);
}

bool CPrinterSettingsUI::UseICC() const { return useICCBox_->isChecked(); }

// Changes the widgets only, not the printer. Its effect lasts until a new selection runs
// chooseProfile, which sets the controls again; EnableICCForEveryPrinter also stores the flag that
// chooseProfile reads.
void CPrinterSettingsUI::EnableICC(bool on) {
  useICCBox_->setEnabled(on);
  profiles_->setEnabled(on);
  if (!on) useICCBox_->setChecked(false);
}

void CPrinterSettingsUI::EnableICCForEveryPrinter(bool on) {
  iccForEveryPrinter_ = on;
  EnableICC(on);
}

void CPrinterSettingsUI::EnablePrinterSelection(bool on) { list_->setEnabled(on); }

void CPrinterSettingsUI::onProperties() {
  if (!printer_) return;
  int status = 2;
  // Off while the properties are open, so a second click cannot open them again. The result is
  // checked only after the button is back on, or a failure would leave it disabled.
  properties_->setEnabled(false);
  const HRESULT hr = printer_->ShowProperties(this, &status);
  properties_->setEnabled(true);
  VEYRA_CHECK(hr, printer_.Get());
  // Only status 1 counts as a change; the starting value 2 and other results leave the panel as it
  // is and send no signal.
  if (status != 1) return;
  UpdateUI();
  showCopies();
  post(&CPrinterSettingsUI::settingsChanged);
}

void CPrinterSettingsUI::onOrientation(short orientation) {
  if (!printer_) return;
  devMode()->orientation = orientation;
  picture_->setPixmap(orientation == 2 ? landscape_ : portrait_);
  // The size and paper texts are read again from the printer after the orientation was written to
  // its record.
  showInfoTexts();
  post(&CPrinterSettingsUI::settingsChanged);
}

void CPrinterSettingsUI::onCopies() { UpdateCopies(); }

void CPrinterSettingsUI::onUseICC(bool on) {
  if (!printer_) return;
  VEYRA_CHECK(printer_->SetUseICC(on ? 1 : 0), printer_.Get());
  useICC_ = on;
  profiles_->setEnabled(on);
  if (on && profiles_->count() > 0) {
    profiles_->setCurrentIndex(0);
    // Called directly because setCurrentIndex does not send activated. onProfile posts
    // settingsChanged itself, so the return avoids sending it twice.
    onProfile(0);
    return;
  }
  post(&CPrinterSettingsUI::settingsChanged);
}

void CPrinterSettingsUI::onProfile(int entry) {
  if (!printer_ || entry < 0) return;
  const QString path = profiles_->itemData(entry).toString();
  VEYRA_CHECK(printer_->SetICMProfile(path), printer_.Get());
  warnOlderProfile(path);
  // Queued, so the observers below are called before the slots of settingsChanged run. A manager
  // without IObserving is simply skipped.
  post(&CPrinterSettingsUI::settingsChanged);
  ComPtr<IObserving> observing;
  if (SUCCEEDED(queryInterface(printers_.Get(), observing.ReleaseAndGetAddressOf())))
    VEYRA_CHECK(observing->InformObservers(ObserverEvent_PrinterProfileChanged, nullptr, 0), observing.Get());
}

void CPrinterSettingsUI::onStatusTimer() {
  // The timer runs even when no printer could be selected.
  if (!printer_) return;
  QString status;
  VEYRA_CHECK(printer_->GetStatus(&status), printer_.Get());
  showStatus(status);
}

// Texts other than "Ready", "Busy", "Stopped" and "Gone" leave the status as it was.
void CPrinterSettingsUI::showStatus(const QString& status) {
  if (status == QLatin1String("Ready")) status_->setText(readyText_);
  if (status == QLatin1String("Busy")) status_->setText(busyText_);
  if (status == QLatin1String("Gone")) status_->setText(goneText_);
  // Only a stopped queue is asked for a reason, which is appended when there is one, as in
  // "Stopped - out of paper".
  if (status != QLatin1String("Stopped")) return;
  QString reason;
  VEYRA_CHECK(printer_->GetStopReason(&reason), printer_.Get());
  status_->setText(reason.isEmpty() ? stoppedText_ : stoppedText_ + QStringLiteral(" - ") + reason);
}

// Asks the printer now instead of relying on the last timer tick, and updates the label too. The
// text handed out is the label's, so it is the one the user sees; without a printer, text is left
// untouched.
bool CPrinterSettingsUI::QueueStopped(QString* text) {
  if (!printer_) return false;
  QString status;
  VEYRA_CHECK(printer_->GetStatus(&status), printer_.Get());
  showStatus(status);
  if (text) *text = status_->text();
  return status == QLatin1String("Stopped");
}

bool CPrinterSettingsUI::QueueGone() {
  if (!printer_) return false;
  QString status;
  VEYRA_CHECK(printer_->GetStatus(&status), printer_.Get());
  showStatus(status);
  return status == QLatin1String("Gone");
}

// True only if the queue has lost its paper and another was taken. False covers no printer, a file
// printer and an unchanged paper alike, so it does not signal a failure.
bool CPrinterSettingsUI::RefreshQueue() {
  if (!printer_) return false;
  QString lost, taken;
  const HRESULT hr = printer_->RefreshQueue(&lost, &taken);
  if (hr == E_NOTIMPL) return false;  // a file printer
  VEYRA_CHECK(hr, printer_.Get());
  QString status;
  VEYRA_CHECK(printer_->GetStatus(&status), printer_.Get());
  showStatus(status);
  if (lost.isEmpty()) return false;
  QString name;
  VEYRA_CHECK(printer_->GetName(&name), printer_.Get());
  // Before the message, so the panel already shows the new paper while the user reads it.
  UpdateUI();
  dialogs::askCustom(
      textOr(kWarningTitle, "Warning"),
      QStringLiteral(
          "The printer \"%1\" has no paper \"%2\" any more. Its paper \"%3\" is taken: see the layout again.")
          .arg(name, lost, taken),
      MB_OK | MB_ICONWARNING);
  post(&CPrinterSettingsUI::settingsChanged);
  return true;
}

// Delivers the signal from the event loop, after the current handler has returned, so receivers do
// not run in the middle of SelectPrinter or RefreshQueue. With the panel as context object, a call
// still waiting is dropped when the panel is destroyed.
void CPrinterSettingsUI::post(void (CPrinterSettingsUI::*signal)()) {
  QMetaObject::invokeMethod(
      this, [this, signal] { (this->*signal)(); }, Qt::QueuedConnection);
}

}  // namespace veyra::print
