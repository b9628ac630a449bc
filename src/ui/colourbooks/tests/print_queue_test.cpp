// The browser's print dialog on a real cups-pdf queue of the test's own scheduler, with the
// real printer manager and print surface: the job goes to PostScript and through ghostscript
// into a PDF, whose pages pdftotext and pdftoppm read back — four pages of 61 colours at 4 x 5
// with their headers, each block's colour equal to its entry through the queue's profile, and
// Escape ending a real job after its first block so that nothing reaches the queue.
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "framework/interfaces/general_settings.h"
#include "funclib/colour_conversion/colour_space.h"
#include "plugins/print/printers/printer_mgr.h"
#include "swatchery_fixture.h"
#include "testsupport/cups_server.h"
#include "testsupport/temp_env.h"
#include "testsupport/transicc.h"
#include "ui/colourbooks/print_dialog.h"
#include "ui/fields/dimension_field.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::swatchery::test {
namespace print_queue_test {
namespace {

// Runs the print dialog against a cups-pdf queue and judges the result from the PDF alone. The
// scheduler is shared by the suite, while settings, printer manager, queue and dialog are rebuilt
// for each test. A test opens a book in a window, builds the dialog on that window's entries,
// clicks print, waits for the queue to go idle and only then looks for files. The PDF is then read
// back with command-line tools as text, as a page count or as pixels. Because the server outlives
// a test, old PDFs are deleted in SetUp and completed jobs are compared with an earlier count.
const QString kSrgb = QStringLiteral("/usr/share/color/icc/colord/sRGB.icc");
// Used both to render a page and to turn inches into pixels in BlockPlaces, so the two must keep
// sharing it.
constexpr int kSampleDpi = 50;

class PrintQueue : public BooksTest {
 protected:
  static void SetUpTestSuite() {
    BooksTest::SetUpTestSuite();
    server_ = std::make_unique<veyra::test::CupsServer>();
    // The queue is added only if the scheduler started. Either failure leaves server_ null and the
    // reason in why_, and SetUp turns that into a skip or a failure for each test.
    if (!server_->start(&why_) || !server_->addCupsPdfQueue(&why_)) server_.reset();
  }
  static void TearDownTestSuite() { server_.reset(); }
  void SetUp() override {
    // This comes before the base SetUp, so a machine without CUPS does no database work.
    // GoogleTest still calls TearDown after a skip or failure here, with the members of this class
    // empty.
    if (!server_) {
      if (veyra::test::cupsRequired()) FAIL() << "no cups-pdf queue: " << why_.toStdString();
      GTEST_SKIP() << "no cups-pdf queue: " << why_.toStdString();
    }
    BooksTest::SetUp();
    // A skip inside the base SetUp returns only from that function, so it has to be checked again
    // here.
    if (IsSkipped()) return;
    // The queue's profile is the data folder's sRGB.icm while none is chosen.
    const QString data = veyra::test::freshDir(QStringLiteral("print-queue-data"));
    ASSERT_TRUE(QFile::copy(kSrgb, data + QStringLiteral("/sRGB.icm")));
    DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
    ASSERT_TRUE(settings);
    // The folder already holds its profile when it is set, and it is set before the printer
    // manager is created and lists the queues.
    ASSERT_EQ(settings->SetDataDir(data), S_OK);
    printers = makeComObject<print::CPrinterMgr>();
    unsigned n = 0;
    ASSERT_EQ(printers->LoadInstalledPrinters(&n), S_OK);
    // Stops at the first queue named cpdf. The index i belongs to this listing, so it is handed to
    // SetLastUsedPrinter before anything reloads the list.
    for (unsigned i = 0; i < n && !queue; ++i) {
      ComPtr<IPrinter> p;
      QString name;
      if (SUCCEEDED(printers->GetPrinterObj(i, p.ReleaseAndGetAddressOf())) && SUCCEEDED(p->GetName(&name)) &&
          name == QLatin1String("cpdf")) {
        queue = p;
        ASSERT_EQ(printers->SetLastUsedPrinter(int(i)), S_OK);
      }
    }
    ASSERT_TRUE(queue) << "the cups-pdf queue is listed";
    // Both tests expect exactly one PDF, so files left by an earlier test on the shared server
    // must go first.
    for (const QString& f : server_->cupsPdfFiles()) QFile::remove(f);
    ASSERT_EQ(queue->SetUseICC(1), S_OK);
    makeManager();
    manager->SetPrinterMgr(printers.Get());
  }
  void TearDown() override {
    // The dialog was built on a book's window and the printer manager, so it goes before the base
    // takes the windows down and before the printers are released. The registry is released last,
    // after the settings pointer has let go.
    dialog.reset();
    BooksTest::TearDown();
    queue.Reset();
    printers.Reset();
    settings.Reset();
    DllReleaseVeyraRegistry(false);
  }
  // A book of n colours inside sRGB, spread over its cube.
  CColorViewDialog* openBook(const QString& name, int n) {
    EXPECT_EQ(set->AddColorBook(name, 0), S_OK);
    for (int i = 0; i < n; ++i) {
      // Each channel stays within 30 to 229. The steps 37, 71 and 113 share no factor with 200, so
      // a channel repeats only after 200 colours: i = 0 gives 30, 30, 30, i = 1 gives 67, 101, 143
      // and i = 6 gives 52, 56, 108.
      const float rgb[3] = {float(30 + (i * 37) % 200), float(30 + (i * 71) % 200), float(30 + (i * 113) % 200)};
      float xyz[3];
      RGBToXYZ(rgb, xyz);
      long id = 0;
      EXPECT_EQ(
          set->AddColor(name, ColorSetType_Book, QStringLiteral("K%1").arg(i + 1), xyz[0], xyz[1], xyz[2], 0, 0, &id),
          S_OK);
    }
    EXPECT_EQ(manager->OpenColorSet(ColorSetType_Book, name), S_OK);
    ComPtr<IColorView> v;
    manager->IsColorSetOpen(ColorSetType_Book, name, v.ReleaseAndGetAddressOf());
    // Null when the view did not open; the tests assert on the window before using it.
    return v ? windowOf(v.Get()) : nullptr;
  }
  void makeDialog(CColorViewDialog* w, int columns, int rows) {
    dialog = std::make_unique<CColorViewPrintDialog>(w, w->entries(), columns, rows, w, printers.Get(), 0);
  }
  bool waitForJobs() const { return server_->waitForIdle(QStringLiteral("cpdf"), 120); }
  // A failing tool is recorded without ending the test, and whatever it printed is still returned,
  // so callers must cope with empty output.
  QString run(const QString& program, const QStringList& args) const {
    bool ok = false;
    const QString out = server_->client(program, args, &ok);
    EXPECT_TRUE(ok) << program.toStdString();
    return out;
  }
  // Counts the lines lpstat prints, one for each completed job. Skipping empty parts drops the
  // piece after the last newline, so two jobs give 2 and no jobs give 0.
  int completedJobs() const {
    const QString done = run(QStringLiteral("/usr/bin/lpstat"), {QStringLiteral("-W"), QStringLiteral("completed"),
                                                                 QStringLiteral("-o"), QStringLiteral("cpdf")});
    return int(done.split(u'\n', Qt::SkipEmptyParts).size());
  }
  // Takes the number after the six characters of "Pages:", or -1 without such a line, so
  // unreadable output cannot pass for a page count.
  int pagesOf(const QString& pdf) const {
    const QString info = run(QStringLiteral("/usr/bin/pdfinfo"), {pdf});
    for (const QString& line : info.split(u'\n'))
      if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
  }
  // First and last page are the same, which limits the text to one page; the final dash sends it
  // to standard output, where run collects it.
  QString pageText(const QString& pdf, int page) const {
    return run(QStringLiteral("/usr/bin/pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                      QString::number(page), pdf, QStringLiteral("-")});
  }
  // With -singlefile, pdftoppm adds no page number to the name, so the file is exactly the stem
  // plus .png. If it is not written the image comes back null, which the caller has to check.
  QImage pageImage(const QString& pdf, int page) const {
    const QString stem = veyra::test::freshDir(QStringLiteral("print-queue-page")) + QStringLiteral("/p");
    run(QStringLiteral("/usr/bin/pdftoppm"), {QStringLiteral("-r"), QString::number(kSampleDpi), QStringLiteral("-f"),
                                              QString::number(page), QStringLiteral("-l"), QString::number(page),
                                              QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, stem});
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
  }

  static std::unique_ptr<veyra::test::CupsServer> server_;
  static QString why_;
  ComPtr<IGeneralSettings> settings;
  ComPtr<print::CPrinterMgr> printers;
  ComPtr<IPrinter> queue;
  std::unique_ptr<CColorViewPrintDialog> dialog;
};
std::unique_ptr<veyra::test::CupsServer> PrintQueue::server_;
QString PrintQueue::why_;

// The block centres of one page in the page image, column by column as the blocks are drawn:
// the printable area's offset on the paper, then the device pixels of the job.
struct BlockPlaces {
  double offsetX = 0, offsetY = 0;  // inches
  double resX = 0, resY = 0;
  int blockW = 0, blockH = 0, top = 0;
  // The gaps use integer division, in device pixels. With blocks of 900 x 600 at 600 dpi, offsets
  // of 0.25 inch and top 236, column 1, row 2 has gaps of 100, so x = 1450 and y = 1936. That is
  // 2.667 and 3.477 inches on the paper, or pixel (133, 174) at 50 dpi.
  QPoint centre(int column, int row) const {
    const int gapX = blockW / 9, gapY = blockH / 6;
    const double x = column * (blockW + gapX) + blockW / 2.0, y = top + row * (blockH + gapY) + blockH / 2.0;
    return QPoint(int(std::lround((offsetX + x / resX) * kSampleDpi)),
                  int(std::lround((offsetY + y / resY) * kSampleDpi)));
  }
};

// The mean colour of the 5 x 5 pixels around a point.
std::array<double, 3> meanAround(const QImage& image, QPoint p) {
  std::array<double, 3> sum{0, 0, 0};
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      // Clamping repeats the edge pixels instead of leaving them out, so there are always 25
      // samples and the fixed divisor holds. The image must not be null, as the upper bounds would
      // then be -1.
      const QRgb c =
          image.pixel(std::clamp(p.x() + dx, 0, image.width() - 1), std::clamp(p.y() + dy, 0, image.height() - 1));
      sum[0] += qRed(c), sum[1] += qGreen(c), sum[2] += qBlue(c);
    }
  for (double& v : sum) v /= 25;
  return sum;
}

TEST_F(PrintQueue, SixtyOneColoursAtFourByFiveLandOnFourPagesInTheirColours) {
  if (!veyra::test::hasTransicc()) GTEST_SKIP() << "no transicc";
  CColorViewDialog* w = openBook(QStringLiteral("Queue"), 61);
  ASSERT_TRUE(w);
  makeDialog(w, 4, 5);
  dialog->headerCheck()->setChecked(true);
  dialog->header1Edit()->setText(QStringLiteral("Spring"));
  dialog->header2Edit()->setText(QStringLiteral("Proof"));
  BlockPlaces places;
  double width = 0, height = 0;
  ASSERT_EQ(queue->GetPrintableAreaInfo(&places.offsetX, &places.offsetY, &width, &height), S_OK);
  unsigned rx = 0, ry = 0;
  ASSERT_EQ(queue->GetResolutionDPI(&rx, &ry), S_OK);
  places.resX = rx, places.resY = ry;
  // The block size is read from the dialog's own fields, so the sampling points follow the layout
  // the dialog chose for 4 x 5.
  places.blockW = dialog->blockWidthField()->GetFp();
  places.blockH = dialog->blockHeightField()->GetFp();
  // Ten millimetres in device pixels, cut to a whole number: 236 at 600 dpi.
  places.top = int(ry * 10 / 25.4);
  dialog->printButton()->click();
  ASSERT_TRUE(waitForJobs()) << server_->log().toStdString();
  const QStringList files = server_->cupsPdfFiles();
  ASSERT_EQ(files.size(), 1) << "one job, one PDF";
  const QString pdf = files.first();
  // Every 20 blocks a page, rounded up: the 61st colour stands alone on the fourth.
  ASSERT_EQ(pagesOf(pdf), 4);
  for (int page = 1; page <= 4; ++page) {
    const QString text = pageText(pdf, page);
    EXPECT_TRUE(text.contains(QStringLiteral("%1/4").arg(page))) << page << ": " << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("Spring")) && text.contains(QLatin1String("Proof"))) << page;
    EXPECT_TRUE(text.contains(QCoreApplication::applicationName())) << page;
    // The first names are K1, K21, K41 and K61, which also shows that the pages continue the
    // book's sequence.
    EXPECT_TRUE(text.contains(QStringLiteral("K%1").arg((page - 1) * 20 + 1))) << "the first block's name";
  }

  std::vector<std::array<double, 3>> sampled, wanted;
  for (int page = 1; page <= 4; ++page) {
    const QImage image = pageImage(pdf, page);
    ASSERT_FALSE(image.isNull());
    // The second condition ends page four after one block, since 60 + 1 is no longer below 61.
    for (int k = 0; k < 20 && (page - 1) * 20 + k < 61; ++k) {
      const ColorEntry& e = w->entries()[std::size_t((page - 1) * 20 + k)];
      // Blocks run down a column before moving right, five to a column: k = 7 lies in column 1,
      // row 2.
      sampled.push_back(meanAround(image, places.centre(k / 5, k % 5)));
      // The *XYZ and *Lab spaces of transicc are relative to D50, so the entry is converted before
      // the comparison.
      wanted.push_back(veyra::test::toD50(e.x, e.y, e.z));
    }
  }
  // The sampled pixels are read through the same profile file that SetUp copied for the queue.
  // Both lists were filled in step, so equal indexes mean the same block.
  const auto printedLab = veyra::test::transiccLines<3>(kSrgb, QStringLiteral("*Lab"), sampled, 1);
  const auto entryLab = veyra::test::transiccLines<3>(QStringLiteral("*XYZ"), QStringLiteral("*Lab"), wanted, 1);
  ASSERT_TRUE(printedLab && entryLab);
  ASSERT_EQ(printedLab->size(), 61u);
  double worst = 0;
  for (std::size_t i = 0; i < printedLab->size(); ++i) {
    const auto& a = (*printedLab)[i];
    const auto& b = (*entryLab)[i];
    // Plain distance in Lab: differences of 1, 1, 1 give 1.73 and pass, while 2, 1, 0 give 2.24
    // and fail. A failure does not end the loop, so every block that is off gets reported.
    const double dE = std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
    worst = std::max(worst, dE);
    EXPECT_LE(dE, 2.0) << "block " << i + 1 << " printed " << sampled[i][0] << "," << sampled[i][1] << ","
                       << sampled[i][2];
  }
  // Stored with the test result even on success, so a slow drift towards the limit can be seen.
  RecordProperty("worst_delta_e", QString::number(worst, 'f', 2).toStdString());
}

TEST_F(PrintQueue, EscapeEndsARealJobAndNothingReachesTheQueue) {
  CColorViewDialog* w = openBook(QStringLiteral("Stopped"), 40);
  ASSERT_TRUE(w);
  makeDialog(w, 4, 5);
  dialog->show();
  // The scheduler may already list jobs from another test, so only the difference counts.
  const int before = completedJobs();
  // Read between blocks: the job has started its document and drawn its first block.
  QCoreApplication::postEvent(dialog.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  // The key had to be queued beforehand, because the click itself runs the job and picks the event
  // up on the way.
  dialog->printButton()->click();
  EXPECT_TRUE(dialog->isVisible()) << "the key stops the job, not the dialog";
  EXPECT_TRUE(dialog->isEnabled());
  // One page from the first block afterwards: the only PDF that lands is that page.
  dialog->allCheck()->setChecked(false);
  // The same dialog prints again, so this also shows that a stopped job leaves it usable.
  dialog->printButton()->click();
  ASSERT_TRUE(waitForJobs()) << server_->log().toStdString();
  const QStringList files = server_->cupsPdfFiles();
  // The wait covers both clicks, so a PDF from the stopped job would show up here as a second
  // file.
  ASSERT_EQ(files.size(), 1) << files.join(u' ').toStdString();
  EXPECT_EQ(pagesOf(files.first()), 1);
  // K20 is the last of the 20 blocks on page one, which a job ended after its first block could
  // not contain.
  EXPECT_TRUE(pageText(files.first(), 1).contains(QLatin1String("K20"))) << "the whole page of the second job";
  EXPECT_EQ(completedJobs(), before + 1) << "the aborted job was never sent";
}

}  // namespace
}  // namespace print_queue_test
}  // namespace veyra::swatchery::test
