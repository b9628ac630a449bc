// veyra-thumbnailer as a file manager runs it, on designs saved through the design document
// with the real rendering pipeline: the PNG against the design's own picture (netpbm and
// ImageMagick read it), its chunks, the second generation's byte order, and the files it
// must refuse without leaving anything behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>
#include <cmath>

#include "framework/interfaces/block_renderer.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/overview.h"
#include "framework/interfaces/pattern.h"
#include "funclib/design_utils/model_positions.h"
#include "platform/class_table.h"
#include "platform/plugin_registrar.h"
#include "tagfile/file64.h"
#include "testsupport/overview_render.h"
#include "testsupport/shell_pipeline.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace thumbnailer_test {

namespace {

constexpr unsigned int kEdge = 150;

struct Outcome {
  int status = -1;
  QByteArray out, err;
};

Outcome thumbnailer(const QStringList& arguments) {
  QProcess p;
  p.start(QStringLiteral(VEYRA_THUMBNAILER), arguments);
  Outcome r;
  if (!p.waitForFinished(60000)) {
    p.kill();
    p.waitForFinished();
    return r;
  }
  r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = p.readAllStandardOutput();
  r.err = p.readAllStandardError();
  return r;
}

bool haveTools(const QStringList& tools) {
  for (const QString& t : tools)
    if (QStandardPaths::findExecutable(t).isEmpty()) return false;
  return true;
}

QString shellQuoted(const QString& s) {
  return QLatin1Char('\'') + QString(s).replace("'", "'\\''") + QLatin1Char('\'');
}

// The design's part of the square as a fresh block renderer draws it, as a binary PPM.
QByteArray referencePicture(IPattern* d) {
  const veyra::test::OverviewSquare square = veyra::test::renderOverviewSquare(d, kEdge, 0x00F0F0F0);
  // The design's screens, not its ground alone.
  EXPECT_GT(veyra::test::designColours(square, kEdge), 8u);
  QByteArray ppm = QStringLiteral("P6\n%1 %2\n255\n").arg(square.w).arg(square.h).toLatin1();
  // The square's rows run from the design's bottom line up; the picture's from the top.
  for (unsigned int y = square.h; y-- > 0;)
    for (unsigned int x = 0; x < square.w; ++x) {
      const unsigned int p = square.pixels[y * kEdge + x];
      ppm.append(char(p >> 16 & 0xFF)).append(char(p >> 8 & 0xFF)).append(char(p & 0xFF));
    }
  return ppm;
}

class Thumbnailer : public ::testing::Test {
 protected:
  void SetUp() override { dir = veyra::test::freshDir(QStringLiteral("thumbnailer")); }

  // A saved test design of w x h pixels and its reference picture.
  QString saveDesign(const QString& name, unsigned int w, unsigned int h, QByteArray* reference = nullptr) {
    const QString path = dir + QLatin1Char('/') + name;
    veyra::test::DesignSpec spec;
    spec.width = w;
    spec.height = h;
    ComPtr<IPattern> d = veyra::test::buildDesign(path, spec);
    EXPECT_EQ(d->SaveFile(QString()), S_OK) << veyra::test::errorText(d.Get()).toStdString();
    if (reference) *reference = referencePicture(d.Get());
    EXPECT_EQ(d->CloseFile(0), S_OK);
    d->Destroy();
    return path;
  }
  QString file(const QString& name) const { return dir + QLatin1Char('/') + name; }
  void write(const QString& name, const QByteArray& bytes) {
    QFile f(file(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QStringList entries() const { return QDir(dir).entryList(QDir::Files | QDir::NoDotAndDotDot); }

  QString dir;
};

TEST_F(Thumbnailer, ThePngIsTheDesignsPictureFittedToTheSize) {
  if (!haveTools({"pngtopam", "pamscale", "compare", "identify"})) GTEST_SKIP() << "netpbm or ImageMagick missing";
  QByteArray reference;
  const QString design = saveDesign(QStringLiteral("D.ziz"), 300, 200, &reference);
  write(QStringLiteral("reference.ppm"), reference);
  const QString uri = QUrl::fromLocalFile(design).toString();
  for (const QString& input : {design, uri}) {
    const Outcome done = thumbnailer({"-s", "256", input, file("t256.png")});
    ASSERT_EQ(done.status, 0);
    EXPECT_EQ(done.err, QByteArray()) << "a thumbnailer that works says nothing";
    ASSERT_EQ(thumbnailer({"-s", "128", input, file("t128.png")}).status, 0);
  }
  const auto sh = [](const QString& c) { return QString::fromUtf8(veyra::test::runPipeline(c)).trimmed(); };
  const QString ref = shellQuoted(file("reference.ppm"));
  // Larger than the picture: the picture as it is.
  EXPECT_EQ(sh(QStringLiteral("pngtopam %1 | pamfile -machine").arg(shellQuoted(file("t256.png")))).section(' ', 3, 4),
            QStringLiteral("150 100"));
  EXPECT_EQ(sh(QStringLiteral("pngtopam %1 > %2.ppm; compare -metric AE %2.ppm %3 null: 2>&1 || true")
                   .arg(shellQuoted(file("t256.png")), shellQuoted(file("t256")), ref)),
            QStringLiteral("0"));
  // Smaller: the samples area-averaged as they are (as file managers' own thumbnailers do;
  // pamscale without -linear would mix in BT.709 light), within one level.
  EXPECT_EQ(sh(QStringLiteral("pngtopam %1 | pamfile -machine").arg(shellQuoted(file("t128.png")))).section(' ', 3, 4),
            QStringLiteral("128 85"));
  EXPECT_EQ(
      sh(QStringLiteral("pamscale -linear -xyfit 128 128 %1 > %2; pngtopam %3 > %4; "
                        "compare -metric AE -fuzz 0.5%% %2 %4 null: 2>&1 || true")
             .arg(ref, shellQuoted(file("s128.ppm")), shellQuoted(file("t128.png")), shellQuoted(file("t128.ppm")))),
      QStringLiteral("0"));
  const QString chunks = sh(QStringLiteral("identify -format '%[Thumb::URI]|%[Thumb::MTime]|%[Thumb::Size]|"
                                           "%[Thumb::Mimetype]|%[Thumb::Image::Width]|%[Thumb::Image::Height]' %1")
                                .arg(shellQuoted(file("t128.png"))));
  const QFileInfo info(design);
  EXPECT_EQ(chunks, QStringList({QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded),
                                 QString::number(info.lastModified().toSecsSinceEpoch()), QString::number(info.size()),
                                 "application/x-weftorane-document", "300", "200"})
                        .join('|'));
  EXPECT_TRUE(sh(QStringLiteral("identify -format '%[Description]' %1").arg(shellQuoted(file("t128.png"))))
                  .startsWith(QStringLiteral("Size: ")));
}

// A one-page PDF of 300 x 200 points: a red rectangle (RGB, the picture's), a CMYK disc on
// the ink screens, an RGB shading painted over the disc's lower right and a black word.
QByteArray mixedPdf() {
  const QByteArray content =
      "1 0 0 rg 20 20 120 80 re f\n0.1 0.9 0.9 0 k\n"
      "220 130 m 220 157.6 197.6 180 170 180 c 142.4 180 120 157.6 120 130 c "
      "120 102.4 142.4 80 170 80 c 197.6 80 220 102.4 220 130 c f\n"
      "q 160 20 120 80 re W n /Sh0 sh Q\n0 0 0 1 k\nBT /F1 24 Tf 30 150 Td (Mixed) Tj ET\n";
  const QByteArray objects[] = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> "
      "/Shading << /Sh0 6 0 R >> >> >>",
      "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
      "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [160 0 280 0] /Function << /FunctionType 2 /Domain [0 1] "
      "/C0 [0 0 1] /C1 [0 1 0] /N 1 >> /Extend [true true] >>",
  };
  QByteArray pdf = "%PDF-1.4\n", xref = "xref\n0 7\n0000000000 65535 f \n";
  for (int i = 0; i < 6; ++i) {
    xref += QByteArray::number(pdf.size()).rightJustified(10, '0') + " 00000 n \n";
    pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const QByteArray start = QByteArray::number(pdf.size());
  return pdf + xref + "trailer\n<< /Size 7 /Root 1 0 R >>\nstartxref\n" + start + "\n%%EOF\n";
}

// The colour at a place of the page (fractions of its width and height from the top left)
// in a picture of the design's part.
QRgb at(const QImage& picture, double x, double y) {
  return picture.pixel(int(x * picture.width()), int(y * picture.height()));
}

// A PDF page imported by the program puts its RGB parts into the design's picture and its inks
// on screens; the view shows the picture beneath the screens, and so do the file manager's
// thumbnail and the colorway thumbnail: the red rectangle, the shading, the disc over it.
TEST_F(Thumbnailer, APageOfPictureAndInksShowsBothAsTheViewDoes) {
  {
    QFile f(file("mixed.pdf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(mixedPdf());
  }
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QLatin1String(var));
  for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "HOME"}) {
    const QString d = dir + QStringLiteral("/") + QString::fromLatin1(var).toLower();
    QDir().mkpath(d);
    QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QLatin1String(var), d);
  }
  QProcess veyra;
  veyra.setProcessEnvironment(env);
  veyra.setWorkingDirectory(dir);
  veyra.start(QStringLiteral(VEYRA_BINARY), {"-c", "mixed.pdf"});
  ASSERT_TRUE(veyra.waitForFinished(120000));
  ASSERT_EQ(veyra.exitCode(), 0) << veyra.readAllStandardError().toStdString();
  const QString design = file("mixed_pdf.ziz");
  ASSERT_EQ(thumbnailer({"-s", "256", design, file("t.png")}).status, 0);
  const QImage thumbnail(file("t.png"));
  ASSERT_FALSE(thumbnail.isNull());

  veyra::PluginRegistrar::instance().ensureScanned();  // the page's objects, as the program has them
  ComPtr<IPattern> d;
  ASSERT_EQ(createInstance<IPattern>(CLSID_Pattern, d.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(d->SetName(design), S_OK);
  ASSERT_EQ(d->OpenFile(PatternAccess_Read), S_OK) << veyra::test::errorText(d.Get()).toStdString();
  ComPtr<IOverview> overview;
  ASSERT_EQ(d->GetOverview(overview.ReleaseAndGetAddressOf()), S_OK);
  constexpr unsigned int kSide = 120;
  unsigned int* square = nullptr;
  ASSERT_EQ(overview->GetColorwayOverview(d.Get(), 0, kSide, &square), S_OK);
  // 0x00RRGGBB; the design's part is the square's top-left 120 x 80, bottom row first.
  QImage colorway(int(kSide), int(kSide * 2 / 3), QImage::Format_RGB32);
  for (int y = 0; y < colorway.height(); ++y)
    for (int x = 0; x < colorway.width(); ++x) {
      const unsigned int v = square[(colorway.height() - 1 - y) * kSide + x];
      colorway.setPixel(x, y, qRgb(int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF)));
    }
  // The view's own layers (no list) through a fresh renderer: the same pixels.
  std::vector<unsigned int> view(std::size_t(kSide) * kSide, 0x00F0F0F0);
  ComPtr<IBlockRenderer> renderer;
  ASSERT_EQ(createInstance<IBlockRenderer>(CLSID_BlockRenderer, renderer.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(renderer->SetPattern(d.Get(), -1, 0, nullptr), S_OK);
  unsigned int wpx = 0, hpx = 0;
  ComPtr<IRawData> raw;
  ASSERT_EQ(d->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
  raw->GetWidthPixel(&wpx), raw->GetHeightPixel(&hpx);
  ASSERT_EQ(renderer->RenderBlockToBuffer(0, 0, view.data(), RenderBufferType_RGB, kSide, kSide, kSide, kSide * 2 / 3,
                                          double(kSide) / wpx, double(kSide * 2 / 3) / hpx, RenderUse_Overview),
            S_OK);
  int differ = 0;
  for (unsigned int y = 0; y < kSide * 2 / 3; ++y)
    for (unsigned int x = 0; x < kSide; ++x) differ += view[y * kSide + x] != square[y * kSide + x];
  EXPECT_EQ(differ, 0) << "of " << kSide * kSide * 2 / 3;
  renderer = nullptr;
  CoTaskMemFree(square);
  d->CloseFile(0);
  d->Destroy();

  for (const QImage* picture : {&thumbnail, static_cast<const QImage*>(&colorway)}) {
    SCOPED_TRACE(picture == &thumbnail ? "thumbnail" : "colorway");
    const QRgb rectangle = at(*picture, 0.27, 0.7), shading = at(*picture, 0.8, 0.7), disc = at(*picture, 0.57, 0.2),
               over = at(*picture, 0.6, 0.55), paper = at(*picture, 0.95, 0.1);
    EXPECT_TRUE(qRed(rectangle) > 220 && qGreen(rectangle) < 40 && qBlue(rectangle) < 40) << std::hex << rectangle;
    EXPECT_TRUE(qRed(shading) < 60 && qGreen(shading) > 80 && qBlue(shading) > 80) << std::hex << shading;
    EXPECT_TRUE(qRed(disc) > 150 && qGreen(disc) < 120) << std::hex << disc;
    // The inks lie over the picture: where the disc covers the shading both darken it.
    const auto sum = [](QRgb c) { return qRed(c) + qGreen(c) + qBlue(c); };
    EXPECT_TRUE(sum(over) < sum(disc) && sum(over) < sum(shading)) << std::hex << over;
    EXPECT_TRUE(qRed(paper) > 240 && qGreen(paper) > 240 && qBlue(paper) > 240) << std::hex << paper;
  }
}

// As a file manager runs the installed entry: its Exec line with the size, the design's
// URI (a name with blanks and a character beyond ASCII) and the output.
TEST_F(Thumbnailer, TheInstalledEntryMakesTheThumbnail) {
  const QString design = saveDesign(QStringLiteral("Sommer Blüte.ziz"), 48, 32);
  QFile entry(QStringLiteral(VEYRA_DESKTOP_SHARE "/veyra.thumbnailer"));
  ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
  QString exec;
  for (const QString& line : QString::fromUtf8(entry.readAll()).split('\n'))
    if (line.startsWith(QLatin1String("Exec="))) exec = line.mid(5);
  QStringList args = exec.split(' ');
  ASSERT_EQ(args.takeFirst(), QStringLiteral("veyra-thumbnailer"));
  for (QString& a : args) {
    if (a == QLatin1String("%s")) a = QStringLiteral("128");
    if (a == QLatin1String("%u")) a = QUrl::fromLocalFile(design).toString(QUrl::FullyEncoded);
    if (a == QLatin1String("%o")) a = file(QStringLiteral("out.png"));
  }
  const Outcome r = thumbnailer(args);
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  QImage png(file(QStringLiteral("out.png")));
  EXPECT_EQ(png.size(), QSize(128, 85));
}

TEST_F(Thumbnailer, APathLongerThan260CharactersIsThatFile) {
  const QString deep =
      QStringLiteral("/") + QString(120, QLatin1Char('a')) + QStringLiteral("/") + QString(120, QLatin1Char('b'));
  ASSERT_TRUE(QDir().mkpath(dir + deep));
  const QString design = saveDesign(deep.mid(1) + QStringLiteral("/D.ziz"), 48, 32);
  ASSERT_GT(design.size(), 260);
  EXPECT_EQ(thumbnailer({"-s", "64", design, file("t.png")}).status, 0);
  EXPECT_EQ(QImage(file("t.png")).size(), QSize(64, 43));
}

TEST_F(Thumbnailer, ADesignOpenForEditingStillGetsItsThumbnail) {
  const QString design = saveDesign(QStringLiteral("D.ziz"), 48, 32);
  ComPtr<IPattern> d;
  ASSERT_EQ(createInstance<IPattern>(CLSID_Pattern, d.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(d->SetName(design), S_OK);
  ASSERT_EQ(d->OpenFile(PatternAccess_ReadWrite), S_OK) << veyra::test::errorText(d.Get()).toStdString();
  EXPECT_EQ(thumbnailer({"-s", "64", design, file("t.png")}).status, 0);
  EXPECT_TRUE(QFileInfo::exists(file("t.png")));
  // And the workstation's save still goes through.
  EXPECT_EQ(d->SaveFile(QString()), S_OK) << veyra::test::errorText(d.Get()).toStdString();
  d->CloseFile(0);
  d->Destroy();
}

// A picture imported in the program is written straight into its new design file, which
// the program holds with the writer's sharing (no other reader, no other writer) while the
// design stays open: reading the thumbnail and the tip needs none of it.
TEST_F(Thumbnailer, ADesignHeldExclusivelyByItsWriterGetsItsThumbnailAndTip) {
  const QString design = saveDesign(QStringLiteral("imported.ziz"), 48, 32);
  CFile64 writer;
  ASSERT_TRUE(writer.Open(design, CFile::modeReadWrite | CFile::shareExclusive));
  const Outcome picture = thumbnailer({"-s", "64", design, file("t.png")});
  EXPECT_EQ(picture.status, 0) << picture.err.toStdString();
  EXPECT_EQ(QImage(file("t.png")).size(), QSize(64, 43));
  const Outcome tip = thumbnailer({"--info", design});
  EXPECT_EQ(tip.status, 0) << tip.out.toStdString() << tip.err.toStdString();
  EXPECT_TRUE(tip.out.startsWith("Size: ")) << tip.out.toStdString();
  // The writer's sharing still holds against everyone else.
  CFile64 other;
  EXPECT_FALSE(other.Open(design, CFile::modeRead | CFile::shareDenyNone));
}

// Designs of a few pixels, which the square enlarges beyond the renderer's zooms, are shown
// with their pixels repeated: every block is one colour, and the design's colours differ.
TEST_F(Thumbnailer, TinyDesignsAreShownWithTheirPixelsRepeated) {
  const struct {
    unsigned int w, h;
    QSize png;
  } cases[] = {{1, 1, {150, 150}}, {4, 4, {150, 150}}, {4, 2, {150, 75}}, {2, 40, {7, 150}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    const QString design = saveDesign(QStringLiteral("tiny.ziz"), c.w, c.h);
    const Outcome r = thumbnailer({"-s", "256", design, file("t.png")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QImage png(file("t.png"));
    ASSERT_EQ(png.size(), c.png);
    QSet<QRgb> colours;
    for (unsigned int by = 0; by < c.h; ++by)
      for (unsigned int bx = 0; bx < c.w; ++bx) {
        const int x0 = int(bx * c.png.width() / c.w), x1 = int((bx + 1) * c.png.width() / c.w);
        const int y0 = int(by * c.png.height() / c.h), y1 = int((by + 1) * c.png.height() / c.h);
        const QRgb block = png.pixel((x0 + x1) / 2, (y0 + y1) / 2);
        colours.insert(block);
        // Within a pixel of the block's edges, where rounding puts the neighbour.
        for (int y = y0 + 1; y < y1 - 1; ++y)
          for (int x = x0 + 1; x < x1 - 1; ++x) ASSERT_EQ(png.pixel(x, y), block) << bx << ", " << by;
      }
    if (c.w * c.h > 1) {
      EXPECT_GT(colours.size(), 1);
    }
  }
}

TEST_F(Thumbnailer, AnOverviewThatIsNotValidGivesNoThumbnail) {
  // Saved while no block renderer is installed: the overview stays the invalid background.
  const auto renderer = veyra::ClassTable::instance().find(CLSID_BlockRenderer);
  ASSERT_TRUE(renderer);
  veyra::ClassTable::instance().unregisterClass(CLSID_BlockRenderer);
  const QString design = saveDesign(QStringLiteral("D.ziz"), 48, 32);
  veyra::ClassTable::instance().registerClass(*renderer);
  const Outcome r = thumbnailer({"-s", "128", design, file("t.png")});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.err.contains("5191")) << r.err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(file("t.png")));
}

// Every cut of a design and every flipped byte of its records: no output and exit 1, or a
// thumbnail; never a crash or a file left behind.
TEST_F(Thumbnailer, CutAndFlippedDesignsLeaveNothingBehind) {
  const QString design = saveDesign(QStringLiteral("D.ziz"), 48, 32);
  QFile f(design);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray whole = f.readAll();
  f.close();
  std::vector<QByteArray> damaged;
  for (qsizetype cut : {qsizetype{0}, qsizetype{13}, qsizetype{112}, qsizetype{200}, whole.size() / 3, whole.size() / 2,
                        whole.size() - 1})
    damaged.push_back(whole.left(cut));
  for (qsizetype at = 112; at < whole.size(); at += whole.size() / 23) {
    QByteArray b = whole;
    b[at] = char(~b[at]);
    damaged.push_back(b);
  }
  for (std::size_t i = 0; i < damaged.size(); ++i) {
    SCOPED_TRACE(i);
    write(QStringLiteral("X.ziz"), damaged[i]);
    QFile::remove(file("t.png"));
    const Outcome r = thumbnailer({"-s", "128", file("X.ziz"), file("t.png")});
    ASSERT_TRUE(r.status == 0 || r.status == 1) << r.status << r.err.toStdString();
    if (i < 7) {
      EXPECT_EQ(r.status, 1);  // a cut design has no thumbnail
      EXPECT_FALSE(QFileInfo::exists(file("t.png")));
    }
    EXPECT_EQ(entries().size(), std::size_t(r.status == 0 ? 3 : 2)) << entries().join(' ').toStdString();
  }
}

// A damaged design names the record that breaks its chain, where it lies and what it claims,
// as the older generation's reader does; a file that is no design (random bytes, a picture)
// is told so, whatever its name.
TEST_F(Thumbnailer, DamagedAndForeignFilesAreToldWhatIsWrong) {
  const QString design = saveDesign(QStringLiteral("D.ziz"), 48, 32);
  QFile f(design);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray whole = f.readAll();
  write(QStringLiteral("cut.ziz"), whole.left(whole.size() / 2));
  QByteArray noise(20000, '\0');
  std::uint32_t state = 213;
  for (char& c : noise) c = char((state = state * 1103515245u + 12345u) >> 24);
  write(QStringLiteral("random.ziz"), noise);
  QImage(8, 8, QImage::Format_RGB32).save(file("picture.ziz"), "PNG");
  const struct {
    const char* name;
    QString cause;
  } cases[] = {
      {"cut.ziz", QStringLiteral("Error 4135: The record is longer than the file; the file is damaged.")},
      {"random.ziz", QStringLiteral("Error 5194: The file is not a design file the thumbnailer can read.")},
      {"picture.ziz", QStringLiteral("Error 5194: The file is not a design file the thumbnailer can read.")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const QStringList& request : {QStringList{"-s", "64", file(QLatin1String(c.name)), file("t.png")},
                                       QStringList{"--info", file(QLatin1String(c.name))}}) {
      const Outcome r = thumbnailer(request);
      EXPECT_EQ(r.status, 1);
      const QString told = QString::fromUtf8(r.err);
      EXPECT_TRUE(told.contains(c.cause)) << r.err.toStdString();
      EXPECT_TRUE(told.contains(file(QLatin1String(c.name)))) << r.err.toStdString();
    }
  }
  const QString told = QString::fromUtf8(thumbnailer({"-s", "64", file("cut.ziz"), file("t.png")}).err);
  const QRegularExpression record(
      QStringLiteral("the record \\d+/\\d+ at offset \\d+ claims \\d+ bytes from \\d+, but the file holds %1 bytes")
          .arg(whole.size() / 2));
  EXPECT_TRUE(told.contains(record)) << told.toStdString();
  EXPECT_FALSE(QFileInfo::exists(file("t.png")));
}

// An exported design holds its overview with red in the low byte: the thumbnail shows the
// colours of the current design all the same.
TEST_F(Thumbnailer, ASecondGenerationDesignShowsTheCurrentDesignsColours) {
  const QString current = saveDesign(QStringLiteral("D.ziz"), 48, 32);
  const QString exported = file(QStringLiteral("E.t32"));
  {
    veyra::test::DesignSpec spec;
    spec.width = 48;
    spec.height = 32;
    ComPtr<IPattern> d = veyra::test::buildDesign(exported, spec);
    // The save renders the thumbnail; the older generation keeps it with red in the low byte.
    ASSERT_EQ(d->SaveFile(QString()), S_OK) << veyra::test::errorText(d.Get()).toStdString();
    ComPtr<IOverview> overview;
    ASSERT_EQ(d->GetOverview(overview.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(overview->SetTessarowOverview(), S_OK);
    ASSERT_EQ(d->SaveAndCloseExportFile(), S_OK) << veyra::test::errorText(d.Get()).toStdString();
    d->Destroy();
  }
  ASSERT_EQ(thumbnailer({"-s", "256", current, file("current.png")}).status, 0);
  const Outcome r = thumbnailer({"-s", "256", exported, file("exported.png")});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  const QImage a(file("current.png")), b(file("exported.png"));
  EXPECT_EQ(a.size(), QSize(150, 100));
  EXPECT_TRUE(a == b);
  EXPECT_NE(a.pixel(0, 0), qRgb(0xF0, 0xF0, 0xF0));
}

// The tip and the pages: size, drop and resolution in millimetres without settings, the
// image type, the file's size and the comments the design holds; a cut file is unreadable.
TEST_F(Thumbnailer, InfoPrintsTheTipAndThePages) {
  const QString design = saveDesign(QStringLiteral("D.ZIZ"), 48, 32);
  const Outcome r = thumbnailer({"--info", design});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  const QStringList lines = QString::fromUtf8(r.out).split('\n');
  ASSERT_GE(lines.size(), 18);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Size: "))) << lines[0].toStdString();
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" mm")));
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Drop: ")));
  EXPECT_TRUE(lines[2].endsWith(QStringLiteral(" p/mm")));
  EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Type: Design")));
  EXPECT_TRUE(lines[4].startsWith(QStringLiteral("Size: ")) && lines[4].endsWith(QStringLiteral(" KB")));
  EXPECT_TRUE(r.out.contains("\nDesign: " + veyra::test::versionMarker(1).toUtf8())) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("\nWidth: ")) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("\nRes Y: ")) << r.out.toStdString();
  QFile f(design);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  write(QStringLiteral("cut.ziz"), f.read(300));
  const Outcome cut = thumbnailer({"--info", file("cut.ziz")});
  EXPECT_EQ(cut.status, 1);
  EXPECT_TRUE(cut.out.startsWith("Unable to  read.")) << cut.out.toStdString();
}

// Files of the first generation (the import filter's record-built seeds, their first byte
// naming the suffix): their tip through the filter's header, their picture through its reader.
TEST_F(Thumbnailer, FirstGenerationFilesGetTheirTipAndThumbnail) {
  const struct {
    const char* seed;
    const char* type;
  } cases[] = {{"true.c24", "True color"},
               {"high.c15", "High color"},
               {"indexed.c08", "Index color"},
               {"grey.grt", "Gray shade"},
               {"runs.sep", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seed);
    QFile seed(QStringLiteral(LEGACY_CORPUS_DIR "/") + QLatin1String(c.seed));
    ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
    write(QLatin1String(c.seed), seed.readAll().mid(1));
    const Outcome info = thumbnailer({"--info", file(QLatin1String(c.seed))});
    ASSERT_EQ(info.status, 0) << info.err.toStdString();
    EXPECT_TRUE(info.out.startsWith("Size: ")) << info.out.toStdString();
    if (c.type) {
      EXPECT_TRUE(info.out.contains(QByteArray("\nType: ") + c.type)) << info.out.toStdString();
    }
    const QString png = file(QLatin1String(c.seed) + QStringLiteral(".png"));
    const Outcome shot = thumbnailer({"-s", "64", file(QLatin1String(c.seed)), png});
    ASSERT_EQ(shot.status, 0) << shot.err.toStdString();
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_LE(std::max(image.width(), image.height()), 64);
    EXPECT_EQ(image.text(QStringLiteral("Thumb::Mimetype")), QStringLiteral("application/x-ravelin-document"));
  }
}

TEST_F(Thumbnailer, ARequestItDoesNotKnowIsTold) {
  for (const QStringList& args : {QStringList{}, QStringList{"-s", "0", "a", "b"}, QStringList{"-x", "a"}}) {
    const Outcome r = thumbnailer(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains("5190"));
  }
  write(QStringLiteral("plain.txt"), "not a design");
  const Outcome r = thumbnailer({"-s", "128", file("plain.txt"), file("t.png")});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.err.contains("5194"));
}

// Refusals in the program's own texts, naming the file and the cause, never a source line;
// no PNG is left. ".x24" documents have no thumbnail (the file managers' types leave them out).
TEST_F(Thumbnailer, RefusalsNameTheFileAndTheCauseInTheProgramsTexts) {
  write(QStringLiteral("empty.ziz"), {});
  write(QStringLiteral("random.ziz"), QByteArray(300, '\x5a'));
  write(QStringLiteral("picture.x24"), QByteArray(90256 + 4 * 16, '\x40'));
  const struct {
    const char* name;
    const char* cause;
  } cases[] = {{"nosuch.ziz", "Error 4165: The file was not found."},
               {"empty.ziz", "The file is empty."},
               {"random.ziz", "Error 5194: The file is not a design file the thumbnailer can read."},
               {"picture.x24", "Error 5194: The file is not a design file the thumbnailer can read."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome r = thumbnailer({"-s", "64", file(QLatin1String(c.name)), file("t.png")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(c.cause)) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(file(QLatin1String(c.name)).toUtf8())) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(".cpp")) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file("t.png")));
  }
  const QByteArray types = [] {
    QFile f(QStringLiteral(VEYRA_DESKTOP_SHARE "/veyra.xml"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  ASSERT_FALSE(types.isEmpty());
  EXPECT_FALSE(types.contains("x24"));
  const Outcome help = thumbnailer({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.contains("usage: veyra-thumbnailer -s SIZE INPUT OUTPUT")) << help.out.toStdString();
  EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();
}

}  // namespace

}  // namespace thumbnailer_test
