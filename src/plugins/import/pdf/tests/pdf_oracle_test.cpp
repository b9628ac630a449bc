// Pages written by Qt's PDF writer, and the same pages written again by cairo (pdftocairo),
// read by the reader and drawn by the design's own PDF path objects in grey, against
// poppler's pdftoppm drawing of the page without anti-aliasing: text as its glyphs' outlines,
// clipped fills and strokes, shadings in bands, pages one below the other. Away from the
// edges, where either drawing may differ by a pixel, the grey agrees within a few steps.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <vector>

#include "document/models/final_destroy_ptr.h"
#include "framework/interfaces/edit_plugin.h"
#include "framework/interfaces/plugin.h"
#include "framework/interfaces/vector_obj.h"
#include "framework/interfaces/vector_renderer.h"
#include "platform/class_table.h"
#include "platform/plugin_registrar.h"
#include "plugins/import/pdf/pdf_callback.h"
#include "plugins/import/pdf/pdf_page.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"
#include "testsupport/vector_render_design.h"

namespace {

using namespace veyra::import::pdf;

constexpr double kRes = 4.0;  // pixels per millimetre: 101.6 dpi
constexpr CLSID kPdfPath = GUID::parse("{963BF04E-58A4-47AC-9A63-534382EF7E86}");

struct Grey {
  int width = 0, height = 0;
  std::vector<int> ink;  // 0 white .. 255 black, row 0 at the top
  int at(int x, int y) const { return ink[static_cast<std::size_t>(y) * width + x]; }
};

// The ink of a colour as poppler's grey drawing takes it.
int inkOf(const PdfColour& c) {
  double grey = 1.0;
  switch (c.space) {
    case PDFColorSpace_DeviceGray: grey = c.values[0]; break;
    case PDFColorSpace_DeviceRGB: grey = 0.3 * c.values[0] + 0.59 * c.values[1] + 0.11 * c.values[2]; break;
    case PDFColorSpace_DeviceCMYK:
      grey = 1.0 - std::min(1.0, 0.3 * c.values[0] + 0.59 * c.values[1] + 0.11 * c.values[2] + c.values[3]);
      break;
    default: break;
  }
  return static_cast<int>(std::lround(255.0 * (1.0 - std::clamp(grey, 0.0, 1.0))));
}

// Every painted path drawn in painting order by a PDF path object into one plane, each with
// its colour's ink; what a path covers takes its ink.
Grey ours(const QString& file) {
  PdfDocument doc(file);
  doc.layOut(1e9);
  Grey g;
  g.width = static_cast<int>(std::ceil(doc.widthPt() * 25.4 / 72.0 * kRes));
  g.height = static_cast<int>(std::ceil(doc.heightPt() * 25.4 / 72.0 * kRes));
  g.ink.assign(static_cast<std::size_t>(g.width) * g.height, 0);
  const ComPtr<veyra::test::VectorRenderDesign> design = makeComObject<veyra::test::VectorRenderDesign>();
  design->raw->res = kRes;
  design->raw->side = static_cast<unsigned>(std::max(g.width, g.height));
  const ComPtr<CPdfSupportCallback> callback = makeComObject<CPdfSupportCallback>();
  const int side = static_cast<int>(design->raw->side);
  std::vector<unsigned char> plane(static_cast<std::size_t>(side) * side);
  doc.paint([&](PdfPaintedPath& p) {
    ComPtr<IPlugIn> created;
    ASSERT_EQ(CoCreateInstance(kPdfPath, nullptr, CLSCTX_INPROC_SERVER, iid_of<IPlugIn>(),
                               reinterpret_cast<void**>(created.ReleaseAndGetAddressOf())),
              S_OK);
    CFinalDestroyPtr<IPlugIn> owner(created);
    ComPtr<IVectorObj> object;
    ComPtr<IPDFPathVectorObj> path;
    ComPtr<IEditPlugIn> edit;
    ASSERT_EQ(queryInterface(created.Get(), &object), S_OK);
    ASSERT_EQ(queryInterface(created.Get(), &path), S_OK);
    ASSERT_EQ(queryInterface(created.Get(), &edit), S_OK);
    object->SetCallBackInterfaces(nullptr, design.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    edit->SetAlgorithm(EditAlgorithm_DrawNormal);
    PdfIdentityMatrix matrix;
    ASSERT_EQ(path->SetPDFPathDataBuffer(reinterpret_cast<unsigned char*>(p.records.data()),
                                         static_cast<unsigned>(p.records.size()), matrix.data(), 24, callback.Get()),
              S_OK);
    path->SetGraphicState(p.pen.get());
    object->SetVectorFillMode(p.ops & VectorPDFPathOp_EoFill ? VectorFillMode_Alternate : VectorFillMode_Winding);
    unsigned short model = 1;
    unsigned int type = PixmapType_L08Expanded, value = 255;
    const bool stroked = p.ops & VectorPDFPathOp_Stroke;
    const bool filled = p.ops & (VectorPDFPathOp_Fill | VectorPDFPathOp_EoFill);
    if (stroked) object->SetStrokeColor(1, &model, &type, &value);
    if (filled) object->SetFillColor(1, &model, &type, &value);
    std::fill(plane.begin(), plane.end(), 0);
    void* buffers[1] = {plane.data()};
    unsigned short models[1] = {1}, packages[1] = {0};
    unsigned char fullStrength[1] = {0};
    _VectorRenderData data{0, 0, {}, models, packages, fullStrength};
    ASSERT_EQ(object->Render(buffers, 1, nullptr, 0, 0, side, side, side, side, 0, 0, side, side, 0, 0, side, side, 0,
                             DropKind_None, 1.0, 1.0, 0, &data),
              S_OK);
    const int ink = inkOf(filled ? p.fill : p.stroke);
    // The plane's row 0 is the design's bottom.
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x)
        if (plane[static_cast<std::size_t>(g.height - 1 - y) * side + x])
          g.ink[static_cast<std::size_t>(y) * g.width + x] = ink;
  });
  return g;
}

// One page as pdftoppm draws it in grey without anti-aliasing, at the design's resolution.
Grey poppler(const QString& file, int page, const QString& dir) {
  const QString out = dir + QStringLiteral("/oracle");
  QProcess run;
  run.start(
      QStringLiteral("pdftoppm"),
      {QStringLiteral("-gray"), QStringLiteral("-aa"), QStringLiteral("no"), QStringLiteral("-aaVector"),
       QStringLiteral("no"), QStringLiteral("-r"), QString::number(kRes * 25.4), QStringLiteral("-f"),
       QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"), file, out});
  EXPECT_TRUE(run.waitForFinished(60000));
  QFile pgm(out + QStringLiteral(".pgm"));
  EXPECT_TRUE(pgm.open(QIODevice::ReadOnly));
  const QByteArray bytes = pgm.readAll();
  pgm.close();
  QFile::remove(pgm.fileName());
  const QList<QByteArray> header = bytes.left(20).simplified().split(' ');  // "P5 <w> <h> 255"
  Grey g;
  g.width = header.value(1).toInt();
  g.height = header.value(2).toInt();
  const QByteArray pixels = bytes.right(qsizetype{g.width} * g.height);
  for (const char c : pixels) g.ink.push_back(255 - static_cast<unsigned char>(c));
  return g;
}

struct Difference {
  int far = 0;  // pixels off by more than the tolerance with no such neighbour
  int worst = 0;
};

// Pixels of ours against the oracle's page placed at the row given; a pixel counts only when
// no pixel of the oracle within the reach has ours's ink within the tolerance.
Difference compare(const Grey& a, const Grey& b, int top, int tolerance, int reach) {
  Difference d;
  for (int y = 0; y < b.height && y + top < a.height; ++y)
    for (int x = 0; x < b.width && x < a.width; ++x) {
      const int mine = a.at(x, y + top);
      int best = 256;
      for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
          const int u = x + dx, v = y + dy;
          if (u >= 0 && v >= 0 && u < b.width && v < b.height) best = std::min(best, std::abs(mine - b.at(u, v)));
        }
      if (best > tolerance) {
        ++d.far;
        d.worst = std::max(d.worst, best);
      }
    }
  return d;
}

class PdfOracle : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    veyra::test::prepareDesignProcess();
    veyra::PluginRegistrar::instance().scan(QStringLiteral(SHAPEWRIGHT_PLUGIN_DIR));
  }
  void SetUp() override {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
      GTEST_SKIP() << "pdftoppm (poppler-utils) is missing";
    dir = veyra::test::freshDir(QStringLiteral("pdforacle"));
    ASSERT_EQ(QProcess::execute(QStringLiteral(PDF_PAGE_MAKER), {dir}), 0);
  }
  QString page(const char* name) const { return dir + u'/' + QLatin1String(name); }
  QString throughCairo(const QString& file) const {
    const QString out = file + QStringLiteral(".cairo.pdf");
    if (QProcess::execute(QStringLiteral("pdftocairo"), {QStringLiteral("-pdf"), file, out}) != 0) return {};
    return out;
  }
  QString dir;
};

TEST_F(PdfOracle, TextClippingAndShadingsDrawAsPopplerDrawsThem) {
  struct Case {
    const char* file;
    int tolerance;  // grey steps: the bands of a shading differ from a smooth one by some
    int reach;      // pixels: poppler moves its glyphs' bitmaps to whole pixels, by up to one
  };
  for (const Case c : {Case{"text.pdf", 1, 2}, Case{"clipped.pdf", 1, 1}, Case{"shaded.pdf", 6, 1}}) {
    for (const bool cairo : {false, true}) {
      SCOPED_TRACE(std::string(c.file) + (cairo ? " through cairo" : ""));
      const QString file = cairo ? throughCairo(page(c.file)) : page(c.file);
      if (file.isEmpty()) continue;  // pdftocairo is missing
      const Grey oracle = poppler(file, 1, dir), mine = ours(file);
      ASSERT_EQ(mine.width, oracle.width);
      ASSERT_EQ(mine.height, oracle.height);
      const int inked =
          static_cast<int>(std::count_if(oracle.ink.begin(), oracle.ink.end(), [](int i) { return i > 0; }));
      EXPECT_GT(inked, 2000);
      const Difference d = compare(mine, oracle, 0, c.tolerance, c.reach);
      EXPECT_LE(d.far, inked / 500) << "worst " << d.worst << " inked " << inked;
    }
  }
}

TEST_F(PdfOracle, PagesLieOneBelowTheOtherTheFirstOnTop) {
  const QString file = page("pages.pdf");
  const Grey mine = ours(file);
  EXPECT_EQ(mine.width, static_cast<int>(std::ceil(300 * 25.4 / 72 * kRes))) << "the widest page";
  EXPECT_EQ(mine.height, static_cast<int>(std::ceil(450 * 25.4 / 72 * kRes)));
  int top = 0;
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    const Grey oracle = poppler(file, n, dir);
    const Difference d = compare(mine, oracle, top, 1, 1);
    EXPECT_LE(d.far, 20) << "worst " << d.worst;
    top += static_cast<int>(std::lround(oracle.height));
  }
}

}  // namespace
