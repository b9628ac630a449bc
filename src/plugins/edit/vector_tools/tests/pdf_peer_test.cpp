// The paths of a hand-written PDF page drawn by the shared rendering against poppler's
// rendering of the same page at the design's resolution, without anti-aliasing: the inked
// pixels agree but for one pixel along the edges (and the single pixels of acute tips). Filled and even-odd stars, c, v
// and y curves, a rectangle of negative size and a dashed polyline with caps and joins.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include "framework/interfaces/renderer.h"
#include "plugins/edit/vector_tools/pdf/vector_pdf_path.h"
#include "testsupport/pdf_front_end_fake.h"
#include "testsupport/temp_env.h"
#include "testsupport/vector_render_design.h"

namespace veyra::vector_tools::pdf_peer_tests {

constexpr double kRes = 4.0;  // pixels per millimetre: 101.6 dpi
constexpr int kSide = 282;    // the 200-point page

using Mask = std::vector<bool>;  // row 0 at the page's top

// Every path of the page inked into model 1 through the object's own rendering.
Mask renderedPage(const QString& file) {
  std::vector<test::PdfPagePath> paths = test::PdfFrontEndFake::readPage(file);
  EXPECT_FALSE(paths.empty());
  const ComPtr<test::VectorRenderDesign> design = makeComObject<test::VectorRenderDesign>();
  design->raw->res = kRes;
  design->raw->side = kSide;
  const ComPtr<test::PdfFakeCallback> callback = makeComObject<test::PdfFakeCallback>();
  std::vector<unsigned char> plane(kSide * kSide, 0);
  for (test::PdfPagePath& p : paths) {
    auto* path = new CVectorPDFPath;
    path->SetCallBackInterfaces(nullptr, design.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    path->SetAlgorithm(EditAlgorithm_DrawNormal);
    test::PdfFixedMatrix matrix;
    EXPECT_EQ(path->SetPDFPathDataBuffer(p.records.data(), p.records.size(), matrix.data(), 24, callback.Get()), S_OK);
    EXPECT_EQ(path->SetGraphicState(p.pen.get()), S_OK);
    path->SetVectorFillMode(p.ops & VectorPDFPathOp_EoFill ? VectorFillMode_Alternate : VectorFillMode_Winding);
    unsigned short model = 1;
    unsigned int type = PixmapType_L08Expanded, value = 0xff;
    if (p.ops & VectorPDFPathOp_Stroke) path->SetStrokeColor(1, &model, &type, &value);
    if (p.ops & (VectorPDFPathOp_Fill | VectorPDFPathOp_EoFill)) path->SetFillColor(1, &model, &type, &value);
    void* buffers[1] = {plane.data()};
    unsigned short models[1] = {1}, packages[1] = {0};
    unsigned char fullStrength[1] = {0};
    _VectorRenderData data{0, 0, {}, models, packages, fullStrength};
    EXPECT_EQ(path->Render(buffers, 1, nullptr, 0, 0, kSide, kSide, kSide, kSide, 0, 0, kSide, kSide, 0, 0, kSide,
                           kSide, 0, DropKind_None, 1.0, 1.0, 0, &data),
              S_OK);
    path->Destroy();
    path->FinalDestroy();
  }
  Mask ink(plane.size());
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) ink[y * kSide + x] = plane[(kSide - 1 - y) * kSide + x] != 0;
  return ink;
}

// The page as poppler's pdftoppm draws it in grey, inked where not white; empty without it.
Mask popplerPage(const QString& file, const QString& dir) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  if (tool.isEmpty()) return {};
  const QString out = dir + QStringLiteral("/page");
  QProcess run;
  run.start(tool, {QStringLiteral("-gray"), QStringLiteral("-aa"), QStringLiteral("no"), QStringLiteral("-aaVector"),
                   QStringLiteral("no"), QStringLiteral("-r"), QString::number(kRes * 25.4), QStringLiteral("-W"),
                   QString::number(kSide), QStringLiteral("-H"), QString::number(kSide), QStringLiteral("-singlefile"),
                   file, out});
  EXPECT_TRUE(run.waitForFinished(60000));
  QFile pgm(out + QStringLiteral(".pgm"));
  EXPECT_TRUE(pgm.open(QIODevice::ReadOnly));
  const QByteArray bytes = pgm.readAll();
  pgm.close();
  QFile::remove(pgm.fileName());
  // "P5\n<w> <h>\n255\n" then the rows.
  EXPECT_EQ(bytes.left(2), QByteArray("P5"));
  const QByteArray pixels = bytes.right(qsizetype{kSide} * kSide);
  const QList<QByteArray> header = bytes.left(bytes.size() - pixels.size()).simplified().split(' ');
  EXPECT_EQ(header.value(1).toInt(), kSide);
  EXPECT_EQ(header.value(2).toInt(), kSide);
  Mask ink(pixels.size());
  for (qsizetype i = 0; i < pixels.size(); ++i) ink[i] = static_cast<unsigned char>(pixels[i]) != 255;
  return ink;
}

// Pixels of a that have no pixel of b within one pixel.
int strays(const Mask& a, const Mask& b) {
  int n = 0;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      if (!a[y * kSide + x]) continue;
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx) {
          const int u = x + dx, v = y + dy;
          near = u >= 0 && v >= 0 && u < kSide && v < kSide && b[v * kSide + u];
        }
      n += near ? 0 : 1;
    }
  return n;
}

TEST(PdfPathPeer, ThePagesPathsInkWhatPopplerInks) {
  const QString file = QStringLiteral(PDF_FIXTURE_DIR "/shapes.pdf");
  const Mask poppler = popplerPage(file, test::freshDir(QStringLiteral("pdfpeer")));
  if (poppler.empty()) GTEST_SKIP() << "pdftoppm (poppler-utils) is missing";
  const Mask ours = renderedPage(file);
  const auto inked = [](const Mask& m) { return std::count(m.begin(), m.end(), true); };
  EXPECT_GT(inked(poppler), 5000);
  // Poppler widens thin strokes to whole pixels; the areas agree otherwise.
  EXPECT_GT(inked(ours), inked(poppler) * 8 / 10);
  // Poppler inks the pixel of an acute star tip that the tip only touches: one a tip.
  EXPECT_LE(strays(ours, poppler), 10) << "inked here, not near poppler's ink";
  EXPECT_LE(strays(poppler, ours), 10) << "inked by poppler, not near ours";
}

}  // namespace veyra::vector_tools::pdf_peer_tests
