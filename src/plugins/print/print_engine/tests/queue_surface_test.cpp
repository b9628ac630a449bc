// The print surface on a CUPS queue of the test's own scheduler: a two-page document with a
// device-RGB patch, a rendered strip and a header lands as a two-page PDF with those colours and
// the header text where the header puts it; an aborted document sends nothing; the slots.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "framework/interfaces/printing_out_of_process.h"
#include "platform/class_table.h"
#include "platform/font_record.h"
#include "plugins/print/printers/printer_mgr.h"
#include "testsupport/cups_printer_fixture.h"
#include "testsupport/cups_server.h"
#include "testsupport/error_record.h"
#include "testsupport/printer_fixture.h"
#include "testsupport/transicc.h"

namespace veyra::test {
namespace queue_surface_test {
namespace {

ComPtr<IPrintingOutOfProcess> makeSurface(DWORD where, HRESULT* hr = nullptr) {
  ComPtr<IPrintingOutOfProcess> s;
  const HRESULT r = CoCreateInstance(CLSID_PrintingOutOfProcess, nullptr, where, iid_of<IPrintingOutOfProcess>(),
                                     reinterpret_cast<void**>(s.ReleaseAndGetAddressOf()));
  if (hr) *hr = r;
  return s;
}

class QueueSurface : public CupsPrinterTest<QueueSurface> {
 protected:
  void SetUp() override {
    CupsPrinterTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    mgr = makeComObject<print::CPrinterMgr>();
    unsigned int n = 0;
    ASSERT_EQ(mgr->LoadInstalledPrinters(&n), S_OK);
    ASSERT_EQ(mgr->GetPrinterObj(0, vpdf.ReleaseAndGetAddressOf()), S_OK);
    vpdf->SetUseICC(0);
    QFile::remove(pdf());
  }
  QString pdf() const { return server_->outDir() + QStringLiteral("/page.pdf"); }
  QImage page(int n, int dpi = 75) {
    const QString png = freshDir(QStringLiteral("surface-page")) + QStringLiteral("/p");
    bool ok = false;
    server_->client(QStringLiteral("/usr/bin/pdftoppm"),
                    {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(n),
                     QStringLiteral("-l"), QString::number(n), QStringLiteral("-png"), pdf(), png},
                    &ok);
    EXPECT_TRUE(ok);
    return QImage(png + QStringLiteral("-%1.png").arg(n));
  }

  ComPtr<print::CPrinterMgr> mgr;
  ComPtr<IPrinter> vpdf;
};

TEST_F(QueueSurface, ATwoPageDocumentLandsWithItsColoursAndHeader) {
  HRESULT hr = S_OK;
  ComPtr<IPrintingOutOfProcess> s = makeSurface(CLSCTX_LOCAL_SERVER, &hr);
  ASSERT_EQ(hr, S_OK);
  ASSERT_EQ(s->SetFilePrinterMode(0), S_OK);
  ASSERT_EQ(s->UseICC(0), S_OK);
  ASSERT_EQ(s->StartDoc(vpdf.Get(), QStringLiteral("Ulvaran - proof"), 1), S_OK) << errorText(s.Get()).toStdString();
  unsigned int dpi = 0, dpiY = 0;
  ASSERT_EQ(vpdf->GetResolutionDPI(&dpi, &dpiY), S_OK);
  ASSERT_EQ(s->StartPage(1, QString()), S_OK);
  // Header: "Page 1/2" left in the top line, 5 mm characters, black.
  _ECustomHeaderTexts cells[9] = {ePage};
  FontRecord fonts[3];
  for (FontRecord& f : fonts) {
    f.height = -19;  // 5 mm on a 96-dpi screen
    SetFontRecordFace(f, QStringLiteral("DejaVu Sans"));
  }
  const unsigned char colours[12] = {};
  ASSERT_EQ(s->DrawHeader(cells, reinterpret_cast<const unsigned char*>(fonts), 276, colours, 12, QString(), 0, 10,
                          QStringLiteral("Page 1/2"), {}, {}, {}, {}, {}, {}, {}, {}),
            S_OK)
      << errorText(s.Get()).toStdString();
  // A red patch of an inch at one inch down, and a blue strip below it.
  ASSERT_EQ(s->FillSolidRectDeviceRGB(int(dpi), int(dpi), int(dpi), int(dpi), 220, 30, 30), S_OK);
  std::vector<int> strip(std::size_t(dpi) * (dpi / 2), 0x002040C0);  // blue in the low byte
  ASSERT_EQ(s->DibDraw(strip.data(), int(dpi), int(dpi / 2), int(dpi), int(2 * dpi + dpi / 4), RenderBufferType_RGB),
            S_OK);
  ASSERT_EQ(s->EndPage(), S_OK);
  ASSERT_EQ(s->StartPage(2, QString()), S_OK);
  ASSERT_EQ(s->EndPage(), S_OK);
  ASSERT_EQ(s->EndDoc(), S_OK) << errorText(s.Get()).toStdString();
  ASSERT_TRUE(server_->waitForIdle(QStringLiteral("vpdf"))) << server_->log().toStdString();
  const QString info = server_->client(QStringLiteral("/usr/bin/pdfinfo"), {pdf()});
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("Ulvaran - proof"))) << info.toStdString();

  const QImage first = page(1);
  ASSERT_FALSE(first.isNull());
  double left = 0, top = 0, w = 0, h = 0;
  ASSERT_EQ(vpdf->GetPrintableAreaInfo(&left, &top, &w, &h), S_OK);
  // At 75 dpi the printable area starts at (left, top) inches.
  const auto at = [&](double xIn, double yIn) {
    return first.pixelColor(int((left + xIn) * 75), int((top + yIn) * 75));
  };
  const QColor red = at(1.5, 1.5), blue = at(1.5, 2.5), paper = at(3.5, 1.5);
  EXPECT_LE(std::abs(red.red() - 220) + std::abs(red.green() - 30) + std::abs(red.blue() - 30), 6)
      << red.name().toStdString();
  EXPECT_LE(std::abs(blue.red() - 0x20) + std::abs(blue.green() - 0x40) + std::abs(blue.blue() - 0xC0), 6)
      << blue.name().toStdString();
  EXPECT_EQ(paper, QColor(Qt::white));

  const QString words = server_->client(QStringLiteral("/usr/bin/pdftotext"),
                                        {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                         QStringLiteral("-l"), QStringLiteral("1"), pdf(), QStringLiteral("-")});
  const QRegularExpression word(QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>Page</word>"));
  const QRegularExpressionMatch m = word.match(words);
  ASSERT_TRUE(m.hasMatch()) << words.toStdString();
  // The header's first line starts at the printable area's top-left corner (points).
  EXPECT_NEAR(m.captured(1).toDouble(), left * 72, 3);
  EXPECT_NEAR(m.captured(2).toDouble(), top * 72, 6);
}

// One page of a patch; the surface's error text when a step fails.
QString printPatch(IPrintingOutOfProcess* s, IPrinter* printer) {
  if (FAILED(s->StartDoc(printer, QStringLiteral("patch"), 1)) || FAILED(s->StartPage(1, QString())) ||
      FAILED(s->FillSolidRectDeviceRGB(100, 100, 200, 200, 220, 30, 30)) || FAILED(s->EndPage()) || FAILED(s->EndDoc()))
    return errorText(s);
  return {};
}

// The job carries its paper, no scaling and colour unless grey was chosen, whatever the
// queue's defaults (Letter, and here grey): its attributes as CUPS keeps them.
TEST_F(QueueSurface, TheJobAsksForItsPaperUnscaledAndInColourUnlessGreyIsChosen) {
  ASSERT_TRUE(server_->lpadmin({QStringLiteral("-p"), QStringLiteral("vpdf"), QStringLiteral("-o"),
                                QStringLiteral("print-color-mode-default=monochrome")}));
  VeyraDevMode* mode = nullptr;
  ASSERT_EQ(vpdf->GetDevMode(&mode), S_OK);
  mode->paperCode = 9;  // A4
  mode->paperWidth = 2100;
  mode->paperLength = 2970;
  struct Case {
    short colour;
    const char* asked;
  } cases[] = {{2, "print-color-mode (keyword) = color"}, {1, "print-color-mode (keyword) = monochrome"}};
  for (const Case& c : cases) {
    mode->color = c.colour;
    ComPtr<IPrintingOutOfProcess> s = makeSurface(CLSCTX_LOCAL_SERVER);
    ASSERT_TRUE(s);
    ASSERT_EQ(printPatch(s.Get(), vpdf.Get()), QString());
    ASSERT_TRUE(server_->waitForIdle(QStringLiteral("vpdf"))) << server_->log().toStdString();
    const QString job = server_->lastJobAttributes(QStringLiteral("vpdf"));
    EXPECT_TRUE(job.contains(QLatin1String(c.asked))) << job.toStdString();
    EXPECT_TRUE(job.contains(QStringLiteral("print-scaling (keyword) = none"))) << job.toStdString();
    EXPECT_TRUE(job.contains(QRegularExpression(QStringLiteral("media \\(keyword\\) = (A4|iso_a4_210x297mm)\\n"))))
        << job.toStdString();
    const QString info = server_->client(QStringLiteral("/usr/bin/pdfinfo"), {pdf()});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595 x 842 pts")))) << info.toStdString();
  }
  server_->lpadmin({QStringLiteral("-p"), QStringLiteral("vpdf"), QStringLiteral("-o"),
                    QStringLiteral("print-color-mode-default=color")});
}

// A page laid out for a paper that the queue lost since is refused at the start with the
// paper's name, and nothing reaches the queue (the spooler printed it at 91 % on its default).
TEST_F(QueueSurface, APaperTheQueueLostIsNotSent) {
  ASSERT_TRUE(server_->recreateWithout(QStringLiteral("vpdf"), QStringLiteral("Letter")));
  ComPtr<IPrintingOutOfProcess> s = makeSurface(CLSCTX_LOCAL_SERVER);
  ASSERT_TRUE(s);
  const QString failure = printPatch(s.Get(), vpdf.Get());
  s.Reset();
  ASSERT_TRUE(server_->lpadmin({QStringLiteral("-p"), QStringLiteral("vpdf"), QStringLiteral("-P"), server_->ppd()}));
  EXPECT_TRUE(failure.startsWith(QStringLiteral("error 5051 ("))) << failure.toStdString();
  EXPECT_TRUE(failure.contains(QStringLiteral("\"Letter\""))) << failure.toStdString();
  ASSERT_TRUE(server_->waitForIdle(QStringLiteral("vpdf")));
  EXPECT_FALSE(QFile::exists(pdf()));
}

TEST_F(QueueSurface, AnAbortedDocumentSendsNothing) {
  ComPtr<IPrintingOutOfProcess> s = makeSurface(CLSCTX_LOCAL_SERVER);
  ASSERT_TRUE(s);
  ASSERT_EQ(s->StartDoc(vpdf.Get(), QStringLiteral("aborted"), 1), S_OK);
  ASSERT_EQ(s->StartPage(1, QString()), S_OK);
  std::vector<int> strip(300 * 20, 0);
  ASSERT_EQ(s->DibDraw(strip.data(), 300, 20, 0, 0, RenderBufferType_RGB), S_OK);
  ASSERT_EQ(s->AbortPrinting(), S_OK);
  char aborted = 0;
  ASSERT_EQ(s->IsPrintingAborted(&aborted), S_OK);
  EXPECT_EQ(aborted, 1);
  EXPECT_EQ(s->DibDraw(strip.data(), 300, 20, 0, 0, RenderBufferType_RGB), S_OK) << "does nothing";
  EXPECT_EQ(s->EndDoc(), S_OK);
  s.Reset();
  ASSERT_TRUE(server_->waitForIdle(QStringLiteral("vpdf")));
  EXPECT_FALSE(QFile::exists(pdf()));
}

// A queue that refuses jobs fails EndDoc with 5051 and CUPS's own words after the queue's, not
// run on into "Unknown error".
TEST_F(QueueSurface, ARefusingQueueIsToldInCupssWords) {
  bool ok = false;
  server_->client(QStringLiteral("/usr/sbin/cupsreject"), {QStringLiteral("vpdf")}, &ok);
  ASSERT_TRUE(ok);
  ComPtr<IPrintingOutOfProcess> s = makeSurface(CLSCTX_LOCAL_SERVER);
  ASSERT_TRUE(s);
  ASSERT_EQ(s->StartDoc(vpdf.Get(), QStringLiteral("refused"), 1), S_OK);
  ASSERT_EQ(s->StartPage(1, QString()), S_OK);
  std::vector<int> strip(300 * 20, 0);
  ASSERT_EQ(s->DibDraw(strip.data(), 300, 20, 0, 0, RenderBufferType_RGB), S_OK);
  const HRESULT ended = s->EndDoc();
  server_->client(QStringLiteral("/usr/sbin/cupsaccept"), {QStringLiteral("vpdf")}, &ok);
  EXPECT_TRUE(FAILED(ended));
  EXPECT_EQ(errorNumber(s.Get()), 5051);
  const QString text = errorText(s.Get());
  EXPECT_FALSE(text.contains(QStringLiteral("Unknown error"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("did not take the print: /usr/bin/lp: "))) << text.toStdString();
}

// Pre-press pages are lossless: the rendered design goes into the PDF as a Flate image with the
// pixels drawn, not as JPEG (which left pixels around a cyan edge up to 150 levels off).
TEST_F(QueueSurface, TheDesignLandsLosslessInThePdf) {
  ComPtr<IPrintingOutOfProcess> s = makeSurface(CLSCTX_LOCAL_SERVER);
  ASSERT_TRUE(s);
  ASSERT_EQ(s->SetFilePrinterMode(0), S_OK);
  ASSERT_EQ(s->UseICC(0), S_OK);
  ASSERT_EQ(s->StartDoc(vpdf.Get(), QStringLiteral("Ulvaran - edge"), 1), S_OK) << errorText(s.Get()).toStdString();
  ASSERT_EQ(s->StartPage(1, QString()), S_OK);
  // Cyan stripes one to four pixels wide on white, with a grain of noise.
  constexpr int kW = 200, kH = 200;
  std::vector<int> strip(kW * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool cyan = (x / (1 + y % 4)) % 2 == 0;
      const int grain = (x * 7 + y * 13) % 5;
      strip[std::size_t(y) * kW + x] = cyan ? int(0x00FFFF00 + grain) : int(0x00FFFFFF - grain);
    }
  ASSERT_EQ(s->DibDraw(strip.data(), kW, kH, 0, 0, RenderBufferType_RGB), S_OK);
  ASSERT_EQ(s->EndPage(), S_OK);
  ASSERT_EQ(s->EndDoc(), S_OK) << errorText(s.Get()).toStdString();
  s.Reset();
  ASSERT_TRUE(server_->waitForIdle(QStringLiteral("vpdf")));
  ASSERT_TRUE(QFile::exists(pdf()));
  bool ok = false;
  const QString list = server_->client(QStringLiteral("/usr/bin/pdfimages"), {QStringLiteral("-list"), pdf()}, &ok);
  ASSERT_TRUE(ok) << list.toStdString();
  EXPECT_FALSE(list.contains(QStringLiteral("jpeg"))) << list.toStdString();
  const QString out = freshDir(QStringLiteral("surface-images")) + QStringLiteral("/i");
  server_->client(QStringLiteral("/usr/bin/pdfimages"), {QStringLiteral("-png"), pdf(), out}, &ok);
  ASSERT_TRUE(ok);
  const QImage image(out + QStringLiteral("-000.png"));
  ASSERT_EQ(image.size(), QSize(kW, kH)) << list.toStdString();
  int differing = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (image.pixel(x, y) != (QRgb(strip[std::size_t(y) * kW + x]) | 0xFF000000u)) ++differing;
  EXPECT_EQ(differing, 0);
}

// CIE XYZ (D65, Y of white 100) of a CIE Lab relative to D65: the surface's colours.
std::array<float, 3> xyzOfLab(double L, double a, double b) {
  const double fy = (L + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
  const auto inv = [](double f) { return f > 6.0 / 29 ? f * f * f : 3 * (6.0 / 29) * (6.0 / 29) * (f - 4.0 / 29); };
  return {float(95.047 * inv(fx)), float(100 * inv(fy)), float(108.883 * inv(fz))};
}

// A colour printed through the printer's profile (sRGB, the print job's own) lands in the PDF
// within ΔE 2 of what sRGB gives it, both measured with Little CMS's transicc.
TEST_F(QueueSurface, AColourThroughThePrinterProfileLandsWithinDeltaE2) {
  if (!hasTransicc()) GTEST_SKIP() << "no transicc";
  const QString srgb = dataDir + QStringLiteral("/sRGB.icm");
  ASSERT_EQ(vpdf->SetICMProfile(srgb), S_OK);
  ASSERT_EQ(vpdf->SetUseICC(1), S_OK);
  ComPtr<IPrintingOutOfProcess> s = makeSurface(CLSCTX_LOCAL_SERVER);
  ASSERT_TRUE(s);
  ASSERT_EQ(s->SetFilePrinterMode(0), S_OK);
  ASSERT_EQ(s->UseICC(1), S_OK);
  ASSERT_EQ(s->StartDoc(vpdf.Get(), QStringLiteral("Ulvaran - colours"), 1), S_OK) << errorText(s.Get()).toStdString();
  unsigned int dpi = 0, dpiY = 0;
  ASSERT_EQ(vpdf->GetResolutionDPI(&dpi, &dpiY), S_OK);
  ASSERT_EQ(s->StartPage(1, QString()), S_OK);
  // sRGB 200 100 50 and 40 90 160 as CIE Lab (D65).
  const std::array<double, 3> labs[] = {{53.6, 36.3, 45.4}, {38.4, 8.4, -42.8}};
  for (std::size_t i = 0; i < std::size(labs); ++i) {
    const std::array<float, 3> xyz = xyzOfLab(labs[i][0], labs[i][1], labs[i][2]);
    ASSERT_EQ(s->FillSolidRect(int(dpi), int(dpi * (1 + 2 * i)), int(dpi), int(dpi), xyz[0], xyz[1], xyz[2]), S_OK)
        << errorText(s.Get()).toStdString();
  }
  ASSERT_EQ(s->EndPage(), S_OK);
  ASSERT_EQ(s->EndDoc(), S_OK) << errorText(s.Get()).toStdString();
  ASSERT_TRUE(server_->waitForIdle(QStringLiteral("vpdf"))) << server_->log().toStdString();
  const QImage first = page(1, 150);
  ASSERT_FALSE(first.isNull());
  double left = 0, top = 0, w = 0, h = 0;
  ASSERT_EQ(vpdf->GetPrintableAreaInfo(&left, &top, &w, &h), S_OK);
  const std::array<double, 3> printed[] = {{200, 100, 50}, {40, 90, 160}};
  for (std::size_t i = 0; i < std::size(printed); ++i) {
    const QColor got = first.pixelColor(int((left + 1.5) * 150), int((top + 1.5 + 2 * i) * 150));
    const auto want = transiccValues<3>(srgb, QStringLiteral("*Lab"), printed[i], 1);
    const auto have =
        transiccValues<3>(srgb, QStringLiteral("*Lab"),
                          std::array<double, 3>{double(got.red()), double(got.green()), double(got.blue())}, 1);
    ASSERT_TRUE(want && have);
    const double dE = std::hypot((*want)[0] - (*have)[0], (*want)[1] - (*have)[1], (*want)[2] - (*have)[2]);
    EXPECT_LE(dE, 2.0) << i << ": " << got.name().toStdString();
  }
}

TEST_F(QueueSurface, OneSurfaceOfEachKindAtATime) {
  HRESULT hr = S_OK;
  ComPtr<IPrintingOutOfProcess> queue = makeSurface(CLSCTX_LOCAL_SERVER, &hr);
  ASSERT_EQ(hr, S_OK);
  makeSurface(CLSCTX_LOCAL_SERVER, &hr);
  EXPECT_EQ(hr, E_UNEXPECTED);
  ComPtr<IPrintingOutOfProcess> file = makeSurface(CLSCTX_INPROC_SERVER, &hr);
  EXPECT_EQ(hr, S_OK) << "a file job may run beside a CUPS job";
  queue.Reset();
  EXPECT_TRUE(makeSurface(CLSCTX_LOCAL_SERVER, &hr));
  EXPECT_EQ(hr, S_OK);
}

}  // namespace
}  // namespace queue_surface_test
}  // namespace veyra::test
