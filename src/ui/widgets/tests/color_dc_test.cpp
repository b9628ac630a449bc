// Device colours of a print job against a bare Little CMS transform between the same real
// profiles (colord's sRGB as monitor, compatibleWithAdobeRGB1998 as printer profile), Lab
// printers, the file printer's pages, shared copies, sizes that draw nothing, and a PDF page
// rendered by poppler.
#include <gtest/gtest.h>

#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "framework/interfaces/printing_out_of_process.h"
#include "funclib/colour_conversion/colour_space.h"
#include "services/service_registry/process_values.h"
#include "testsupport/fake_printer_mgr.h"
#include "testsupport/print_fixture.h"
#include "testsupport/recording_surface.h"
#include "ui/widgets/color_dc.h"
#include "ui/widgets/pattern_dc.h"

namespace veyra::test {
namespace color_dc_test {
namespace {

// sRGB colours inside both gamuts, red first.
const unsigned char kColours[][3] = {{200, 30, 40}, {20, 160, 90}, {60, 80, 210}, {128, 128, 128}, {240, 220, 30}};
// The count comes from the table itself, so a colour added there reaches the loops and the widths
// of the drawn images without further edits.
constexpr int kColourCount = int(std::size(kColours));

// The colours through a bare Little CMS transform from the monitor to the printer profile,
// as the system's colour management builds it (the process-wide intent, best quality).
std::vector<unsigned char> bareToPrinter(const std::vector<unsigned char>& bgra) {
  cmsHPROFILE in = cmsOpenProfileFromFile(QFile::encodeName(kMonitorProfile).constData(), "r");
  cmsHPROFILE out = cmsOpenProfileFromFile(QFile::encodeName(kPrinterProfile).constData(), "r");
  // Both ends are described as four bytes per pixel, but Little CMS carries only the three colour
  // channels over unless it is told to copy alpha. The fourth byte of the result therefore keeps
  // the zero the vector starts with, and the comparisons below skip it.
  cmsHTRANSFORM t = cmsCreateTransform(in, TYPE_BGRA_8, out, TYPE_BGRA_8, cmsUInt32Number(DllGetRenderingIntent()),
                                       cmsFLAGS_HIGHRESPRECALC);
  std::vector<unsigned char> result(bgra.size());
  // The length is counted in pixels, not bytes: five colours make 20 bytes, so 5 is passed.
  // Passing the byte count would run past both buffers.
  cmsDoTransform(t, bgra.data(), result.data(), cmsUInt32Number(bgra.size() / 4));
  cmsDeleteTransform(t);
  cmsCloseProfile(in);
  cmsCloseProfile(out);
  return result;
}

// Packs the colours blue first with a zero fourth byte, so {200, 30, 40} becomes 40, 30, 200, 0.
// Channel ch of colour i, counted from red, then sits at 4 * i + 2 - ch, and counted from blue at
// 4 * i + ch.
std::vector<unsigned char> colourRow() {
  std::vector<unsigned char> bgra;
  for (const auto& c : kColours) bgra.insert(bgra.end(), {c[2], c[1], c[0], 0});
  return bgra;
}

// The bytes are widened to float but not scaled: RGBToXYZ gets components from 0 to 255, not from
// 0 to 1.
void xyzOf(const unsigned char* rgb, float (&xyz)[3]) {
  const float in[3] = {float(rgb[0]), float(rgb[1]), float(rgb[2])};
  RGBToXYZ(in, xyz);
}

// Gives each test a printer whose device is a small in-memory image, so drawing can be read back
// pixel by pixel. The base class is set up first, and the white fill makes untouched pixels
// recognisable. The printer holds a bare pointer to the image, so a DC has to be gone before the
// fixture is; the tests keep theirs local to the body.
class ColourTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    target.fill(Qt::white);
    printer->device = &target;
  }
  ComPtr<FakePrinter> printer = makeComObject<FakePrinter>(kPrinterProfile, false);
  QImage target{60, 40, QImage::Format_RGB32};
};

// Checks the reference itself against an independent command line tool, since the profile tests
// below are only as good as bareToPrinter. A machine without the tool skips this test instead of
// failing it.
TEST_F(ColourTest, TheBareOracleAgreesWithTransicc) {
  if (QStandardPaths::findExecutable(QStringLiteral("transicc")).isEmpty())
    GTEST_SKIP() << "transicc is not installed (liblcms2-utils)";
  QByteArray input;
  for (const auto& c : kColours)
    input += QByteArray::number(c[0]) + ' ' + QByteArray::number(c[1]) + ' ' + QByteArray::number(c[2]) + '\n';
  QProcess p;
  p.start(QStringLiteral("transicc"),
          {"-i" + kMonitorProfile, "-o" + kPrinterProfile, "-t" + QString::number(DllGetRenderingIntent())});
  p.write(input);
  // Closing the input tells the tool that no more colours follow. Without it the tool would go on
  // waiting for input and the wait below would run into its timeout.
  p.closeWriteChannel();
  ASSERT_TRUE(p.waitForFinished(60000));
  std::vector<double> theirs;
  for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
    // Other output lines are passed over. A result line has fields such as "R=12.5"; simplified()
    // collapses runs of blanks so that split() yields no empty fields, and mid(2) drops the letter
    // and the equals sign.
    if (!line.startsWith("R=")) continue;
    for (const QByteArray& f : line.simplified().split(' ')) theirs.push_back(f.mid(2).toDouble());
  }
  // Has to stop the test on a mismatch, because the loop below indexes 15 values without checking.
  ASSERT_EQ(theirs.size(), std::size_t(3 * kColourCount));
  const std::vector<unsigned char> ours = bareToPrinter(colourRow());
  // The tool answers red first and the reference is blue first, hence 2 - ch on one side only. One
  // level of tolerance covers the rounding of the reference to whole bytes.
  for (int i = 0; i < kColourCount; ++i)
    for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(ours[4 * i + 2 - ch], theirs[3 * i + ch], 1.0) << i << "/" << ch;
}

TEST_F(ColourTest, XyzColoursReachThePrinterProfileAsLittleCmsTakesThem) {
  CVeyraColorDC dc(printer.Get(), 1, 0, DropKind_None, VeyraColorDCMode_Default);
  const std::vector<unsigned char> expected = bareToPrinter(colourRow());
  for (int i = 0; i < kColourCount; ++i) {
    float xyz[3];
    xyzOf(kColours[i], xyz);
    // The packed result has blue in bits 0 to 7, green in 8 to 15 and red in 16 to 23. Byte ch
    // therefore lines up with byte ch of the blue-first reference and needs no reordering.
    const unsigned int c = dc.TransformeToTRCColor(xyz);
    for (int ch = 0; ch < 3; ++ch)
      EXPECT_LE(std::abs(int((c >> (8 * ch)) & 0xFF) - int(expected[4 * i + ch])), 1) << "colour " << i << "/" << ch;
  }
}

TEST_F(ColourTest, RgbImagesReachThePrinterProfileAndTheBufferStaysAsItWas) {
  CVeyraColorDC dc(printer.Get(), 1, 0, DropKind_None, VeyraColorDCMode_Default);
  const std::vector<unsigned char> row = colourRow();
  std::vector<unsigned char> buffer;
  // Two equal rows, 20 bytes each without padding, so a wrong row stride would show up as shifted
  // colours in the second row.
  for (int r = 0; r < 2; ++r) buffer.insert(buffer.end(), row.begin(), row.end());
  const std::vector<unsigned char> before = buffer;
  EXPECT_EQ(dc.DibDraw(buffer.data(), RenderBufferType_RGB, QSize(kColourCount, 2), QPoint(3, 4), nullptr), 1);
  // DibDraw may convert colours only on their way to the device. Writing the converted bytes back
  // would make a caller that draws the same buffer twice convert it twice.
  EXPECT_EQ(buffer, before);
  const std::vector<unsigned char> expected = bareToPrinter(row);
  for (int r = 0; r < 2; ++r)
    for (int i = 0; i < kColourCount; ++i) {
      // The image is placed at (3, 4), so colour i of row r is found at (3 + i, 4 + r).
      const QRgb got = target.pixel(3 + i, 4 + r);
      EXPECT_LE(std::abs(qBlue(got) - expected[4 * i]), 1) << i;
      EXPECT_LE(std::abs(qGreen(got) - expected[4 * i + 1]), 1) << i;
      EXPECT_LE(std::abs(qRed(got) - expected[4 * i + 2]), 1) << i;
    }
  // The pixel just left of the image is still white, which shows that the offset was honoured and
  // nothing spilled over.
  EXPECT_EQ(target.pixel(2, 4), qRgb(255, 255, 255));
}

TEST_F(ColourTest, WithoutThePrinterProfileColoursAreTheMonitorsAndImagesPassUnchanged) {
  // Cleared before the DC is constructed, so the DC never gets to see a printer profile.
  printer->path.clear();
  CVeyraColorDC dc(printer.Get(), 1, 0, DropKind_None, VeyraColorDCMode_Default);
  for (const auto& rgb : kColours) {
    float xyz[3];
    xyzOf(rgb, xyz);
    const unsigned int c = dc.TransformeToTRCColor(xyz);
    // The colour went from RGB to XYZ and back, so one level of rounding is allowed. The image
    // further down takes no such detour and has to match exactly.
    EXPECT_LE(std::abs(int((c >> 16) & 0xFF) - rgb[0]), 1);
    EXPECT_LE(std::abs(int((c >> 8) & 0xFF) - rgb[1]), 1);
    EXPECT_LE(std::abs(int(c & 0xFF) - rgb[2]), 1);
  }
  std::vector<unsigned char> row = colourRow();
  dc.DibDraw(row.data(), RenderBufferType_RGB, QSize(kColourCount, 1), QPoint(0, 0), nullptr);
  for (int i = 0; i < kColourCount; ++i)
    EXPECT_EQ(target.pixel(i, 0), qRgb(kColours[i][0], kColours[i][1], kColours[i][2]));
}

TEST_F(ColourTest, DefaultColoursDrawBlackTextOnWhite) {
  CVeyraColorDC dc(printer.Get(), 1, 0, DropKind_None, VeyraColorDCMode_Default);
  float labWhite[3] = {100, 0, 0}, labBlack[3] = {0, 0, 0};
  EXPECT_EQ(dc.TransformeToRGBColor(labWhite), 0xFFFFFFu);
  EXPECT_EQ(dc.TransformeToRGBColor(labBlack), 0u);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(20);
  dc.GetDC()->setFont(font);
  // Opaque mode fills the area behind the glyphs with the background colour. With a transparent
  // background there would be no white to count.
  dc.GetDC()->setBackgroundMode(Qt::OpaqueMode);
  // A green ground means that black and white pixels can come only from the text call, not from
  // what was on the image before.
  target.fill(QColor(10, 200, 10));
  dc.TextOutW(2, 2, QStringLiteral("W"));
  int black = 0, white = 0;
  for (int y = 0; y < target.height(); ++y)
    for (int x = 0; x < target.width(); ++x) {
      // Only pure black and pure white count. Smoothed glyph edges have values in between, and
      // since font rendering varies the test asks for more than 20 of each rather than an exact
      // number.
      black += target.pixel(x, y) == qRgb(0, 0, 0);
      white += target.pixel(x, y) == qRgb(255, 255, 255);
    }
  EXPECT_GT(black, 20);
  EXPECT_GT(white, 20);
}

TEST_F(ColourTest, ALabPrinterFillsXyzWhiteAsLightness255WithNeutralAandB) {
  float white[3] = {94.811f, 100.0f, 107.304f};  // the D65 white of the 10 degree observer
  printer->lab = true;
  {
    // The first half draws on the in-memory image. The block ends this DC before the printer is
    // turned into a file printer, and a second DC is made for the changed settings.
    CVeyraColorDC dc(printer.Get(), 1, 0, DropKind_None, VeyraColorDCMode_Default);
    dc.FillSolidRect(1, 1, 3, 3, white);
    EXPECT_EQ(target.pixel(2, 2), qRgb(255, 0, 0));  // L in red, a in green, b in blue
  }
  printer->filePrinter = true;
  printer->pageWidth = 8;
  printer->pageHeight = 6;
  printer->paperName = QStringLiteral("lab.tif");
  CVeyraColorDC dc(printer.Get(), 1, 0, DropKind_None, VeyraColorDCMode_Default);
  ASSERT_TRUE(dc.GetPatternDC());
  dc.GetPatternDC()->NewFile(0, QString());
  float black[3] = {0, 0, 0};
  // The whole page is blackened first and the white square then covers pixels 1 to 3 in both
  // directions. So (2, 2) reads the square and (5, 5) the black around it.
  dc.FillSolidRect(0, 0, 8, 6, black);
  dc.FillSolidRect(1, 1, 3, 3, white);
  const PageContent page = readPage(dc.GetPatternDC()->SaveFile());
  EXPECT_EQ(page.at(2, 2), (std::vector<int>{0, 0, 255}));  // b, a, L
  EXPECT_EQ(page.at(5, 5), (std::vector<int>{0, 0, 0}));
}

TEST_F(ColourTest, ALabPrintersLabImageIsWrittenShiftedAndTheBufferStaysAsItWas) {
  printer->lab = true;
  CVeyraColorDC dc(printer.Get(), 1, 0, DropKind_None, VeyraColorDCMode_Default);
  // The a and b bytes arrive centred on 127 and leave as signed offsets modulo 256. For the first
  // pixel b is 130 - 127 = 3 and a is 120 - 127 = -7, stored as 249, while L stays 200. The second
  // pixel is neutral and ends with zero in both.
  std::vector<unsigned char> buffer = {130, 120, 200, 0, 127, 127, 255, 0};  // b, a, L, X
  const std::vector<unsigned char> before = buffer;
  dc.DibDraw(buffer.data(), RenderBufferType_LAB, QSize(2, 1), QPoint(0, 0), nullptr);
  EXPECT_EQ(buffer, before);
  EXPECT_EQ(target.pixel(0, 0), qRgb(200, 256 - 7, 3));
  EXPECT_EQ(target.pixel(1, 0), qRgb(255, 0, 0));
}

TEST_F(ColourTest, TextOnAFilePageTakesTheForegroundsDeviceColourOnWhite) {
  printer->filePrinter = true;
  printer->pageWidth = 40;
  printer->pageHeight = 30;
  printer->paperName = QStringLiteral("text.tif");
  CVeyraColorDC dc(printer.Get(), 1, 0, DropKind_None, VeyraColorDCMode_Default);
  float xyz[3];
  xyzOf(kColours[0], xyz);
  dc.SetForegroundColor(xyz);
  float lab[3];
  XYZToLab(xyz, lab);
  // This conversion takes Lab while SetForegroundColor takes XYZ, so the same colour has to go
  // through XYZToLab first. Passing xyz here would compute an unrelated ink.
  const COLORREF ink = dc.TransformeToRGBColor(lab);
  dc.GetPatternDC()->NewFile(0, QString());
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(24);
  dc.GetDC()->setFont(font);
  dc.TextOutW(2, 2, QStringLiteral("M"));
  const PageContent page = readPage(dc.GetPatternDC()->SaveFile());
  // The page stores bits 16 to 23 of the ink first and bits 0 to 7 last, so the bytes are listed
  // in that order.
  const std::vector<int> inkBytes = {int((ink >> 16) & 0xFF), int((ink >> 8) & 0xFF), int(ink & 0xFF)};
  int inked = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) inked += page.at(x, y) == inkBytes;
  EXPECT_GT(inked, 20);
  // Pixel (3, 3) lies just inside the corner where the text starts, clear of the letter's strokes,
  // so it shows the white behind the text.
  EXPECT_EQ(page.at(3, 3), (std::vector<int>{255, 255, 255}));
}

TEST_F(ColourTest, NotANumberCountsAsZero) {
  CVeyraColorDC dc(printer.Get(), 1, 0, DropKind_None, VeyraColorDCMode_Default);
  // NaN fails every ordered comparison, so it can slip through a clamp built from < and >, and
  // converting it to an integer is undefined in C++. It has to be replaced before either happens.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  float bad[3] = {nan, nan, nan}, zero[3] = {0, 0, 0};
  EXPECT_EQ(dc.TransformeToTRCColor(bad), dc.TransformeToTRCColor(zero));
}

TEST_F(ColourTest, EmptyAndNegativeSizesDrawNothing) {
  CVeyraColorDC dc(printer.Get(), 1, 0, DropKind_None, VeyraColorDCMode_Default);
  const QImage before = target.copy();
  float red[3] = {41, 21, 2};
  // There is only one pixel of image memory, so any size that was wrongly accepted would also read
  // beyond it.
  unsigned int pixel = 0xFF0000;
  // The last pair matters because two negatives multiply to a positive area: 70000 * 70000 is
  // 4,900,000,000, which does not fit in 32 bits either. Width and height have to be tested
  // separately, before any product.
  for (QSize s : {QSize(0, 5), QSize(5, 0), QSize(-3, 5), QSize(5, -3), QSize(-70000, -70000)}) {
    dc.FillSolidRect(1, 1, s.width(), s.height(), red);
    // Nothing to draw counts as success, so the call returns 1.
    EXPECT_EQ(dc.DibDraw(&pixel, RenderBufferType_RGB, s, QPoint(1, 1), nullptr), 1);
  }
  EXPECT_EQ(target, before);
}

TEST_F(ColourTest, AnImageThePainterRefusesFailsUnlessTheJobWasAborted) {
  QPainter idle;  // not active: it takes no drawing
  CVeyraColorDC dc(printer.Get(), &idle, VeyraColorDCMode_Default);
  unsigned int pixel = 0x00FF00;
  auto surface = makeComObject<RecordingSurface>();
  // The painter refuses the image in both calls; only the abort flag differs. An aborted job
  // expects failed drawing, so DibDraw reports 1 instead of throwing.
  surface->aborted = 1;
  EXPECT_EQ(dc.DibDraw(&pixel, RenderBufferType_RGB, QSize(1, 1), QPoint(), surface.Get()), 1);
  surface->aborted = 0;
  try {
    dc.DibDraw(&pixel, RenderBufferType_RGB, QSize(1, 1), QPoint(), surface.Get());
    // FAIL() records the failure and returns from the test, so the handler below does not swallow
    // it. The handler is written out because the error number is checked too.
    FAIL() << "no failure";
  } catch (const CVeyraException& e) {
    EXPECT_EQ(e.errNumber(), 5051);
  }
}

TEST_F(ColourTest, TheSecondConstructorDrawsOnThePrintersDeviceAlsoForAFilePrinter) {
  printer->filePrinter = true;
  CVeyraColorDC dc(printer.Get(), nullptr, VeyraColorDCMode_Default);
  // This constructor makes no file page even though the printer says it is a file printer. The
  // null painter sends the drawing to the printer's device, the in-memory image.
  EXPECT_EQ(dc.GetPatternDC(), nullptr);
  float black[3] = {0, 0, 0};
  dc.FillSolidRect(0, 0, 2, 2, black);
  EXPECT_EQ(target.pixel(1, 1), qRgb(0, 0, 0));
}

TEST_F(ColourTest, CopiesShareOneFilePageThatOutlivesEveryCopyButTheLast) {
  printer->filePrinter = true;
  printer->pageWidth = 10;
  printer->pageHeight = 10;
  printer->paperName = QStringLiteral("shared.tif");
  auto first = std::make_unique<CVeyraColorDC>(printer.Get(), 1, 0, DropKind_None, VeyraColorDCMode_Default);
  // A borrowed pointer, valid for as long as at least one of the DCs sharing the page is alive.
  CPatternDC* page = first->GetPatternDC();
  ASSERT_TRUE(page);
  CVeyraColorDC second(*first);
  {
    CVeyraColorDC third(printer.Get(), nullptr, VeyraColorDCMode_Default);
    // Assignment to a DC that was built without a page has to take over the shared one. When third
    // ends with the block, the page must survive for the other two.
    third = second;
    EXPECT_EQ(third.GetPatternDC(), page);
  }
  // With the original gone, second is the last holder, and the page is still used below through
  // the borrowed pointer.
  first.reset();
  EXPECT_EQ(second.GetPatternDC(), page);
  page->NewFile(0, QString());
  float grey[3] = {18, 19, 21};
  second.FillSolidRect(0, 0, 10, 10, grey);
  const QString path = page->SaveFile();
  // The value is one side of the 10 by 10 page, not its 100 pixels in total.
  EXPECT_EQ(readPage(path).pixels, 10u);
}

TEST_F(ColourTest, APdfPageShowsTheFillsInTheirDeviceColours) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
    GTEST_SKIP() << "pdftoppm is not installed (poppler-utils)";
  const QString dir = freshDir(QStringLiteral("pdf"));
  QPrinter pdf(QPrinter::HighResolution);
  pdf.setOutputFormat(QPrinter::PdfFormat);
  pdf.setOutputFileName(dir + QStringLiteral("/page.pdf"));
  // At 72 dots per inch one device unit is one point. Rendered at the same resolution, the page
  // gives an image in which the fills keep their coordinates.
  pdf.setResolution(72);
  // Puts the origin at the corner of the paper. With margins the fills would be shifted and the
  // sample points below would move.
  pdf.setFullPage(true);
  pdf.setPageSize(QPageSize(QSizeF(200, 100), QPageSize::Point));
  printer->device = &pdf;
  std::vector<unsigned int> expected;
  {
    // The surrounding block destroys the DC before the file is read, because a PDF written through
    // QPrinter is complete only once painting on it has ended.
    CVeyraColorDC dc(printer.Get(), 1, 0, DropKind_None, VeyraColorDCMode_Default);
    for (int i = 0; i < 2; ++i) {
      float xyz[3];
      xyzOf(kColours[i], xyz);
      expected.push_back(dc.TransformeToTRCColor(xyz));
      // The squares span 20 to 79 and 120 to 179, so the samples at x = 50 and x = 150 are well
      // away from their edges.
      dc.FillSolidRect(20 + 100 * i, 20, 60, 60, xyz);
    }
  }
  QProcess p;
  p.start(QStringLiteral("pdftoppm"), {"-r", "72", dir + "/page.pdf", dir + "/page"});
  ASSERT_TRUE(p.waitForFinished(60000));
  // The tool adds a page number of its own to the given name, so the file is found by pattern.
  const QStringList ppm = QDir(dir).entryList({"page*.ppm"});
  ASSERT_EQ(ppm.size(), 1);
  const QImage page(dir + QLatin1Char('/') + ppm[0]);
  ASSERT_FALSE(page.isNull());
  for (int i = 0; i < 2; ++i) {
    const QRgb got = page.pixel(50 + 100 * i, 50);
    const unsigned int c = expected[std::size_t(i)];
    EXPECT_LE(std::abs(qRed(got) - int((c >> 16) & 0xFF)), 1) << i;
    EXPECT_LE(std::abs(qGreen(got) - int((c >> 8) & 0xFF)), 1) << i;
    EXPECT_LE(std::abs(qBlue(got) - int(c & 0xFF)), 1) << i;
  }
  EXPECT_EQ(page.pixel(5, 5), qRgb(255, 255, 255));
}

// A preview draws for a Lab printer on the screen's painter: in RGB, not the Lab bytes (white
// showed red).
TEST_F(ColourTest, APainterOfTheCallersTakesRgbAlsoForALabPrinter) {
  printer->lab = true;
  QPainter p(&target);
  CVeyraColorDC dc(printer.Get(), &p, VeyraColorDCMode_Default);
  // The printer says Lab, yet the DC does not, because the painter is the caller's. Fills then go
  // out as RGB.
  EXPECT_FALSE(dc.IsLab());
  float white[3] = {95.047f, 100.0f, 108.883f};
  dc.FillSolidRect(0, 0, 4, 4, white);
  // The painter belongs to the caller, who also ends it; the DC has only borrowed the pointer.
  p.end();
  EXPECT_EQ(target.pixel(1, 1), qRgb(255, 255, 255));
}

TEST_F(ColourTest, GamutQuestionsAnswerOutsideWithoutAPrinterGamut) {
  const float grey[3] = {50, 0, 0}, vivid[3] = {50, 120, -120};
  {
    CVeyraColorDC dc(printer.Get(), 1, 0, DropKind_None, VeyraColorDCMode_Default);
    EXPECT_FALSE(dc.HasPrinterGamut()) << "the printer's ICC profile is not one of ours";
    // Without a printer gamut even a mid grey is reported as outside. A caller has to ask
    // HasPrinterGamut first to tell "outside" from "not known".
    EXPECT_FALSE(dc.IsInPrinterGamut(grey));
    EXPECT_TRUE(dc.IsInMonitorGamut(grey));
    EXPECT_FALSE(dc.IsInMonitorGamut(vivid));
  }
  // A Lab printer's profile gives the printer a gamut.
  printer->lab = true;
  CVeyraColorDC lab(printer.Get(), 1, 0, DropKind_None, VeyraColorDCMode_Default);
  EXPECT_TRUE(lab.HasPrinterGamut());
  EXPECT_TRUE(lab.IsInPrinterGamut(grey));
  EXPECT_FALSE(lab.IsInPrinterGamut(vivid));
}

}  // namespace
}  // namespace color_dc_test
}  // namespace veyra::test
