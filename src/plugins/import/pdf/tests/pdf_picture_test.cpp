// The pages' pictures drawn into the design's picture, against poppler's pdftoppm drawing of
// the same pages in colour without anti-aliasing: pictures of Qt's PDF writer (scaled, turned,
// clipped, half transparent) and the same page written again by cairo, hand-written inline
// images, image masks and a soft-masked picture; hostile pictures load what is sound; the reader puts the pictures
// into the design's picture lines.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/log_hook.h"
#include "platform/plugin_registrar.h"
#include "plugins/import/pdf/pdf_filter.h"
#include "plugins/import/pdf/pdf_page.h"
#include "plugins/import/pdf/tests/pdf_test_pages.h"
#include "plugins/import/readers/tests/reader_harness.h"
#include "testsupport/error_record.h"
#include "testsupport/temp_env.h"

namespace pdf_picture_test {

namespace {

using namespace veyra::import;
using namespace veyra::import::pdf;
using namespace veyra::import::test;
using veyra::import::pdf::test::onePage;
using veyra::import::pdf::test::stream;

constexpr double kPixelsPerPoint = 4.0 * 25.4 / 72.0;  // 4 pixels a millimetre: 101.6 dpi

// The pages' pictures as the reader draws them, in bands of the rows given.
QImage ours(const QString& file, PdfPictureCount* count = nullptr, std::uint32_t bandRows = 7) {
  PdfDocument doc(file);
  doc.layOut(1e9);
  const auto w = static_cast<std::uint32_t>(std::ceil(doc.widthPt() * kPixelsPerPoint));
  const auto h = static_cast<std::uint32_t>(std::ceil(doc.heightPt() * kPixelsPerPoint));
  doc.alignTop(h / kPixelsPerPoint);
  const PdfPictureCount c = doc.countPictures(kPixelsPerPoint);
  if (count) *count = c;
  QImage image(int(w), int(h), QImage::Format_RGB32);
  image.fill(Qt::black);  // every row must come from the sink
  doc.drawPictures(kPixelsPerPoint, w, h, std::uint64_t{bandRows} * w * 4,
                   [&](std::uint32_t row, std::uint32_t rows, std::span<const std::uint8_t> px) {
                     EXPECT_EQ(px.size(), std::size_t{rows} * w * 4);
                     for (std::uint32_t y = 0; y < rows; ++y)
                       std::memcpy(image.scanLine(int(row + y)), px.data() + std::size_t{y} * w * 4, w * 4);
                   });
  return image;
}

QImage poppler(const QString& file, const QString& dir) {
  const QString out = dir + QStringLiteral("/oracle");
  QProcess run;
  run.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-aa"), QStringLiteral("no"), QStringLiteral("-aaVector"),
             QStringLiteral("no"), QStringLiteral("-r"), QString::number(kPixelsPerPoint * 72),
             QStringLiteral("-singlefile"), file, out});
  EXPECT_TRUE(run.waitForFinished(60000));
  const QImage image = QImage(out + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
  QFile::remove(out + QStringLiteral(".png"));
  return image;
}

int channelsApart(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Pixels of ours off by more than the tolerance from every oracle pixel within one.
int far(const QImage& mine, const QImage& oracle, int tolerance) {
  int n = 0;
  for (int y = 0; y < oracle.height(); ++y)
    for (int x = 0; x < oracle.width(); ++x) {
      int best = 256;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (oracle.valid(x + dx, y + dy))
            best = std::min(best, channelsApart(mine.pixel(x, y), oracle.pixel(x + dx, y + dy)));
      n += best > tolerance;
    }
  return n;
}

// A painted path's records as a shape in the design's points.
QPainterPath shapeOf(const PdfPaintedPath& p) {
  QPainterPath shape;
  shape.setFillRule(p.ops & VectorPDFPathOp_EoFill ? Qt::OddEvenFill : Qt::WindingFill);
  QPointF at[3];
  for (qsizetype i = 0; i < p.records.size();) {
    std::uint32_t op = 0;
    std::memcpy(&op, p.records.constData() + i, 4);
    i += 4;
    const int points = op == kCurveTo ? 3 : op == kClose ? 0 : 1;
    for (int k = 0; k < points; ++k, i += 8) {
      std::int32_t xy[2];
      std::memcpy(xy, p.records.constData() + i, 8);
      at[k] = QPointF(xy[0] / 65536.0, xy[1] / 65536.0);
    }
    if (op == kMoveTo) shape.moveTo(at[0]);
    if (op == kLineTo) shape.lineTo(at[0]);
    if (op == kCurveTo) shape.cubicTo(at[0], at[1], at[2]);
    if (op == kClose) shape.closeSubpath();
  }
  return shape;
}

QColor colourOf(const PdfColour& c) {
  if (c.space == PDFColorSpace_DeviceGray) return QColor::fromRgbF(c.values[0], c.values[0], c.values[0]);
  return QColor::fromRgbF(c.values[0], c.values[1], c.values[2]);
}

// The design as a view shows it: its picture with the vector objects over it, filled (the
// tests' pages fill, in grey or RGB), without anti-aliasing.
QImage composed(const QString& file, std::uint32_t bandRows = 1000) {
  QImage image = ours(file, nullptr, bandRows);
  PdfDocument doc(file);
  doc.layOut(1e9);
  doc.alignTop(image.height() / kPixelsPerPoint);
  doc.countPictures(kPixelsPerPoint);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(Qt::NoPen);
  painter.setTransform(QTransform(kPixelsPerPoint, 0, 0, -kPixelsPerPoint, 0, image.height()));
  doc.paint([&](PdfPaintedPath& p) {
    if (!(p.ops & (VectorPDFPathOp_Fill | VectorPDFPathOp_EoFill))) return;
    painter.setBrush(colourOf(p.fill));
    painter.drawPath(shapeOf(p));
  });
  return image;
}

int notWhite(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
  return n;
}

// A 4 x 4 picture of 8-bit RGB: red, green, blue and white quarters.
QByteArray quarters() {
  const char* colours[4] = {"\xff\0\0", "\0\xff\0", "\0\0\xff", "\xff\xff\xff"};
  QByteArray px;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) px += QByteArray(colours[(y / 2) * 2 + x / 2], 3);
  return px;
}

class PdfPictures : public ReaderTest {
 protected:
  PdfPictures() : ReaderTest("pdfpictures") {}
  void SetUp() override {
    ReaderTest::SetUp();
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
      GTEST_SKIP() << "pdftoppm (poppler-utils) is missing";
    ASSERT_EQ(QProcess::execute(QStringLiteral(PDF_PAGE_MAKER), {dir}), 0);
  }
  QString page(const char* name) const { return dir + u'/' + QLatin1String(name); }
  QString throughCairo(const QString& file) const {
    const QString out = file + QStringLiteral(".cairo.pdf");
    if (QProcess::execute(QStringLiteral("pdftocairo"), {QStringLiteral("-pdf"), file, out}) != 0) return {};
    return out;
  }
};

TEST_F(PdfPictures, PicturesDrawAsPopplerDrawsThem) {
  const QByteArray image = "/XObject << /Im1 5 0 R >>";
  struct Case {
    QString file;
    int least;  // pixels of the oracle not white
  };
  const QString qt = page("pictures.pdf");
  const Case cases[] = {
      {qt, 10000},
      {throughCairo(qt), 10000},
      {write(QStringLiteral("inline.pdf"),
             onePage("q 120 0 0 80 20 100 cm BI /W 4 /H 4 /CS /RGB /BPC 8 ID\n" + quarters() + "\nEI Q")),
       3000},
      {write(QStringLiteral("stencil.pdf"),
             onePage("0 0 1 rg q 0 0 100 200 re W n 160 0 0 160 20 20 cm /Im1 Do Q", image,
                     {stream("/Type /XObject /Subtype /Image /Width 8 /Height 8 /ImageMask true /BitsPerComponent 1",
                             "\xaa\x55\xaa\x55\xaa\x55\xaa\x55")})),
       2000},
      {QStringLiteral(PDF_PAGE_CORPUS_DIR "/pictures-inline-mask-smask.pdf"), 3000},
      {write(QStringLiteral("text-clip.pdf"),
             onePage("BT 7 Tr /F1 110 Tf 5 60 Td (Clip) Tj ET q 200 0 0 200 0 0 cm /Im1 Do Q",
                     image + " /Font << /F1 6 0 R >>",
                     {stream("/Type /XObject /Subtype /Image /Width 4 /Height 4 /ColorSpace /DeviceRGB "
                             "/BitsPerComponent 8",
                             quarters()),
                      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"})),
       3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    if (c.file.isEmpty()) continue;  // pdftocairo is missing
    PdfPictureCount count;
    const QImage oracle = poppler(c.file, dir), mine = ours(c.file, &count);
    ASSERT_EQ(mine.size(), oracle.size());
    EXPECT_GE(notWhite(oracle), c.least);
    EXPECT_GT(count.placed, 0u);
    EXPECT_EQ(count.tooLarge, 0u);
    EXPECT_LE(far(mine, oracle, 2), notWhite(oracle) / 200);
  }
}

// A soft mask of no columns under a picture landing far larger than the page (poppler draws
// nothing of it): the picture is drawn without the mask, its corner over a quarter of the page.
TEST_F(PdfPictures, APictureWhoseSoftMaskHasNoPixelsIsDrawnWithoutIt) {
  PdfPictureCount count;
  const QImage mine = ours(QStringLiteral(PDF_PAGE_CORPUS_DIR "/picture-smask-no-columns.pdf"), &count);
  EXPECT_EQ(count.placed, 1u);
  EXPECT_GT(notWhite(mine), mine.width() * mine.height() / 5);
  EXPECT_LT(notWhite(mine), mine.width() * mine.height() / 3);
}

TEST_F(PdfPictures, PathsAndTextStayOutOfThePictureAndPagesLieInTheirRows) {
  // sampler.pdf: text over a gradient, a clipped disc and a picture; a star beside a picture.
  PdfPictureCount count;
  const QImage mine = ours(page("sampler.pdf"), &count, 1000);
  EXPECT_EQ(count.placed, 2u);
  const int half = mine.height() / 2;
  const auto at = [&](double x, double y) { return mine.pixel(int(x * kPixelsPerPoint), int(y * kPixelsPerPoint)); };
  EXPECT_NE(at(40, 140) & 0xFFFFFF, 0xFFFFFFu) << "the picture over the gradient";
  for (const QPointF p : {QPointF(10, 10), QPointF(150, 150), QPointF(30, 50), QPointF(100, 221)})
    EXPECT_EQ(at(p.x(), p.y()) & 0xFFFFFF, 0xFFFFFFu)
        << "the gradient, the disc, the text and the star are vector objects";
  EXPECT_NE(mine.pixel(int(160 * kPixelsPerPoint), half + int(30 * kPixelsPerPoint)) & 0xFFFFFF, 0xFFFFFFu)
      << "the picture at its place on the second page";
}

TEST_F(PdfPictures, WhatALaterPictureCoversIsCutFromThePathsBeneathIt) {
  // A white page, a square half under the picture, one wholly under it, the picture, a square
  // over it; then the same with a picture that has a soft mask, which lets the squares show
  // through: they are drawn into the picture beneath it, and cut from the paths likewise.
  const QByteArray content =
      "1 g 0 0 200 200 re f 0 g 10 10 60 60 re f 50 50 20 20 re f "
      "q 100 0 0 100 40 40 cm /Im1 Do Q 0 g 100 100 20 20 re f";
  const QByteArray picture =
      "/Type /XObject /Subtype /Image /Width 4 /Height 4 /ColorSpace /DeviceRGB "
      "/BitsPerComponent 8";
  const QByteArray mask =
      "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
      "/BitsPerComponent 8";
  struct Case {
    const char* name;
    QList<QByteArray> objects;
    std::size_t paths;
    int underPicture;  // paths that show at a point of the picture painted over them
  };
  const Case cases[] = {
      {"covered.pdf", {stream(picture, quarters())}, 3, 0},
      {"veiled.pdf", {stream(picture + " /SMask 6 0 R", quarters()), stream(mask, "\x80")}, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PdfDocument doc(write(QLatin1String(c.name), onePage(content, "/XObject << /Im1 5 0 R >>", c.objects)));
    doc.layOut(1e9);
    doc.countPictures(kPixelsPerPoint);
    std::vector<QPainterPath> shapes;
    doc.paint([&](PdfPaintedPath& p) { shapes.push_back(shapeOf(p)); });
    EXPECT_EQ(shapes.size(), c.paths);
    const auto reaching = [&](QPointF point) {
      return std::count_if(shapes.begin(), shapes.end(), [&](const QPainterPath& s) { return s.contains(point); });
    };
    EXPECT_EQ(reaching(QPointF(55, 55)), c.underPicture) << "in the picture, where both squares were";
    EXPECT_EQ(reaching(QPointF(20, 20)), 2) << "the page and the first square, beside the picture";
    EXPECT_EQ(reaching(QPointF(110, 110)), 1) << "the square painted over the picture";
  }
}

// Paths painted before a picture never show above it, whatever lets them show through the
// picture: the design (its picture beneath its vector objects) shows the page as pdftoppm does.
TEST_F(PdfPictures, PathsPaintedBeforeAPictureLieBeneathItAsThePageShowsThem) {
  const QByteArray before = "0 0 1 rg 10 10 120 120 re f 0 g 30 30 40 40 re f BT /F1 30 Tf 45 90 Td (Ab) Tj ET ";
  const QByteArray after = " 1 0 0 rg 100 100 60 60 re f";
  const QByteArray at = "q 100 0 0 100 40 40 cm /Im1 Do Q";
  const QByteArray font = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
  const QByteArray rgb = "/Type /XObject /Subtype /Image /Width 4 /Height 4 /ColorSpace /DeviceRGB /BitsPerComponent 8";
  const QByteArray grey =
      "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8";
  const QByteArray checker = "/Type /XObject /Subtype /Image /Width 8 /Height 8 /ImageMask true /BitsPerComponent 1";
  const QByteArray cells = "\xaa\x55\xaa\x55\xaa\x55\xaa\x55";
  struct Case {
    const char* name;
    QByteArray content, resources;
    QList<QByteArray> objects;  // from 5 on: the picture first
  };
  const QByteArray images = "/Font << /F1 6 0 R >> /XObject << /Im1 5 0 R >> ";
  const Case cases[] = {
      {"opaque.pdf", before + at + after, images, {stream(rgb, quarters()), font}},
      {"soft-mask.pdf",
       before + at + after,
       images,
       {stream(rgb + " /SMask 7 0 R", quarters()), font, stream(grey, "\x80")}},
      {"mask.pdf",
       before + at + after,
       images,
       {stream(rgb + " /Mask 7 0 R", quarters()), font, stream(checker, cells)}},
      {"mask-colours.pdf", before + at + after, images, {stream(rgb + " /Mask [0 0 0 0 255 255]", quarters()), font}},
      {"image-mask.pdf", before + "0 1 0 rg " + at + after, images, {stream(checker, cells), font}},
      {"opacity.pdf",
       before + "q /GS1 gs " + at + " Q" + after,
       images + "/ExtGState << /GS1 7 0 R >>",
       {stream(rgb, quarters()), font, "<< /Type /ExtGState /ca 0.5 >>"}},
      {"blend.pdf",
       before + "q /GS1 gs " + at + " Q" + after,
       images + "/ExtGState << /GS1 7 0 R >>",
       {stream(rgb, quarters()), font, "<< /Type /ExtGState /BM /Multiply >>"}},
      {"group.pdf",
       before + "/Fm1 Do" + after,
       images + "/XObject << /Fm1 7 0 R >>",
       {stream(rgb, quarters()), font,
        stream("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Group << /S /Transparency >> /Resources << "
               "/XObject << /Im1 5 0 R >> /ExtGState << /GS1 8 0 R >> >>",
               "/GS1 gs " + at),
        "<< /Type /ExtGState /ca 0.6 >>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QByteArray resources = c.resources;
    if (resources.count("/XObject") > 1)  // one dictionary of both
      resources = "/Font << /F1 6 0 R >> /XObject << /Im1 5 0 R /Fm1 7 0 R >> " +
                  resources.mid(resources.indexOf("/XObject << /Fm1 7 0 R >>") + 25);
    const QString file = write(QLatin1String(c.name), onePage(c.content, resources, c.objects));
    const QImage oracle = poppler(file, dir), mine = composed(file);
    ASSERT_EQ(mine.size(), oracle.size());
    EXPECT_LE(far(mine, oracle, 3), notWhite(oracle) / 200) << notWhite(oracle);
  }
}

// More pictures on a page than its covers: the later pictures still hide what lies beneath.
TEST_F(PdfPictures, PagesOfManyPicturesKeepTheirPaintingOrder) {
  QByteArray content = "0 g 20 20 160 160 re f ";
  for (int i = 0; i < 2600; ++i) {
    const QByteArray x = QByteArray::number(10 + i % 60 * 3), y = QByteArray::number(10 + i / 60 * 4);
    content += "q 2 0 0 2 " + x + " " + y + " cm /Im1 Do Q 0.5 g " + x + " " + y + " 1 1 re f ";
  }
  content += "q 100 0 0 100 50 50 cm /Im1 Do Q";
  const QString file = write(QStringLiteral("many.pdf"),
                             onePage(content, "/XObject << /Im1 5 0 R >>",
                                     {stream("/Type /XObject /Subtype /Image /Width 4 /Height 4 /ColorSpace /DeviceRGB "
                                             "/BitsPerComponent 8",
                                             quarters())}));
  const auto start = std::chrono::steady_clock::now();
  const QImage oracle = poppler(file, dir), mine = composed(file);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  ASSERT_EQ(mine.size(), oracle.size());
  const auto at = [&](double x, double y) {
    return mine.pixel(int(x * kPixelsPerPoint), int((200 - y) * kPixelsPerPoint));
  };
  EXPECT_EQ(at(75, 125) & 0xFFFFFF, 0xFF0000u) << "the last picture over the black square";
  EXPECT_LE(far(mine, oracle, 3), notWhite(oracle) / 200) << notWhite(oracle);
}

TEST_F(PdfPictures, HostilePicturesLoadWhatIsSound) {
  const QByteArray image = "/XObject << /Im1 5 0 R >>";
  const auto rgb = [](int w, int h, const QByteArray& data, const QByteArray& extra = {}) {
    return stream("/Type /XObject /Subtype /Image /Width " + QByteArray::number(w) + " /Height " +
                      QByteArray::number(h) + " /ColorSpace /DeviceRGB /BitsPerComponent 8" + extra,
                  data);
  };
  struct Case {
    const char* name;
    QByteArray bytes;
    std::uint64_t placed, tooLarge;
  };
  const QByteArray sound = "q 100 0 0 100 10 10 cm /Im1 Do Q";
  QByteArray many;  // a scan in strips: 4000 pictures, each over the page's background
  for (int i = 0; i < 4000; ++i)
    many += "q 2 0 0 2 " + QByteArray::number(i % 100 * 2) + " " + QByteArray::number(i / 100 * 2) + " cm /Im1 Do Q ";
  const Case cases[] = {
      {"lying-size.pdf", onePage(sound, image, {rgb(100, 100, quarters())}), 1, 0},
      {"truncated.pdf", onePage(sound, image, {rgb(4, 4, quarters().left(20))}), 1, 0},
      {"bad-filter.pdf", onePage(sound, image, {rgb(4, 4, "xyz", " /Filter /DCTDecode")}), 1, 0},
      {"huge-stream-picture.pdf", onePage(sound, image, {rgb(100000, 100000, "abc")}), 1, 0},
      {"huge-on-the-page.pdf", onePage("q 100000 0 0 100000 0 0 cm /Im1 Do Q " + sound, image, {rgb(4, 4, quarters())}),
       2, 0},
      {"zero-size.pdf", onePage(sound, image, {rgb(0, 4, quarters())}), 0, 0},
      {"many-pictures.pdf", onePage("0 g 0 0 200 200 re f " + many, image, {rgb(4, 4, quarters())}), 4000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = write(QLatin1String(c.name), c.bytes);
    PdfPictureCount count;
    const auto start = std::chrono::steady_clock::now();
    const QImage mine = ours(file, &count);
    PdfDocument doc(file);  // the paths, cut by what the pictures cover
    doc.layOut(1e9);
    doc.countPictures(kPixelsPerPoint);
    doc.paint([](PdfPaintedPath&) {});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(count.placed, c.placed);
    EXPECT_EQ(count.tooLarge, c.tooLarge);
    EXPECT_EQ(mine.size(), QSize(283, 283));
  }
}

// A picture of more pixels than the most, written by libtiff's tiff2pdf: a one-bit scan of
// 11600 x 11600 pixels in black and white quarters on a page of 2 inches. It is drawn scaled
// down, as pdftoppm draws it, and the reader's warning says so.
TEST_F(PdfPictures, PicturesBeyondTheMostPixelsAreScaledDownAndNamedInTheWarning) {
  for (const char* tool : {"pbmmake", "pnmcat", "pnmtotiff", "tiff2pdf"})
    if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) GTEST_SKIP() << tool << " is missing";
  const QString file = page("scan.pdf");
  const QString make = QStringLiteral(
                           "set -e; cd '%1'; pbmmake -black 5800 5800 > b.pbm; pbmmake -white 5800 5800 > w.pbm; "
                           "pnmcat -lr b.pbm w.pbm > top.pbm; pnmcat -lr w.pbm b.pbm > bottom.pbm; "
                           "pnmcat -tb top.pbm bottom.pbm | pnmtotiff -flate > scan.tif; "
                           "tiff2pdf -z -F -w 2 -l 2 -o scan.pdf scan.tif; rm b.pbm w.pbm top.pbm bottom.pbm scan.tif")
                           .arg(dir);
  ASSERT_EQ(QProcess::execute(QStringLiteral("bash"), {QStringLiteral("-c"), make}), 0);
  PdfPictureCount count;
  const QImage oracle = poppler(file, dir), mine = ours(file, &count);
  EXPECT_EQ(count.placed, 1u);
  EXPECT_EQ(count.scaled, 1u);
  EXPECT_EQ(count.tooLarge, 0u);
  ASSERT_EQ(mine.size(), oracle.size());
  EXPECT_GE(notWhite(oracle), 9000);
  EXPECT_LE(far(mine, oracle, 2), notWhite(oracle) / 100);

  // The reader takes it and says it scaled it down.
  veyra::test::prepareDesignProcess();
  QStringList warnings;
  const veyra::PlatformLogHandler before =
      veyra::setPlatformLogHandler([&](veyra::LogLevel level, const char*, int, const QString& text) {
        if (level == veyra::LogLevel::Warning) warnings << text;
      });
  ReaderRun r;
  r.filter = makeComObject<CImportFilterPDF>();
  runReader(r, file, dir);
  EXPECT_EQ(r.prepare, S_OK) << veyra::test::errorText(r.filter.Get()).toStdString();
  EXPECT_EQ(r.reader->PostImportLines(), S_OK) << veyra::test::errorText(r.filter.Get()).toStdString();
  veyra::setPlatformLogHandler(before);
  ASSERT_EQ(warnings.size(), 1);
  EXPECT_TRUE(warnings[0].contains(QStringLiteral("scaled down: 1 pictures of more than 128000000 pixels")))
      << warnings[0].toStdString();
}

// A picture landing on far more device pixels than the most is drawn where it shows: here the
// upper right corner of the picture at the page's lower left corner: the green quarter, with
// its soft mask or mask colours, or the upper right cell of a stencil's checker.
TEST_F(PdfPictures, PicturesLandingBeyondTheMostPixelsAreDrawnWhereTheyShow) {
  const QByteArray rgb = "/Type /XObject /Subtype /Image /Width 4 /Height 4 /ColorSpace /DeviceRGB /BitsPerComponent 8";
  const QByteArray grey =
      "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8";
  struct Case {
    const char* name;
    QList<QByteArray> objects;
    QRgb shown;
    QByteArray state = "";  // the graphics state's resource, set before the picture
  };
  const QByteArray huge = "q 100000 0 0 100000 -99900 -99900 cm /Im1 Do Q";
  const Case cases[] = {
      {"corner.pdf", {stream(rgb, quarters())}, 0x00FF00},
      // The soft mask of the state a picture landing as far beyond the page.
      {"corner-state-mask.pdf",
       {stream(rgb, quarters()), "<< /Type /ExtGState /SMask << /S /Luminosity /G 7 0 R >> >>",
        stream("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Group << /S /Transparency /CS /DeviceGray >> "
               "/Resources << /XObject << /Im1 8 0 R >> >>",
               huge),
        stream(grey, "\x80")},
       0x7FFF7F,
       " /ExtGState << /GS1 6 0 R >>"},
      {"corner-soft-mask.pdf", {stream(rgb + " /SMask 6 0 R", quarters()), stream(grey, "\x80")}, 0x7FFF7F},
      {"corner-keyed.pdf", {stream(rgb + " /Mask [255 255 0 0 0 0]", quarters())}, 0x00FF00},
      {"corner-stencil.pdf",
       {stream("/Type /XObject /Subtype /Image /Width 8 /Height 8 /ImageMask true /BitsPerComponent 1",
               "\xaa\x55\xaa\x55\xaa\x55\xaa\x55")},
       0x0000FF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file =
        write(QLatin1String(c.name), onePage(QByteArray("0 0 1 rg ") + (c.state.isEmpty() ? "" : "/GS1 gs ") + huge,
                                             "/XObject << /Im1 5 0 R >>" + c.state, c.objects));
    PdfPictureCount count;
    const QImage mine = ours(file, &count);
    EXPECT_EQ(count.placed, 1u);
    EXPECT_EQ(count.scaled, 0u);
    const auto at = [&](double x, double y) {
      return mine.pixel(int(x * kPixelsPerPoint), int((200 - y) * kPixelsPerPoint));
    };
    for (const QPointF p : {QPointF(50, 50), QPointF(95, 5), QPointF(5, 95)})
      EXPECT_LE(channelsApart(at(p.x(), p.y()), c.shown), 2) << p.x() << " " << p.y();
    for (const QPointF p : {QPointF(150, 50), QPointF(50, 150), QPointF(105, 105)})
      EXPECT_EQ(at(p.x(), p.y()) & 0xFFFFFF, 0xFFFFFFu) << p.x() << " " << p.y();
  }
}

TEST_F(PdfPictures, TheReaderPutsThePicturesIntoThePicturesLinesAndTakesAPageOfPicturesAlone) {
  veyra::test::prepareDesignProcess();
  const QString file = write(QStringLiteral("quarters.pdf"),
                             onePage("q 100 0 0 100 0 0 cm BI /W 4 /H 4 /CS /RGB /BPC 8 ID\n" + quarters() + "\nEI Q"));
  ReaderRun r;
  r.filter = makeComObject<CImportFilterPDF>();
  runReader(r, file, dir);
  ASSERT_EQ(r.header, S_OK) << veyra::test::errorText(r.filter.Get()).toStdString();
  ASSERT_EQ(r.prepare, S_OK) << veyra::test::errorText(r.filter.Get()).toStdString();
  // Line x holds the design's column x from its bottom: the picture's lower left quarter is blue.
  const int quarter = int(50 * kPixelsPerPoint);
  const std::vector<std::uint32_t> left = r.line(quarter / 2, -1, 4), right = r.line(quarter * 3 / 2, -1, 4);
  EXPECT_EQ(left[quarter / 2] & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(left[quarter * 3 / 2] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(right[quarter / 2] & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(right[quarter * 3 / 2] & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(left[r.height - 1] & 0xFFFFFF, 0xFFFFFFu) << "white above the picture";
  EXPECT_EQ(r.reader->PostImportLines(), S_OK) << veyra::test::errorText(r.filter.Get()).toStdString();
}

}  // namespace

}  // namespace pdf_picture_test
