/*
 * Lets the user set up a colour-book print and runs it. Sizes flow one way: printer and header
 * choice give the page size in computePageSizes(), which goes on to computeBlockSizes() for the
 * block size and its limits. The print button gathers the fields, the browser's options and the
 * gamut tests into one job, and printBlocks() draws it on a surface made for the kind of printer.
 * Slots run inside handlerGuard(), so the helpers can report failures by exception. The browser's
 * own print command, which opens this dialog, is defined here too.
 */
#include "print_dialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "color_view_dialog.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/icc.h"
#include "framework/interfaces/printer_mgr.h"
#include "framework/interfaces/printing_out_of_process.h"
#include "framework/interfaces/trevo_profile_io.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "print_blocks.h"
#include "services/service_registry/service_registry.h"
#include "swatchery_texts.h"
#include "ui/dialogs/help_context.h"
#include "ui/fields/dimension_field.h"
#include "ui/printer_panel/printer_settings_ui.h"
#include "ui/widgets/veyra_edit.h"
#include "ui/widgets/view_progress.h"

namespace veyra::swatchery {

namespace {

constexpr int kMaxPerPage = 20;
constexpr double kMmPerInch = 25.4;
constexpr double kMinBlock = 0.03937007874015748;  // 1 mm in inches
constexpr double kDefaultTolerance = 2.0;

// The range is set before the value. Callers pass a value already within 1 to 20, as the dialog's
// constructor clamps it.
widgets::CVeyraEdit* countEdit(QWidget* parent, int id, int value) {
  auto* e = new widgets::CVeyraEdit(parent);
  e->setObjectName(QString::number(id));
  e->SetEditMode(EditMode_Numeric);
  e->SetMinRange(1);
  e->SetMaxRange(kMaxPerPage);
  e->UseArrowKeys(true);
  e->setMaxLength(2);
  e->SetValue(value);
  return e;
}

// The edit's step buttons (its buddy spin), bounded as the edit is.
QWidget* spinFor(widgets::CVeyraEdit* edit, int id, QWidget* parent) {
  auto* box = new QWidget(parent);
  box->setObjectName(QString::number(id));
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (const int step : {1, -1}) {
    auto* b = new QToolButton(box);
    b->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
    b->setFixedSize(16, 11);
    layout->addWidget(b);
    QObject::connect(b, &QToolButton::clicked, edit,
                     [edit, step] { edit->SetValue(std::clamp(edit->GetValue() + step, 1, kMaxPerPage)); });
  }
  return box;
}

fields::CDimensionField* lengthField(QWidget* parent, int id) {
  auto* f = new fields::CDimensionField(LengthUnit_mm, parent);
  f->setObjectName(QString::number(id));
  return f;
}

QCheckBox* check(QWidget* parent, int id, const QString& text, bool on) {
  auto* c = new QCheckBox(text, parent);
  c->setObjectName(QString::number(id));
  c->setChecked(on);
  return c;
}

struct Resolution {
  unsigned x = 0, y = 0;
};

Resolution resolutionOf(IPrinter* printer) {
  Resolution r;
  VEYRA_CHECK(printer->GetResolutionDPI(&r.x, &r.y), printer);
  // A resolution of 0 would turn every length into 0 pixels, so it is reported like a failed call
  // even though the printer answered with success.
  if (r.x == 0 || r.y == 0) MakeException(E_FAIL, printer, VEYRA_SOURCE_FILE, __LINE__);
  return r;
}

double gamutTolerance() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  double deltaE = kDefaultTolerance;
  // The default is assigned again because a failed call may have written to the variable.
  if (!settings || FAILED(settings->GetGamutDeltaE(&deltaE))) deltaE = kDefaultTolerance;
  return deltaE;
}

// A file printer is drawn to by an object inside this process, any other by one in a separate
// server process. A success code with no object is still a failure, reported as E_FAIL, so callers
// get a usable surface or an exception.
ComPtr<IPrintingOutOfProcess> makeSurface(bool filePrinter) {
  ComPtr<IPrintingOutOfProcess> surface;
  const HRESULT hr =
      CoCreateInstance(CLSID_PrintingOutOfProcess, nullptr, filePrinter ? CLSCTX_INPROC_SERVER : CLSCTX_LOCAL_SERVER,
                       iid_of<IPrintingOutOfProcess>(), reinterpret_cast<void**>(surface.ReleaseAndGetAddressOf()));
  if (FAILED(hr) || !surface) MakeException(FAILED(hr) ? hr : E_FAIL, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  return surface;
}

// The gamut tests of the marks: the colour transform with the printer's own profile as its
// destination when it is one; released at the end of the job.
class GamutMarks {
 public:
  GamutMarks(IPrinter* printer, bool wanted) {
    // With no mark asked for, no colour transform is created; both tests then come out empty and
    // the destructor has nothing to release.
    if (!wanted) return;
    HRESULT hr = S_OK;
    icc_ = createInstance<IICC>(GUID::parse(kICCClassId), &hr);
    if (!icc_) MakeException(FAILED(hr) ? hr : E_NOINTERFACE, nullptr, VEYRA_SOURCE_FILE, __LINE__);
    ComPtr<ITREVOProfileIO> io;
    VEYRA_CHECK(queryInterface(icc_.Get(), io.ReleaseAndGetAddressOf()), icc_.Get());
    QString path;
    VEYRA_CHECK(printer->GetICMPath(&path), printer);
    char own = 0;
    // A failed query counts as "not its own profile": the destination is then simply left as it is
    // and the job goes on. Only a failure to load a recognised profile stops it.
    if (!path.isEmpty() && SUCCEEDED(io->IsTREVOProfile(path, &own)) && own)
      VEYRA_CHECK(icc_->TREVOSetDstProfileFromFile(path), icc_.Get());
    char available = 0;
    monitor_ = SUCCEEDED(icc_->IsMonitorGamutAvailable(&available)) && available;
    // Reset so that the monitor's answer cannot stand in for the printer's if the next call leaves
    // the variable alone.
    available = 0;
    printer_ = SUCCEEDED(icc_->IsPrinterGamutAvailable(&available)) && available;
    tolerance_ = gamutTolerance();
  }
  ~GamutMarks() {
    if (icc_) (void)icc_->ReleaseAllInterfaces();
  }
  // The tests handed out point at this object, and its destructor releases the transform's
  // interfaces, so a copy would release them while the first is still in use.
  GamutMarks(const GamutMarks&) = delete;
  GamutMarks& operator=(const GamutMarks&) = delete;

  // An empty function tells printBlocks() to leave the mark out. A non-empty one captures this and
  // must not be called after the object is gone.
  std::function<bool(const float*)> monitorTest() {
    if (!monitor_) return {};
    return [this](const float* lab) { return inside(lab, &IICC::IsOutOfMonitorGamut); };
  }
  std::function<bool(const float*)> printerTest() {
    if (!printer_) return {};
    return [this](const float* lab) { return inside(lab, &IICC::IsOutOfPrinterGamut); };
  }

 private:
  // Turns the transform's "out of gamut" answer into "inside", with the member pointer choosing
  // monitor or printer.
  bool inside(const float* lab, HRESULT (IICC::*outOf)(double*, double, char*)) {
    // The call takes a non-const array of doubles. The copy converts the floats and keeps the
    // caller's values untouched, which matters because drawBlock() passes the same Lab to both
    // tests.
    double value[3] = {lab[0], lab[1], lab[2]};
    char out = 1;
    VEYRA_CHECK((icc_.Get()->*outOf)(value, tolerance_, &out), icc_.Get());
    return !out;
  }
  ComPtr<IICC> icc_;
  bool monitor_ = false, printer_ = false;
  double tolerance_ = kDefaultTolerance;
};

}  // namespace

CColorViewPrintDialog::CColorViewPrintDialog(CColorViewDialog* browser, const std::vector<ColorEntry>& entries,
                                             int columns, int rows, QWidget* parent, IPrinterMgr* printers,
                                             long firstBlock)
    : QDialog(parent),
      browser_(browser),
      entries_(entries),
      firstBlock_(firstBlock),
      printers_(printers),
      startColumns_(std::clamp(columns, 1, kMaxPerPage)),
      startRows_(std::clamp(rows, 1, kMaxPerPage)),
      makeSurface_(&makeSurface) {
  setObjectName(QString::number(kPrintTemplate));
  setWindowTitle(QStringLiteral("Print colours"));
  setModal(true);
  buildControls();
  // Has to follow buildControls(), whose check box and fields it uses. It is called directly
  // because the signals connected there report later changes, not the starting state.
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { computePageSizes(); });
}

CColorViewPrintDialog::~CColorViewPrintDialog() = default;

// Controls get their starting values first and the signals are connected last, so filling in the
// counts does not set off a calculation, or a change in the browser, while fields are still
// missing.
void CColorViewPrintDialog::buildControls() {
  auto* layout = new QVBoxLayout(this);
  panel_ = new print::CPrinterSettingsUI(this);
  panel_->Create(5, 5, printers_.Get(), 200, this, 0);
  layout->addWidget(panel_);
  panel_->show();

  auto* grid = new QGridLayout;
  columns_ = countEdit(this, 249, startColumns_);
  rows_ = countEdit(this, 250, startRows_);
  pageWidth_ = lengthField(this, 240);
  pageHeight_ = lengthField(this, 241);
  blockWidth_ = lengthField(this, 244);
  blockHeight_ = lengthField(this, 245);
  auto* columnsLabel = new QLabel(QStringLiteral("&Columns:"), this);
  columnsLabel->setBuddy(columns_);
  auto* rowsLabel = new QLabel(QStringLiteral("&Rows:"), this);
  rowsLabel->setBuddy(rows_);
  grid->addWidget(columnsLabel, 0, 0);
  grid->addWidget(columns_, 0, 1);
  grid->addWidget(spinFor(columns_, 242, this), 0, 2);
  grid->addWidget(rowsLabel, 1, 0);
  grid->addWidget(rows_, 1, 1);
  grid->addWidget(spinFor(rows_, 243, this), 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Page width:"), this), 0, 3);
  grid->addWidget(pageWidth_, 0, 4);
  grid->addWidget(new QLabel(QStringLiteral("Page height:"), this), 1, 3);
  grid->addWidget(pageHeight_, 1, 4);
  grid->addWidget(new QLabel(QStringLiteral("Block width:"), this), 2, 3);
  grid->addWidget(blockWidth_, 2, 4);
  grid->addWidget(new QLabel(QStringLiteral("Block height:"), this), 3, 3);
  grid->addWidget(blockHeight_, 3, 4);
  layout->addLayout(grid);

  header_ = check(this, 246, QStringLiteral("&Header on every page"), false);
  header1_ = new QLineEdit(this);
  header1_->setObjectName(QStringLiteral("251"));
  header2_ = new QLineEdit(this);
  header2_->setObjectName(QStringLiteral("247"));
  header1_->setPlaceholderText(QStringLiteral("First line of the header"));
  header2_->setPlaceholderText(QStringLiteral("Second line of the header"));
  header1_->setEnabled(false);
  header2_->setEnabled(false);
  text_ = check(this, 224, QStringLiteral("&Text under the blocks"), true);
  all_ = check(this, 238, QStringLiteral("&All colours"), true);
  for (QWidget* w : std::initializer_list<QWidget*>{header_, header1_, header2_, text_, all_}) layout->addWidget(w);

  auto* buttons = new QHBoxLayout;
  print_ = new QPushButton(QStringLiteral("&Print"), this);
  print_->setObjectName(QStringLiteral("256"));
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  close->setObjectName(QStringLiteral("2"));
  buttons->addStretch(1);
  buttons->addWidget(print_);
  buttons->addWidget(close);
  layout->addLayout(buttons);

  const auto guarded = [this](void (CColorViewPrintDialog::*f)()) {
    // this and f are captured by value, because the inner lambda lives on in the connection after
    // guarded has gone.
    return [this, f] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { (this->*f)(); }); };
  };
  connect(header_, &QCheckBox::toggled, this, guarded(&CColorViewPrintDialog::headerToggled));
  // A new count changes only the block sizes; a new printer or new settings change the page, and
  // the blocks after it.
  connect(columns_, &QLineEdit::textChanged, this, guarded(&CColorViewPrintDialog::computeBlockSizes));
  connect(rows_, &QLineEdit::textChanged, this, guarded(&CColorViewPrintDialog::computeBlockSizes));
  connect(panel_, &print::CPrinterSettingsUI::settingsChanged, this, guarded(&CColorViewPrintDialog::computePageSizes));
  connect(panel_, &print::CPrinterSettingsUI::printerChanged, this, guarded(&CColorViewPrintDialog::computePageSizes));
  connect(print_, &QPushButton::clicked, this, guarded(&CColorViewPrintDialog::print));
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// Empty when the panel has no printer to give, so callers test the result before use.
ComPtr<IPrinter> CColorViewPrintDialog::selectedPrinter() const {
  ComPtr<IPrinter> printer;
  panel_->GetSelectedPrinter(printer.ReleaseAndGetAddressOf());
  return printer;
}

void CColorViewPrintDialog::headerToggled() {
  const bool on = header_->isChecked();
  header1_->setEnabled(on);
  header2_->setEnabled(on);
  // The header takes its margin out of the page height, so the page and the blocks are worked out
  // again.
  computePageSizes();
  if (on) header1_->setFocus();
}

void CColorViewPrintDialog::computePageSizes() {
  const ComPtr<IPrinter> printer = selectedPrinter();
  if (!printer) return;
  double offsetX = 0, offsetY = 0, width = 0, height = 0;
  VEYRA_CHECK(printer->GetPrintableAreaInfo(&offsetX, &offsetY, &width, &height), printer.Get());
  const Resolution r = resolutionOf(printer.Get());
  char file = 0;
  VEYRA_CHECK(printer->IsFilePrinter(&file), printer.Get());
  // A file has no paper size of its own in pixels, so it is told one: 8 inches at 300 pixels per
  // inch become 2400.
  if (file) VEYRA_CHECK(printer->SetFilePixel(unsigned(width * r.x), unsigned(height * r.y)), printer.Get());
  // Only the height shrinks: 11 inches are 279.4 mm, and 269.4 mm with the header. printBlocks()
  // starts its first row the same 10 mm down.
  const double margin = header_->isChecked() ? kHeaderMargin : 0.0;
  // The field wants pixels per millimetre: 300 per inch is about 11.81. The two directions are set
  // apart because a printer's resolutions may differ.
  pageHeight_->SetRes(r.y / kMmPerInch);
  pageHeight_->SetMm((height - margin) * kMmPerInch);
  pageWidth_->SetRes(r.x / kMmPerInch);
  pageWidth_->SetMm(width * kMmPerInch);
  computeBlockSizes();
}

// Derives the largest blocks that fit the counts and writes them into the size fields. A size
// typed by hand is therefore replaced whenever a count, the printer, its settings or the header
// changes.
void CColorViewPrintDialog::computeBlockSizes() {
  const int columns = columns_->GetValue(), rows = rows_->GetValue();
  // A field being typed into (empty, or out of range) changes nothing yet.
  if (columns < 1 || rows < 1 || columns > kMaxPerPage || rows > kMaxPerPage) return;
  if (const ComPtr<IPrinter> printer = selectedPrinter()) {
    const Resolution r = resolutionOf(printer.Get());
    const BlockSize b =
        blockSizeFor(pageWidth_->GetMm() / kMmPerInch, pageHeight_->GetMm() / kMmPerInch, columns, rows);
    // The calculated length becomes the upper limit as well as the value, so a block can be made
    // smaller by hand but not larger than its cell allows. At 300 pixels per inch a length of
    // 1.778 inches gives limits of 11 and 533 pixels.
    const auto bound = [](fields::CDimensionField* f, double res, double length) {
      f->SetRes(res / kMmPerInch);
      f->SetMaxFP(int(length * res));
      f->SetMinFP(int(kMinBlock * res));
      f->SetMm(length * kMmPerInch);
    };
    bound(blockHeight_, r.y, b.height);
    bound(blockWidth_, r.x, b.width);
  }
  // Outside the printer test on purpose of the flow: the browser's grid follows the counts even
  // when no printer is selected. Rows come first in this call, while blockSizeFor() takes columns
  // first.
  if (browser_) browser_->applyRowsCols(rows, columns);
}

void CColorViewPrintDialog::print() {
  const ComPtr<IPrinter> printer = selectedPrinter();
  if (!printer) return;
  // Keeps a second print, or a changed field, from coming in while the job runs. The local
  // object's destructor enables the dialog again on return and also when printJob() throws.
  setEnabled(false);
  struct Enable {
    QWidget* w;
    ~Enable() { w->setEnabled(true); }
  } enableAgain{this};
  printJob(printer.Get());
}

void CColorViewPrintDialog::printJob(IPrinter* printer) {
  const Resolution r = resolutionOf(printer);
  PrintBlocksJob job;
  // A count field may be empty or out of range at this moment, which computeBlockSizes() passes
  // over; the job needs a real count, so 0 becomes 1 and 45 becomes 20.
  job.columns = std::clamp(columns_->GetValue(), 1, kMaxPerPage);
  job.rows = std::clamp(rows_->GetValue(), 1, kMaxPerPage);
  job.header = header_->isChecked();
  job.text = text_->isChecked();
  job.allColours = all_->isChecked();
  job.firstBlock = firstBlock_;
  job.resX = r.x, job.resY = r.y;
  // Read in pixels, the unit the surface draws in, at the resolution computeBlockSizes() last gave
  // the field.
  job.blockWidth = blockWidth_->GetFp();
  job.blockHeight = blockHeight_->GetFp();
  job.pageWidth = pageWidth_->GetFp();
  // Without a browser the job's defaults stand: names under the blocks, no Lab values, no gamut
  // marks and no set name.
  if (browser_) {
    job.showLab = browser_->option(32786);
    job.showNames = browser_->option(32777);
    job.showMonitor = browser_->option(32808);
    job.showPrinter = browser_->option(32809);
    job.setName = browser_->setName();
  }
  // Must stay alive until printBlocks() returns, because the two tests below point into it.
  GamutMarks marks(printer, job.showMonitor || job.showPrinter);
  job.inMonitorGamut = marks.monitorTest();
  job.inPrinterGamut = marks.printerTest();
  job.appTitle = QCoreApplication::applicationName();
  // The window-title text ends in its separator, which the job name does not repeat.
  QString suffix = resourceString(ColorBookTitle).trimmed();
  // For example, "Colour books - " is trimmed to "Colour books -", then loses the dash and the
  // space before it and gives "Colour books".
  if (suffix.endsWith(u'-')) suffix = suffix.chopped(1).trimmed();
  job.jobName = QStringLiteral("%1 - %2").arg(job.appTitle, suffix);
  job.header1 = header1_->text();
  job.header2 = header2_->text();
  job.date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);

  char file = 0;
  VEYRA_CHECK(printer->IsFilePrinter(&file), printer);
  const ComPtr<IPrintingOutOfProcess> surface = makeSurface_(file != 0);
  // makeSurface() throws instead of returning null; this test guards the use below whatever
  // function makeSurface_ holds.
  if (!surface) MakeException(E_FAIL, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  VEYRA_CHECK(surface->SetFilePrinterMode(file), surface.Get());
  widgets::ViewProgress progress;
  progress.Begin(nullptr);
  // The two answers are opposites: Update() returns true to stop, goOn true to continue. The
  // percentage is kept at 0 or above because a negative number would become huge as unsigned.
  job.goOn = [&progress](int percent) { return !progress.Update(unsigned(std::max(0, percent))); };
  char useICC = 0;
  VEYRA_CHECK(printer->GetUseICC(&useICC), printer);
  // Colour handling and file mode are both set before printBlocks() starts the document.
  VEYRA_CHECK(surface->UseICC(useICC), surface.Get());
  // The result is not used: a job the user cancels ends quietly, whereas a failure arrives as an
  // exception.
  printBlocks(surface.Get(), printer, entries_, job);
}

}  // namespace veyra::swatchery

namespace veyra::swatchery {

// Opens the dialog with the grid's present layout. The first block number lets a print without
// "All colours" begin at the block the control reports as first. The dialog lives on the stack and
// exec() blocks, so it is gone when this returns.
void CColorViewDialog::printColours() {
  short rows = 0, columns = 0, first = 0;
  VEYRA_CHECK(control_->GetRows(&rows), control_);
  VEYRA_CHECK(control_->GetColumns(&columns), control_);
  VEYRA_CHECK(control_->GetFirstBlockNr(&first), control_);
  CColorViewPrintDialog dialog(this, entries_, columns, rows, this, printers_.Get(), first);
  dialog.exec();
}

bool CColorViewPrintDialog::event(QEvent* e) {
  if (dialogs::handleHelpKey(e, 1775)) return true;
  return QDialog::event(e);
}

}  // namespace veyra::swatchery
