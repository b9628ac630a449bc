// The print-out: the print dialog's page lists, the pages a recording surface is asked to
// draw (headers, names, the stop after a patch), and the pages of the RGB file printer through
// the real surface and converter, read back with libtiff.
#include <tiffio.h>

#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "colour/icc/printer_grid.h"
#include "framework/interfaces/print_header_settings.h"
#include "framework/interfaces/printer_mgr.h"
#include "framework/interfaces/printing_out_of_process.h"
#include "merivel_fixture.h"
#include "plugins/print/printer_calibration/calibration_printout.h"
#include "plugins/print/printer_calibration/print_pages_dlg.h"
#include "plugins/print/printers/printer_mgr.h"
#include "testsupport/cups_server.h"
#include "testsupport/recording_surface.h"
#include "testsupport/transicc.h"
#include "ui/printer_panel/printer_settings_ui.h"

namespace veyra::print::printer_calibration::test {
namespace calibration_print_test {
namespace {

// Stops when asked to at the given update.
class CountingProgress final : public PrintoutProgress {
 public:
  // The default of -1 never equals a count of updates, so such a progress lets the print-out run
  // to its end.
  explicit CountingProgress(int stopAt = -1) : stopAt_(stopAt) {}
  bool Update(unsigned int percent) override {
    percents.push_back(percent);
    // The new entry is already in the list, so updates count from 1. With stopAt 3 the third call
    // returns true, which asks the print-out to stop.
    return int(percents.size()) == stopAt_;
  }
  std::vector<unsigned int> percents;

 private:
  int stopAt_;
};

// Hands the dialog's print-out a progress the test keeps.
class ForwardProgress final : public PrintoutProgress {
 public:
  explicit ForwardProgress(PrintoutProgress& to) : to_(to) {}
  bool Update(unsigned int percent) override { return to_.Update(percent); }

 private:
  PrintoutProgress& to_;
};

// Runs step on the next modal dialog other than `under`.
void whenModal(std::function<void(QDialog*)> step, QWidget* under) {
  // The timer has no parent and removes itself once it has found its dialog. It polls because the
  // dialog opens later, inside a call that blocks the test.
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, step, under] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // `under` is the dialog that is already open when the step is set up. Without this check, a
    // step meant for a message box above the print dialog would run on the print dialog itself.
    if (!d || d == under) return;
    // Stopped before the step runs, because the step may open event loops of its own, in which a
    // running timer would fire again and repeat it.
    timer->stop();
    // Deletion is deferred, since the timer's own handler is still running and the captured step
    // lives in it.
    timer->deleteLater();
    step(d);
  });
  timer->start();
}

// The real printer manager over a CUPS scheduler of the test's own: the PDF queue "vpdf" is
// the panel's entry 0, the RGB file printer entry 1.
class Printing : public CalibrationTest {
 protected:
  static constexpr int kPdfQueue = 0;
  static void SetUpTestSuite() {
    CalibrationTest::SetUpTestSuite();
    server_ = std::make_unique<veyra::test::CupsServer>();
    // A scheduler that does not start leaves the pointer empty and the cause in why_. SetUp turns
    // this into a failure or a skip for each test.
    if (!server_->start(&why_)) server_.reset();
  }
  static void TearDownTestSuite() { server_.reset(); }
  void SetUp() override {
    // Returns before the dialog is made. Where CUPS is required, a missing scheduler counts as a
    // failure, so the print tests cannot drop out silently.
    if (!server_) {
      if (veyra::test::cupsRequired()) FAIL() << "CUPS cannot start: " << why_.toStdString();
      GTEST_SKIP() << "CUPS cannot start: " << why_.toStdString();
    }
    CalibrationTest::SetUp();
    manager = makeComObject<CPrinterMgr>();
    unsigned int n = 0;
    ASSERT_EQ(manager->LoadInstalledPrinters(&n), S_OK);
    ASSERT_EQ(n, 3u);
    // The base fixture has published its own printers by now. They must be withdrawn before the
    // real manager is published in their place, so the order of these two lines matters.
    app.reset();  // its end withdraws the interface
    app = std::make_unique<veyra::test::AppItfStub>(manager.Get());
    // The tests that call PrintCalibrationPages directly use this printer and go round the print
    // dialog.
    ASSERT_EQ(manager->GetPrinterObj(kPdfQueue, printer.ReleaseAndGetAddressOf()), S_OK);
  }
  // Prints through the command with the page list typed into the print dialog.
  void printPages(const QString& list, std::vector<QString>* refusals = nullptr) {
    whenModal(
        [list, refusals](QDialog* d) {
          // The queue is selected explicitly, so the result does not depend on the printer the
          // panel shows first.
          static_cast<CPrintCalibrationPagesDlg*>(d)->panel()->SelectPrinter(kPdfQueue);
          // An empty list leaves the dialog's own choice of pages. Any other list needs the page
          // option switched on as well as the text typed in.
          if (!list.isEmpty()) {
            d->findChild<QRadioButton*>(QStringLiteral("21186"))->click();
            d->findChild<QLineEdit*>(QStringLiteral("21187"))->setText(list);
          }
          if (refusals) {
            // Set up before the button is clicked, because the message box blocks the click. It
            // waits for a dialog other than d, notes the text and closes the box.
            whenModal(
                [refusals](QDialog* box) {
                  refusals->push_back(static_cast<QMessageBox*>(box)->text());
                  box->reject();
                },
                d);
            // The refused dialog stays open, so it has to be cancelled here or the command would
            // never return. The delay is much longer than the 10 ms poll that closes the box. With
            // d as context, the call lapses if d is gone.
            QTimer::singleShot(300, d, [d] { d->reject(); });
          }
          d->findChild<QPushButton*>(QStringLiteral("1"))->click();
        },
        dialog.get());
    // Blocks until the print dialog has closed and any print-out is done, so callers can look at
    // the recorded calls straight after printPages.
    dialog->action(cmd::Print)->trigger();
  }
  static std::unique_ptr<veyra::test::CupsServer> server_;
  static QString why_;
  ComPtr<CPrinterMgr> manager;
  ComPtr<IPrinter> printer;
};
std::unique_ptr<veyra::test::CupsServer> Printing::server_;
QString Printing::why_;

TEST_F(Printing, PagesTwoAndFourCarryTheirHeadersAndNames) {
  veyra::test::RecordingSurfaceClass surfaces;
  CountingProgress counting;
  CountingProgress* progress = &counting;
  // The maker hands out a new forwarding object each time, while the counts gather in the local
  // object, which can still be read after the print-out.
  dialog->setProgressMaker([progress] { return std::make_unique<ForwardProgress>(*progress); });
  dialog->setProfileInfo({QStringLiteral("Proofer"), QStringLiteral("Cotton satin"), QString()});
  printPages(QStringLiteral("2;4"));
  ASSERT_TRUE(errors().empty()) << lastErrorText().toStdString();
  const QStringList calls = surfaces.surface->calls;
  EXPECT_EQ(surfaces.surface->callsOf({QStringLiteral("StartPage"), QStringLiteral("EndPage")}),
            (QStringList{"StartPage 2", "EndPage", "StartPage 4", "EndPage"}));
  EXPECT_EQ(calls.first(), QStringLiteral("SetFilePrinterMode 0"));
  EXPECT_TRUE(calls.contains(QStringLiteral("UseICC 0")));
  EXPECT_TRUE(calls.last() == QStringLiteral("EndDoc"));
  const QStringList texts = surfaces.surface->callsOf({QStringLiteral("TextOut")});
  // The space before the header matters: without it the search for a page number would also accept
  // a longer number with the same ending.
  for (const QString& header : {QStringLiteral("2/11"), QStringLiteral("4/11"), QStringLiteral("Cotton satin")})
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.endsWith(u' ' + header); }))
        << header.toStdString();
  // Page 2 holds patches 121 … 241 (blue level 28), page 4 363 … 483.
  for (const char* name : {"02-01-01", "02-11-11", "04-01-01", "04-11-11"})
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString& t) {
      return t.endsWith(QLatin1String(name));
    })) << name;
  // Page 3 lies between the two selected pages, so a list read as the range from 2 to 4 would show
  // up here.
  EXPECT_FALSE(std::any_of(texts.begin(), texts.end(), [](const QString& t) { return t.endsWith("03-01-01"); }));
  const QStringList fills = surfaces.surface->callsOf({QStringLiteral("FillSolidRectDeviceRGB")});
  // Two pages of 11 × 11 patches give 2 × 121 = 242 filled rectangles.
  ASSERT_EQ(fills.size(), 242);
  // The call ends in the red, green and blue levels. Within a page the red level changes first, so
  // fill 1 is one row further and fill 11 is the start of the next column.
  EXPECT_TRUE(fills[0].endsWith(QStringLiteral(" 0 0 28"))) << fills[0].toStdString();
  EXPECT_TRUE(fills[1].endsWith(QStringLiteral(" 28 0 28"))) << "rows are the red level";
  EXPECT_TRUE(fills[11].endsWith(QStringLiteral(" 0 28 28"))) << "columns the green level";
  // Progress is counted over the selected pages only: the last patch gives 242 × 100 / 242 = 100,
  // while the first is cut down to 0 by the integer division.
  EXPECT_EQ(progress->percents.back(), 100u);
  EXPECT_EQ(progress->percents.front(), 0u) << "1 × 100 / 242";
}

TEST_F(Printing, ABadPageListIsRefusedAndTheDialogStaysOpen) {
  veyra::test::RecordingSurfaceClass surfaces;
  std::vector<QString> refusals;
  // A range without its end is refused in a message box. The print dialog is then cancelled by
  // printPages.
  printPages(QStringLiteral("2-"), &refusals);
  ASSERT_EQ(refusals.size(), 1u);
  EXPECT_TRUE(refusals[0].contains(QStringLiteral("page list"))) << refusals[0].toStdString();
  EXPECT_EQ(surfaces.creations, 0) << "nothing printed after the dialog was cancelled";
}

TEST_F(Printing, AStopEndsTheDocumentAfterTheCurrentPatch) {
  veyra::test::RecordingSurfaceClass surfaces;
  // The third update asks for the stop. Updates come after each patch, so three patches are filled
  // before it takes effect.
  CountingProgress progress(3);
  PageFlags all;
  // Every page is selected, so the early end can come only from the stop and not from running out
  // of patches.
  all.fill(true);
  EXPECT_FALSE(PrintCalibrationPages(printer.Get(), dialog->patches(), all, CurrentHeader(QString()), progress));
  const QStringList tail = surfaces.surface->callsOf(
      {QStringLiteral("FillSolidRectDeviceRGB"), QStringLiteral("AbortPrinting"), QStringLiteral("End")});
  // Three fills, then AbortPrinting and EndDoc make five calls. The filter "End" would also catch
  // an EndPage, so the count shows that the page is not finished.
  ASSERT_EQ(tail.size(), 5);
  EXPECT_EQ(tail.mid(3), (QStringList{"AbortPrinting", "EndDoc"})) << "no EndPage";
}

TEST_F(Printing, AListThatSelectsNoPageGivesAnEmptyDocument) {
  veyra::test::RecordingSurfaceClass surfaces;
  PageFlags none{};
  // A range that runs backwards is accepted by the parser but selects nothing. This is a success
  // with an empty result, unlike the incomplete range that the dialog refuses.
  ASSERT_TRUE(ParsePageList(QStringLiteral("5-3"), none));
  CountingProgress progress;
  // No page is no failure: the document is opened and closed, the result is true, and the progress
  // is never updated.
  EXPECT_TRUE(PrintCalibrationPages(printer.Get(), dialog->patches(), none, CurrentHeader(QString()), progress));
  EXPECT_EQ(surfaces.surface->callsOf({QStringLiteral("StartDoc"), QStringLiteral("StartPage"), QStringLiteral("End")}),
            (QStringList{QStringLiteral("StartDoc ") + QCoreApplication::applicationName() + " - Calibration Pages",
                         "EndDoc"}));
  EXPECT_TRUE(progress.percents.empty());
}

TEST_F(Printing, EscapeWhilePrintingEndsTheDocumentAfterTheCurrentPatch) {
  veyra::test::RecordingSurfaceClass surfaces;
  dialog->show();
  whenModal(
      [this](QDialog* d) {
        // Pressed as the print-out starts: the progress display's key watch takes it.
        QApplication::postEvent(dialog->patchList(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        // The key is posted and not sent, so it waits in the event queue and is delivered once the
        // print-out lets events through. Sent directly, it would arrive before printing had begun.
        d->findChild<QPushButton*>(QStringLiteral("1"))->click();
      },
      dialog.get());
  dialog->action(cmd::Print)->trigger();
  ASSERT_TRUE(errors().empty()) << lastErrorText().toStdString();
  // The key is already waiting when the first update looks for events, so exactly one patch is
  // drawn.
  EXPECT_EQ(surfaces.surface->callsOf({QStringLiteral("FillSolidRectDeviceRGB")}).size(), 1);
  EXPECT_EQ(surfaces.surface->callsOf({QStringLiteral("AbortPrinting"), QStringLiteral("End")}),
            (QStringList{"AbortPrinting", "EndDoc"}));
  EXPECT_TRUE(dialog->isVisible()) << "the key stopped the print-out, not the dialog";
}

TEST_F(Printing, ThePdfQueueShowsEachPatchInItsDeviceColour) {
  CountingProgress progress;
  PageFlags pages{};
  pages[6] = true;  // blue level 168
  ASSERT_TRUE(PrintCalibrationPages(printer.Get(), dialog->patches(), pages, CurrentHeader(QString()), progress));
  // The queue works through the job in a process of its own after the print call has returned. The
  // PDF may be missing or half written until the queue is idle.
  ASSERT_TRUE(server_->waitForIdle(QStringLiteral("vpdf"))) << server_->log().toStdString();
  const QString pdf = server_->outDir() + QStringLiteral("/page.pdf");
  ASSERT_TRUE(QFile::exists(pdf));
  const QString prefix = QDir(folder).filePath(QStringLiteral("page"));
  QProcess render;
  // At 72 dots per inch one inch on the page is 72 pixels, which the lookup below relies on.
  render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), pdf, prefix});
  ASSERT_TRUE(render.waitForFinished(60000));
  ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
  // pdftoppm adds the page number to the prefix, so the file is found by pattern. Its count also
  // shows that no other page was printed.
  const QStringList pictures = QDir(folder).entryList({QStringLiteral("page*.ppm")});
  ASSERT_EQ(pictures.size(), 1) << "one page";
  const QImage page(QDir(folder).filePath(pictures[0]));
  ASSERT_FALSE(page.isNull());
  unsigned int rx = 0, ry = 0;
  double ox = 0, oy = 0, w = 0, h = 0;
  printer->GetResolutionDPI(&rx, &ry);
  printer->GetPrintableAreaInfo(&ox, &oy, &w, &h);
  // The same geometry function that the print-out uses gives the patch positions, in device pixels
  // from the corner of the printable area.
  const CalibrationGeometry g = CalibrationPageGeometry(rx, ry, w, h);
  int worst = 0;
  for (int c = 0; c < 11; ++c)
    for (int r = 0; r < 11; ++r) {
      // The centre is turned into inches, moved by the margin and scaled to the picture. At 600
      // dpi, for example, x = 1200 is 2 inches, and with a margin of 0.25 inch it is pixel (0.25 +
      // 2) × 72 = 162. At the centre, rounding cannot reach a neighbouring patch.
      const QPoint centre = g.patch(c, r).center();
      const QColor got =
          page.pixelColor(int((ox + double(centre.x()) / rx) * 72), int((oy + double(centre.y()) / ry) * 72));
      // Rows carry the red level and columns the green one, as in the recorded fills, while blue
      // is the same all over the page.
      const int want[3] = {icc::kGridLevels[std::size_t(r)], icc::kGridLevels[std::size_t(c)], 168};
      for (int k = 0; k < 3; ++k)
        worst = std::max(worst, std::abs((k == 0 ? got.red() : k == 1 ? got.green() : got.blue()) - want[k]));
    }
  EXPECT_LE(worst, 2) << "levels apart at a patch centre";
}

// Derived from the plain dialog fixture, because the file printer needs no scheduler. This test
// also runs where CUPS cannot start.
class FilePrinting : public CalibrationTest {};

TEST_F(FilePrinting, EachPatchCentreHoldsItsDeviceColourOnTheRgbFilePrinter) {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf());
  ComPtr<IPrintHeaderSettings> print;
  ASSERT_EQ(queryInterface(settings.Get(), print.ReleaseAndGetAddressOf()), S_OK);
  const QString out = freshDir(QStringLiteral("calibration-pages"));
  // The folder is handed over with its closing slash.
  print->SetDir(out + QStringLiteral("/"));
  print->SetFileName(QStringLiteral("Cal.tif"));
  print->SetRes(40);
  print->SetUsePaperSize(0);
  ComPtr<IPrinter> filePrinter = createInstance<IPrinter>(CLSID_FilePrinter);
  ASSERT_TRUE(filePrinter);
  ASSERT_EQ(filePrinter->SetPrinterInfo2(0), S_OK);
  CountingProgress progress;
  PageFlags pages{};
  // The first and the last page carry blue levels 0 and 255, the two ends of the scale.
  pages[0] = pages[10] = true;
  ASSERT_TRUE(PrintCalibrationPages(filePrinter.Get(), dialog->patches(), pages, CurrentHeader(QString()), progress));
  unsigned int rx = 0, ry = 0;
  double ox = 0, oy = 0, w = 0, h = 0;
  filePrinter->GetResolutionDPI(&rx, &ry);
  filePrinter->GetPrintableAreaInfo(&ox, &oy, &w, &h);
  const CalibrationGeometry g = CalibrationPageGeometry(rx, ry, w, h);
  // Sorting by name puts the file of page 1 before that of page 11, and the loop below relies on
  // this order to know the blue level.
  const QStringList tiffs = QDir(out).entryList({QStringLiteral("*.tif")}, QDir::Files, QDir::Name);
  ASSERT_EQ(tiffs.size(), 2) << tiffs.join(' ').toStdString();
  int page = 1;
  for (const QString& name : tiffs) {
    TIFF* tif = TIFFOpen(QFile::encodeName(QDir(out).filePath(name)).constData(), "r");
    ASSERT_TRUE(tif);
    uint32_t width = 0, height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    // The image is exactly as large as the geometry, with no margin around it, so a patch centre
    // can be used as a pixel position without an offset.
    EXPECT_EQ(int(width), g.width);
    EXPECT_EQ(int(height), g.height);
    // Compressed strips read in order only.
    const std::size_t stride = std::size_t(TIFFScanlineSize(tif));
    std::vector<unsigned char> pixels(stride * height);
    // All lines go into memory first, because the loops below go through the page column by column
    // and would jump back and forth between lines.
    for (uint32_t y = 0; y < height; ++y) ASSERT_EQ(TIFFReadScanline(tif, pixels.data() + stride * y, y), 1);
    for (int c = 0; c < 11; ++c)
      for (int r = 0; r < 11; ++r) {
        const QPoint centre = g.patch(c, r).center();
        // Pixels are three bytes each, in the order red, green, blue, and a line starts at a
        // multiple of the scanline size.
        const unsigned char* px = pixels.data() + stride * std::size_t(centre.y()) + 3 * std::size_t(centre.x());
        const int b = page == 1 ? 0 : 255;
        // Compared exactly: no queue or renderer lies between the printed levels and the file, so
        // even a difference of one level is an error.
        EXPECT_EQ((std::vector<int>{px[0], px[1], px[2]}),
                  (std::vector<int>{icc::kGridLevels[std::size_t(r)], icc::kGridLevels[std::size_t(c)], b}))
            << name.toStdString() << " column " << c << " row " << r;
      }
    TIFFClose(tif);
    // There are two files, so after the first one the page can only be 11.
    page = 11;
  }
}

// CIE XYZ (D65, Y of white 100) of a CIE Lab relative to D65: the print surface's colours.
std::array<float, 3> xyzOfLab(double L, double a, double b) {
  // For L = 100 and a = b = 0 all three terms are 1, and the result is the white itself: 95.047,
  // 100, 108.883.
  const double fy = (L + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
  // Above 6/29 the inverse is a cube, below it a straight line. Both give 216/24389 at the border,
  // so the curve has no step there.
  const auto inv = [](double f) { return f > 6.0 / 29 ? f * f * f : 3 * (6.0 / 29) * (6.0 / 29) * (f - 4.0 / 29); };
  return {float(95.047 * inv(fx)), float(100 * inv(fy)), float(108.883 * inv(fz))};
}

// The calibration of a dim printer (an sRGB one at 80 % of each level) saved as an own profile
// in the data folder: the queue lists it among its profiles and takes it as its own, and a
// colour printed through it lands on the real queue as the device values that printer needs
// for it, a quarter brighter than sRGB's (compared with Little CMS's transicc).
TEST_F(Printing, AProfileTheCalibrationSavedPrintsThroughTheQueue) {
  if (!veyra::test::hasTransicc()) GTEST_SKIP() << "no transicc";
  // The factor 0.8 makes a printer whose every level comes out as sRGB at 80 % of it. A queue that
  // ignored the profile would therefore print visibly different values.
  dialog->ImportMeasurementFile(writeFile(QStringLiteral("grid.txt"), measurementText(srgbGridLab(0.8))));
  dialog->setProfileInfo({QStringLiteral("Proofer"), QStringLiteral("Matte"), QStringLiteral("Queue")});
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf());
  QString data;
  ASSERT_EQ(settings->GetDataDir(&data), S_OK);
  // Saved in the settings' data folder, since the queue is expected to list the profiles it finds
  // there.
  const QString path = QDir(data).filePath(QStringLiteral("Proofer.icm"));
  chosen.push_back(path);
  dialog->action(cmd::SaveAs)->trigger();
  ASSERT_TRUE(errors().empty()) << lastErrorText().toStdString();
  ASSERT_TRUE(QFile::exists(path));

  QString profiles;
  ASSERT_EQ(printer->GetICMProfiles(u'|', &profiles), S_OK);
  EXPECT_TRUE(profiles.split(u'|', Qt::SkipEmptyParts).contains(path)) << profiles.toStdString();
  // Naming the profile and switching colour management on are separate steps, and
  // GetActiveICMProfilePath below is asked only after both.
  ASSERT_EQ(printer->SetICMProfile(path), S_OK);
  ASSERT_EQ(printer->SetUseICC(1), S_OK);
  QString active;
  char own = 0;
  ASSERT_EQ(printer->GetActiveICMProfilePath(&active, &own), S_OK);
  EXPECT_EQ(active, path);
  EXPECT_EQ(own, 1) << "the calibration's own format";

  ComPtr<IPrintingOutOfProcess> s;
  ASSERT_EQ(CoCreateInstance(CLSID_PrintingOutOfProcess, nullptr, CLSCTX_LOCAL_SERVER, iid_of<IPrintingOutOfProcess>(),
                             reinterpret_cast<void**>(s.ReleaseAndGetAddressOf())),
            S_OK);
  // An earlier test may have left a page of the same name. Removing it ensures that the picture
  // below comes from this job.
  QFile::remove(server_->outDir() + QStringLiteral("/page.pdf"));
  ASSERT_EQ(s->SetFilePrinterMode(0), S_OK);
  // The calibration pages are printed with UseICC 0, so that the raw device levels reach the
  // paper. Here the profile itself is under test, so conversion is on.
  ASSERT_EQ(s->UseICC(1), S_OK);
  ASSERT_EQ(s->StartDoc(printer.Get(), QStringLiteral("Calibration - own profile"), 1), S_OK);
  unsigned int dpi = 0, dpiY = 0;
  ASSERT_EQ(printer->GetResolutionDPI(&dpi, &dpiY), S_OK);
  ASSERT_EQ(s->StartPage(1, QString()), S_OK);
  // sRGB 200 100 50 and 40 90 160, and the same colours as CIE Lab (D65).
  const std::array<double, 3> printed[] = {{200, 100, 50}, {40, 90, 160}};
  const std::array<double, 3> labs[] = {{53.6, 36.3, 45.4}, {38.4, 8.4, -42.8}};
  for (std::size_t i = 0; i < std::size(labs); ++i) {
    const std::array<float, 3> xyz = xyzOfLab(labs[i][0], labs[i][1], labs[i][2]);
    // Each colour is a square of one inch, one inch from the left. The first starts 1 inch from
    // the top and the second 3 inches, which leaves an inch of white between them.
    ASSERT_EQ(s->FillSolidRect(int(dpi), int(dpi * (1 + 2 * i)), int(dpi), int(dpi), xyz[0], xyz[1], xyz[2]), S_OK);
  }
  ASSERT_EQ(s->EndPage(), S_OK);
  ASSERT_EQ(s->EndDoc(), S_OK);
  s.Reset();
  ASSERT_TRUE(server_->waitForIdle(QStringLiteral("vpdf"))) << server_->log().toStdString();
  const QString pdf = server_->outDir() + QStringLiteral("/page.pdf");
  const QString prefix = QDir(folder).filePath(QStringLiteral("own"));
  QProcess render;
  // With a single output file pdftoppm adds no page number, so the picture's name is known in
  // advance.
  render.start(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-singlefile"), pdf, prefix});
  ASSERT_TRUE(render.waitForFinished(60000));
  ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
  const QImage page(prefix + QStringLiteral(".ppm"));
  ASSERT_FALSE(page.isNull());
  double ox = 0, oy = 0, w = 0, h = 0;
  ASSERT_EQ(printer->GetPrintableAreaInfo(&ox, &oy, &w, &h), S_OK);
  for (std::size_t i = 0; i < std::size(printed); ++i) {
    // Looks at the middle of each square: 1.5 inches across and 1.5 or 3.5 inches down, each moved
    // by the margin and scaled to 72 pixels per inch.
    const QColor got = page.pixelColor(int((ox + 1.5) * 72), int((oy + 1.5 + 2 * i) * 72));
    // The dim printer shows 80 % of a level, so it needs the level divided by 0.8: 200, 100, 50
    // becomes 250, 125, 62.5 and 40, 90, 160 becomes 50, 112.5, 200.
    const std::array<double, 3> device{printed[i][0] / 0.8, printed[i][1] / 0.8, printed[i][2] / 0.8};
    // Expected and printed device values both go through the same sRGB profile to Lab, so the
    // tolerance is a visible colour difference and not a count of levels.
    const auto want = veyra::test::transiccValues<3>(kSrgb, QStringLiteral("*Lab"), device, 1);
    const auto have = veyra::test::transiccValues<3>(
        kSrgb, QStringLiteral("*Lab"),
        std::array<double, 3>{double(got.red()), double(got.green()), double(got.blue())}, 1);
    ASSERT_TRUE(want && have);
    EXPECT_LE(deltaE(*want, *have), 2.0) << i << ": " << got.name().toStdString();
  }
}

}  // namespace
}  // namespace calibration_print_test
}  // namespace veyra::print::printer_calibration::test
