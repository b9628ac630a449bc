// The browser's print dialog over a printer of the fake manager (a file printer of 8 x 10.8
// inches at 254 dpi) and a recording surface: page and block sizes from the printer and the
// grid, the header's margin, columns and rows reaching the browser's grid and stored size,
// the pages with their headers, one page from the first shown block, Escape stopping after
// the current block, the monitor marks against transicc's round trip through sRGB and the
// printer marks from the printer's own profile.
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <array>
#include <cmath>

#include "colour/icc/icc_manager.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/icc.h"
#include "framework/interfaces/veyra_app_class.h"
#include "funclib/colour_conversion/colour_space.h"
#include "swatchery_fixture.h"
#include "testsupport/fake_app_itf.h"
#include "testsupport/fake_printer_mgr.h"
#include "testsupport/own_printer_profile.h"
#include "testsupport/recording_surface.h"
#include "testsupport/temp_env.h"
#include "testsupport/transicc.h"
#include "ui/colourbooks/print_dialog.h"
#include "ui/fields/dimension_field.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::swatchery::test {
namespace {

// The fixture copies this installed profile, so SetUp fails where the file is absent.
const QString kSrgb = QStringLiteral("/usr/share/color/icc/colord/sRGB.icc");

// Its numbers agree with each other: 8 and 10.8 inches at 254 dpi are 2032 and 2743.2 pixels, and
// the file size is given as 2032 by 2743. A change to one of them needs the others changed too.
class SizedPrinter : public veyra::test::FakePrinter {
 public:
  SizedPrinter() : FakePrinter(kSrgb, false) {
    filePrinter = true;
    name = QStringLiteral("File");
  }
  // Hands out the address of a member, so the result is usable only while this printer lives.
  HRESULT GetDevMode(VeyraDevMode** out) override {
    *out = &mode;
    return S_OK;
  }
  HRESULT GetResolutionDPI(unsigned int* x, unsigned int* y) override {
    *x = *y = 254;  // 10 pixels per millimetre
    return S_OK;
  }
  HRESULT GetPrintableAreaInfo(double* ox, double* oy, double* w, double* h) override {
    *ox = *oy = 0;
    *w = 8;
    *h = 10.8;
    return S_OK;
  }
  // Keeps what the dialog sets, so that a test can compare it with the file size.
  HRESULT SetFilePixel(unsigned int w, unsigned int h) override {
    filePixels = {w, h};
    return S_OK;
  }
  HRESULT GetCurrentPaperNr(unsigned int* n) override {
    *n = 0;
    return S_OK;
  }
  HRESULT GetFileSize(double* w, double* h) override {
    *w = 2032, *h = 2743;
    return S_OK;
  }
  HRESULT IsUsedPaperSize(char* out) override {
    *out = 0;
    return S_OK;
  }
  HRESULT GetStatus(QString* out) override {
    *out = QStringLiteral("Ready");
    return S_OK;
  }
  // Answers with the current path, which lets a test give the printer another profile by changing
  // that one member.
  HRESULT GetICMProfiles(QChar, QString* out) override {
    *out = path;
    return S_OK;
  }
  VeyraDevMode mode;
  std::array<unsigned, 2> filePixels{0, 0};
};

class SizedPrinters : public veyra::test::FakePrinterMgr {
 public:
  HRESULT GetNrOfPrinters(unsigned int* out) override {
    *out = 1;
    return S_OK;
  }
  HRESULT GetLastUsedPrinter(int* out) override {
    *out = 0;
    return S_OK;
  }
  // Detach passes on the reference the temporary has taken, so the caller owns it and must release
  // it.
  HRESULT GetPrinterObj(unsigned int n, IPrinter** out) override {
    *out = n == 0 ? ComPtr<IPrinter>(printer).Detach() : nullptr;
    return n == 0 ? S_OK : E_INVALIDARG;
  }
  ComPtr<SizedPrinter> printer = makeComObject<SizedPrinter>();
};

// Blocks and texts in order: "B x,y wxh" and "T align x,y text".
class DialogSurface : public veyra::test::RecordingSurface {
 public:
  HRESULT FillSolidRect(int x, int y, int w, int h, float, float, float) override {
    drawn << QStringLiteral("B %1,%2 %3x%4").arg(x).arg(y).arg(w).arg(h);
    // The block is already in the list when the callback runs, so the number it gets counts the
    // current block, starting from 1.
    if (onBlock) onBlock(int(drawn.filter(QRegularExpression(QStringLiteral("^B "))).size()));
    return S_OK;
  }
  HRESULT SetTextAlign(unsigned int a) override {
    align = a;
    return S_OK;
  }
  HRESULT TextOut(int x, int y, const QString& text, char transparent) override {
    drawn << QStringLiteral("T %1 %2,%3 %4").arg(align).arg(x).arg(y).arg(text);
    return RecordingSurface::TextOut(x, y, text, transparent);
  }
  QStringList blocks() const { return drawn.filter(QRegularExpression(QStringLiteral("^B "))); }
  QStringList drawn;
  unsigned align = 0;
  std::function<void(int)> onBlock;
};

class PrintDialogTest : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped()) return;
    makeManager();
    manager->SetPrinterMgr(printers.Get());
    // The printer panel reads the settings store.
    const QString data = veyra::test::freshDir(QStringLiteral("print-dialog-data"));
    // The profile is in the data folder before the settings store is pointed at that folder.
    ASSERT_TRUE(QFile::copy(kSrgb, data + QStringLiteral("/sRGB.icm")));
    DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
    ASSERT_TRUE(settings);
    ASSERT_EQ(settings->SetDataDir(data), S_OK);
  }
  void TearDown() override {
    // The base fixture goes first, while the settings store that the printer panel reads still
    // exists. The reference is dropped before the registry itself is released.
    BooksTest::TearDown();
    settings.Reset();
    DllReleaseVeyraRegistry(false);
  }
  // The book of n colours made first (none: it is there).
  CColorViewDialog* open(const QString& name, int n) {
    // With n = 0 the book must exist already; the tests that fill in their own colours use it this
    // way.
    if (n > 0) book(name, n);
    EXPECT_EQ(manager->OpenColorSet(ColorSetType_Book, name), S_OK);
    ComPtr<IColorView> v;
    manager->IsColorSetOpen(ColorSetType_Book, name, v.ReleaseAndGetAddressOf());
    return v ? windowOf(v.Get()) : nullptr;
  }
  std::unique_ptr<CColorViewPrintDialog> dialog(CColorViewDialog* w, int columns, int rows, long first = 0) {
    auto d = std::make_unique<CColorViewPrintDialog>(w, w->entries(), columns, rows, w, printers.Get(), first);
    // Every job gets the same surface, so what it records adds up over several prints until a test
    // clears it. The choice between file and printer is kept in fileMode.
    d->setSurfaceMaker([this](bool file) {
      fileMode = file;
      return ComPtr<IPrintingOutOfProcess>(surface);
    });
    return d;
  }

  ComPtr<IGeneralSettings> settings;
  ComPtr<SizedPrinters> printers = makeComObject<SizedPrinters>();
  ComPtr<DialogSurface> surface = makeComObject<DialogSurface>();
  bool fileMode = false;
};

TEST_F(PrintDialogTest, SizesFollowThePrinterTheHeaderAndTheGrid) {
  CColorViewDialog* w = open(QStringLiteral("Pastel"), 12);
  ASSERT_TRUE(w);
  auto d = dialog(w, 5, 4);
  EXPECT_EQ(printers->printer->filePixels, (std::array<unsigned, 2>{2032, 2743})) << "the file's pixels";
  // This is 203.2 mm: the printer answers in inches and the field is read in millimetres.
  EXPECT_DOUBLE_EQ(d->pageWidthField()->GetMm(), 8 * 25.4);
  EXPECT_DOUBLE_EQ(d->pageHeightField()->GetMm(), 10.8 * 25.4);
  // The cell less a ninth of its width and a sixth of its height, in pixels.
  EXPECT_NEAR(d->blockWidthField()->GetFp(), (1.6 - 1.6 / 9) * 254, 1);
  // The cell is 10.8 / 4 = 2.7 inches high and loses 0.45, which leaves about 571.5 pixels. The
  // tolerance of 1 covers the rounding to whole pixels.
  EXPECT_NEAR(d->blockHeightField()->GetFp(), (2.7 - 2.7 / 6) * 254, 1);

  d->headerCheck()->setChecked(true);
  EXPECT_DOUBLE_EQ(d->pageHeightField()->GetMm(), 10.8 * 25.4 - 10) << "10 mm for the header";
  EXPECT_TRUE(d->header1Edit()->isEnabled());
  // 0.3937 inches are the header's 10 mm. They come off the page before it is divided into four
  // rows, so the block shrinks to about 550.7 pixels.
  EXPECT_NEAR(d->blockHeightField()->GetFp(), (10.8 - 0.3937007874015748) / 4 * 5 / 6 * 254, 1);
  d->headerCheck()->setChecked(false);
  EXPECT_FALSE(d->header2Edit()->isEnabled());

  // Setting the text is enough for the sizes to follow; no button has to be pressed.
  d->columnsEdit()->setText(QStringLiteral("1"));
  d->rowsEdit()->setText(QStringLiteral("1"));
  EXPECT_NEAR(d->blockWidthField()->GetFp(), 8 * 8.0 / 9 * 254, 1) << "one block fills the page less its gaps";
  EXPECT_NEAR(d->blockHeightField()->GetFp(), 10.8 * 5 / 6 * 254, 1);
  // Differs from the value before it and from the 4 at the start, so the 3 read back from the grid
  // must be this last entry.
  d->rowsEdit()->setText(QStringLiteral("3"));
  d->reject();
  short rows = 0, columns = 0;
  w->gridControl()->GetRows(&rows);
  w->gridControl()->GetColumns(&columns);
  EXPECT_EQ(rows, 3) << "the grid follows even though the dialog was cancelled";
  EXPECT_EQ(columns, 1);
  EXPECT_EQ(w->storedRows(), 3);
  EXPECT_EQ(w->storedColumns(), 1);
}

TEST_F(PrintDialogTest, PagesWithHeadersAndOnePageFromTheFirstBlock) {
  CColorViewDialog* w = open(QStringLiteral("Pastel"), 60);
  ASSERT_TRUE(w);
  // The first block is set to 50 from the start, yet the first print below ignores it: all colours
  // are asked for, and 60 at 20 a page make three pages.
  auto d = dialog(w, 5, 4, 50);
  d->headerCheck()->setChecked(true);
  d->header1Edit()->setText(QStringLiteral("Spring"));
  d->header2Edit()->setText(QStringLiteral("Proof"));
  d->printButton()->click();
  // Printing has returned and the dialog can be used again.
  EXPECT_TRUE(d->isEnabled());
  EXPECT_TRUE(fileMode);
  EXPECT_EQ(surface->blocks().size(), 60);
  EXPECT_EQ(surface->callsOf({QStringLiteral("StartPage")}).size(), 3);
  EXPECT_EQ(surface->callsOf({QStringLiteral("StartDoc")}),
            QStringList{QStringLiteral("StartDoc %1 - Colour book").arg(QCoreApplication::applicationName())});
  EXPECT_TRUE(surface->calls.contains(QStringLiteral("UseICC 1")));
  EXPECT_TRUE(surface->calls.contains(QStringLiteral("SetFilePrinterMode 1")));
  const int pageWidth = d->pageWidthField()->GetFp();
  EXPECT_EQ(surface->drawn.filter(QRegularExpression(QStringLiteral("^T 2 %1,0 ").arg(pageWidth))),
            (QStringList{QStringLiteral("T 2 %1,0 1/3").arg(pageWidth), QStringLiteral("T 2 %1,0 2/3").arg(pageWidth),
                         QStringLiteral("T 2 %1,0 3/3").arg(pageWidth)}));
  EXPECT_EQ(surface->drawn.filter(QStringLiteral(" Spring")).size(), 3);
  // The blocks begin 100 pixels down, so a left-aligned text at 0,0 can only be the header's
  // title, once on each page.
  EXPECT_EQ(surface->drawn.filter(QStringLiteral("T 0 0,0 ")).size(), 3) << "the application's name";
  // 100 is the header's 10 mm at 254 dpi; the name follows at the lower edge of the first block.
  EXPECT_TRUE(surface->drawn.contains(QStringLiteral("T 0 0,%1 C1").arg(100 + d->blockHeightField()->GetFp())))
      << "the name under the first block, below the header's 10 mm";

  // Both records must be emptied, since the second job draws on the same surface and its counts
  // would otherwise include the first.
  surface->drawn.clear();
  surface->calls.clear();
  d->allCheck()->setChecked(false);
  d->printButton()->click();
  EXPECT_EQ(surface->blocks().size(), 10) << "one page from block 50 holds the 10 left";
  EXPECT_EQ(surface->callsOf({QStringLiteral("StartPage")}).size(), 1);
  // The total counts the pages of this job, so it reads 1/1 and not 3/3.
  EXPECT_TRUE(surface->drawn.contains(QStringLiteral("T 2 %1,0 1/1").arg(pageWidth)));
}

TEST_F(PrintDialogTest, EscapeStopsAfterTheCurrentBlock) {
  CColorViewDialog* w = open(QStringLiteral("Pastel"), 30);
  ASSERT_TRUE(w);
  auto d = dialog(w, 5, 4);
  // Shown here so that the visibility check at the end can tell a dialog that stayed open from one
  // that was closed.
  d->show();
  surface->onBlock = [&](int n) {
    // Posted, not sent: the key waits until the job handles its events, which must happen before a
    // fourth block is drawn. A posted event belongs to the event queue, so it has to be created
    // with new.
    if (n == 3) QCoreApplication::postEvent(d.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  };
  d->printButton()->click();
  EXPECT_EQ(surface->blocks().size(), 3);
  EXPECT_EQ(surface->callsOf({QStringLiteral("AbortPrinting"), QStringLiteral("EndPage"), QStringLiteral("EndDoc")}),
            (QStringList{QStringLiteral("AbortPrinting"), QStringLiteral("EndPage"), QStringLiteral("EndDoc")}));
  EXPECT_TRUE(d->isVisible()) << "the key stops the job, not the dialog";
  EXPECT_TRUE(d->isEnabled());
}

// The monitor's round trip by transicc: Lab to sRGB in whole 8-bit steps and back; the colour
// difference.
std::optional<double> monitorRoundTrip(const float* lab) {
  const std::array<double, 3> in{lab[0], lab[1], lab[2]};
  auto rgb = veyra::test::transiccValues<3>(QStringLiteral("*Lab"), kSrgb, in, 1);
  if (!rgb) return std::nullopt;
  // Rounding and clamping to 0..255 is what a monitor value can hold. A colour beyond sRGB is cut
  // off here and comes back changed, which makes its difference large.
  for (double& v : *rgb) v = std::clamp(std::round(v), 0.0, 255.0);
  const auto back = veyra::test::transiccValues<3>(kSrgb, QStringLiteral("*Lab"), *rgb, 1);
  if (!back) return std::nullopt;
  // The straight distance in Lab. A failed conversion gives no value at all, so it cannot be taken
  // for a difference of 0.
  return std::hypot((*back)[0] - in[0], (*back)[1] - in[1], (*back)[2] - in[2]);
}

TEST_F(PrintDialogTest, MonitorMarksEqualTheSrgbRoundTrip) {
  if (!veyra::test::hasTransicc()) GTEST_SKIP() << "no transicc";
  // Colours spread over the XYZ cube, many beyond sRGB.
  const QString name = QStringLiteral("Spread");
  ASSERT_EQ(set->AddColorBook(name, 0), S_OK);
  // The factors spread the values without repeating a pattern: i = 12 gives X = 5 + 84 % 80 = 9, Y
  // = 5 + 156 % 90 = 71 and Z = 5 + 348 % 100 = 53.
  for (int i = 0; i < 40; ++i) {
    long id = 0;
    ASSERT_EQ(set->AddColor(name, ColorSetType_Book, QStringLiteral("S%1").arg(i + 1), 5 + (i * 7) % 80,
                            5 + (i * 13) % 90, 5 + (i * 29) % 100, 0, 0, &id),
              S_OK);
  }
  CColorViewDialog* w = open(name, 0);
  ASSERT_TRUE(w);
  // Switched on in the browser before the dialog is made; the printed marks depend on this option.
  w->runCommand(32808);
  ASSERT_TRUE(w->option(32808)) << "the monitor's gamut is there";
  auto d = dialog(w, 5, 4);
  d->printButton()->click();
  std::vector<bool> marked;
  for (const QString& s : surface->drawn) {
    // Each block opens a new entry and a mark after it belongs to that block. The names S1 to S40
    // cannot be mistaken for a mark, as none ends in a space and an M.
    if (s.startsWith(QStringLiteral("B "))) marked.push_back(false);
    if (s.endsWith(QStringLiteral(" M")) && !marked.empty()) marked.back() = true;
  }
  ASSERT_EQ(marked.size(), 40u);
  // The limit is read from the settings store and not written into the test, so a changed default
  // is followed.
  double tolerance = 0;
  ASSERT_EQ(settings->GetGamutDeltaE(&tolerance), S_OK);
  int in = 0, out = 0;
  for (std::size_t i = 0; i < marked.size(); ++i) {
    // Blocks are printed in the order of the entries, so one index serves both lists.
    const ColorEntry& e = w->entries()[i];
    const float xyz[3] = {e.x, e.y, e.z};
    float lab[3];
    XYZToLab(xyz, lab);
    const auto dE = monitorRoundTrip(lab);
    ASSERT_TRUE(dE);
    if (std::abs(*dE - tolerance) < 0.6) continue;  // left to either side's rounding
    EXPECT_EQ(marked[i], *dE <= tolerance) << i << " ΔE " << *dE;
    (*dE <= tolerance ? in : out)++;
  }
  // Both kinds must occur among the colours actually compared, or the loop could pass without
  // testing anything.
  EXPECT_GT(in, 0);
  EXPECT_GT(out, 0);
}

// With the printer's own profile the "P" marks follow the profile's gamut table, as an
// independent transform on the same profile answers at the store's tolerance.
TEST_F(PrintDialogTest, PrinterMarksFollowThePrintersOwnProfile) {
  // The folder and the profile in it vanish with this object, so it is declared first and outlives
  // everything that reads the file.
  QTemporaryDir dir;
  const QString own = veyra::test::writeOwnPrinterProfile(dir.path());
  ASSERT_FALSE(own.isEmpty());
  // The path has to change before the printer marks are switched on, because the gamut is taken
  // from the profile the printer names.
  printers->printer->path = own;
  veyra::icc::SetPrinterMgrAccessor([](CVeyraAppItf* a) { return a->GetPrinterMgr(); });
  veyra::test::FakeAppItf app(printers.Get());
  // A global now points at a local object, so it must be set back to null before this test
  // returns.
  DllSetVeyraAppItf(&app);
  const QString name = QStringLiteral("Press");
  ASSERT_EQ(set->AddColorBook(name, 0), S_OK);
  for (int i = 0; i < 40; ++i) {
    long id = 0;
    ASSERT_EQ(set->AddColor(name, ColorSetType_Book, QStringLiteral("P%1").arg(i + 1), 5 + (i * 7) % 80,
                            5 + (i * 13) % 90, 5 + (i * 29) % 100, 0, 0, &id),
              S_OK);
  }
  CColorViewDialog* w = open(name, 0);
  ASSERT_TRUE(w);
  w->runCommand(32809);
  EXPECT_TRUE(w->option(32809)) << "the printer's gamut is there";
  auto d = dialog(w, 5, 4);
  d->printButton()->click();
  std::vector<bool> marked;
  for (const QString& s : surface->drawn) {
    if (s.startsWith(QStringLiteral("B "))) marked.push_back(false);
    if (s.endsWith(QStringLiteral(" P")) && !marked.empty()) marked.back() = true;
  }
  double tolerance = 0;
  ASSERT_EQ(settings->GetGamutDeltaE(&tolerance), S_OK);
  // A second colour manager object, given the same profile directly, bypasses the browser and the
  // printer and so serves as the reference.
  ComPtr<IICC> oracle = createInstance<IICC>(GUID::parse(kICCClassId));
  ASSERT_EQ(oracle->TREVOSetDstProfileFromFile(own), S_OK);
  ASSERT_EQ(marked.size(), 40u);
  int in = 0;
  for (std::size_t i = 0; i < marked.size(); ++i) {
    const ColorEntry& e = w->entries()[i];
    const float xyz[3] = {e.x, e.y, e.z};
    float lab[3];
    XYZToLab(xyz, lab);
    double value[3] = {lab[0], lab[1], lab[2]};
    char outside = 0;
    ASSERT_EQ(oracle->IsOutOfPrinterGamut(value, tolerance, &outside), S_OK);
    // No band around the limit is left out here, unlike for the monitor: both sides use the same
    // profile and tolerance and must agree on each colour.
    EXPECT_EQ(marked[i], !outside) << i;
    in += outside ? 0 : 1;
  }
  EXPECT_GT(in, 0);
  // Together with the check above: some colours are inside and some outside, so the marks really
  // distinguish.
  EXPECT_LT(in, 40);
  oracle->ReleaseAllInterfaces();
  // The dialog works on w and goes before the manager closes its windows. The application
  // interface and the accessor are withdrawn last, when nothing that could still ask them for the
  // printers is open.
  d.reset();
  manager->ReleaseAllInterfaces();
  manager = nullptr;
  settle();
  DllSetVeyraAppItf(nullptr);
  veyra::icc::SetPrinterMgrAccessor(nullptr);
}

}  // namespace
}  // namespace veyra::swatchery::test
