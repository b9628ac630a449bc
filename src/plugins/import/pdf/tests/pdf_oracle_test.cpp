// Pages written by Qt's PDF writer, and the same pages written again by cairo (pdftocairo),
// read by the reader and drawn by the design's own PDF path objects in grey, against
// poppler's pdftoppm drawing of the page without anti-aliasing: text as its glyphs' outlines,
// clipped fills and strokes, shadings in bands, pages one below the other. Away from the
// edges, where either drawing may differ by a pixel, the grey agrees within a few steps.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <string>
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
#include "plugins/import/pdf/tests/pdf_test_pages.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"
#include "testsupport/vector_render_design.h"

namespace pdf_oracle_test {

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
  doc.alignTop(g.height / kRes * 72.0 / 25.4);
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
    // Fill and pen each with its own ink, the fill first.
    for (const int op : {VectorPDFPathOp_Fill | VectorPDFPathOp_EoFill, int{VectorPDFPathOp_Stroke}}) {
      if (!(p.ops & op)) continue;
      unsigned short model = 1;
      unsigned int type = PixmapType_L08Expanded, value = 255;
      const bool stroke = op == VectorPDFPathOp_Stroke;
      object->SetStrokeColor(stroke ? 1 : 0, &model, &type, &value);
      object->SetFillColor(stroke ? 0 : 1, &model, &type, &value);
      std::fill(plane.begin(), plane.end(), 0);
      void* buffers[1] = {plane.data()};
      unsigned short models[1] = {1}, packages[1] = {0};
      unsigned char fullStrength[1] = {0};
      _VectorRenderData data{0, 0, {}, models, packages, fullStrength};
      ASSERT_EQ(object->Render(buffers, 1, nullptr, 0, 0, side, side, side, side, 0, 0, side, side, 0, 0, side, side, 0,
                               DropKind_None, 1.0, 1.0, 0, &data),
                S_OK);
      const int ink = inkOf(stroke ? p.stroke : p.fill);
      // The plane's row 0 is the design's bottom.
      for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
          if (plane[static_cast<std::size_t>(g.height - 1 - y) * side + x])
            g.ink[static_cast<std::size_t>(y) * g.width + x] = ink;
    }
  });
  return g;
}

// One page as cairo draws it through poppler (pdftocairo), in grey without anti-aliasing.
Grey cairoDrawn(const QString& file, const QString& dir) {
  const QString out = dir + QStringLiteral("/cairo-oracle");
  EXPECT_EQ(QProcess::execute(
                QStringLiteral("pdftocairo"),
                {QStringLiteral("-png"), QStringLiteral("-gray"), QStringLiteral("-antialias"), QStringLiteral("none"),
                 QStringLiteral("-r"), QString::number(kRes * 25.4), QStringLiteral("-singlefile"), file, out}),
            0);
  const QImage image = QImage(out + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
  QFile::remove(out + QStringLiteral(".png"));
  Grey g;
  g.width = image.width();
  g.height = image.height();
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) g.ink.push_back(255 - image.constScanLine(y)[x]);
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
  // A page (200 points square unless the box says otherwise) of the content given, its resources and the objects they
  // name from 5 on.
  QString handWritten(const char* name, const QByteArray& content, const QByteArray& resources,
                      const QList<QByteArray>& objects = {}, const QByteArray& box = "/MediaBox [0 0 200 200]") const {
    QByteArray pdf =
        "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
        "3 0 obj << /Type /Page /Parent 2 0 R " +
        box + " /Contents 4 0 R /Resources << " + resources + " >> >> endobj\n4 0 obj << /Length " +
        QByteArray::number(content.size()) + " >> stream\n" + content + "\nendstream endobj\n";
    int n = 5;
    for (const QByteArray& o : objects) pdf += QByteArray::number(n++) + " 0 obj " + o + " endobj\n";
    pdf += "trailer << /Root 1 0 R /Size " + QByteArray::number(n) + " >>\n%%EOF\n";
    QFile f(page(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pdf);
    return f.fileName();
  }
  QString dir;
};

TEST_F(PdfOracle, TextClippingAndShadingsDrawAsPopplerDrawsThem) {
  struct Case {
    const char* file;
    int tolerance;  // grey steps: the bands of a shading differ from a smooth one by some
  };
  for (const Case c : {Case{"text.pdf", 1}, Case{"clipped.pdf", 1}, Case{"shaded.pdf", 6}}) {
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
      const Difference d = compare(mine, oracle, 0, c.tolerance, 1);
      EXPECT_LE(d.far, inked / 500) << "worst " << d.worst << " inked " << inked;
    }
  }
}

using veyra::import::pdf::test::stream;

TEST_F(PdfOracle, RenderModesTilingPatternsType3GlyphsShadingOperatorsAndTurnedPagesDrawAsPopplerDrawsThem) {
  const QByteArray helvetica = "/Font << /F1 5 0 R >>";
  const QByteArray font = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
  struct Case {
    const char* name;
    QByteArray content, resources;
    QList<QByteArray> objects;
    int tolerance;
    int reach;           // pixels: poppler's pen on a glyph's outline may reach one further
    bool cairo = false;  // pdftoppm starts a tiling pattern's cells off their phase; cairo does not
    QByteArray box = "/MediaBox [0 0 200 200]";
  };
  const QByteArray ell = "0 g 10 10 120 20 re f 10 10 20 80 re f 0.5 g 150 60 40 30 re f";
  const Case cases[] = {
      {"stroked-text.pdf",
       "BT /F1 60 Tf 1 Tr 3 w 10 120 Td (Weft) Tj 2 Tr 0.5 g 0 G 10 40 Td (Ab) Tj ET",
       helvetica,
       {font},
       1,
       2},
      {"clipping-text.pdf",
       "BT 7 Tr /F1 90 Tf 10 60 Td (Clip) Tj ET 0.3 g 0 0 200 110 re f 0 g 0 150 200 10 re f",
       helvetica,
       {font},
       1,
       1},
      {"tiling.pdf",
       "/Pattern cs /P1 scn 20 20 160 160 re f",
       "/Pattern << /P1 5 0 R >>",
       {stream("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 20 20] /XStep 20 /YStep 20 /Resources << >>",
               "0 g 0 0 10 10 re f 0.5 g 10 10 10 10 re f")},
       1,
       1,
       true},
      {"type3.pdf",
       "0 g BT /T3 40 Tf 20 80 Td (aba) Tj ET",
       "/Font << /T3 5 0 R >>",
       {"<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] /CharProcs << "
        "/sq 6 0 R /tri 7 0 R >> /Encoding << /Type /Encoding /Differences [97 /sq /tri] >> /FirstChar 97 /LastChar "
        "98 /Widths [1100 1100] /Resources << >> >>",
        stream("", "1000 0 0 0 1000 1000 d1 0 0 1000 1000 re f"),
        stream("", "1000 0 0 0 1000 1000 d1 0 0 m 1000 0 l 500 1000 l f")},
       1,
       1},
      {"sh.pdf",
       "q 0 0 200 100 re W n /Sh1 sh Q q 20 120 160 60 re W n /Sh2 sh Q",
       "/Shading << /Sh1 5 0 R /Sh2 6 0 R >>",
       {"<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 200 0] /Function << /FunctionType 2 /Domain [0 1] /C0 "
        "[0] /C1 [1] /N 1 >> /Extend [true true] >>",
        "<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [100 150 0 100 150 80] /Function << /FunctionType 2 /Domain "
        "[0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> /Extend [false true] >>"},
       6,
       1},
      {"turned.pdf", ell, "", {}, 1, 1, false, "/MediaBox [0 0 200 120] /Rotate 90"},
      {"turned-back.pdf", ell, "", {}, 1, 1, false, "/MediaBox [0 0 200 120] /Rotate 270"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = handWritten(c.name, c.content, c.resources, c.objects, c.box);
    const Grey oracle = c.cairo ? cairoDrawn(file, dir) : poppler(file, 1, dir), mine = ours(file);
    ASSERT_EQ(mine.width, oracle.width);
    ASSERT_EQ(mine.height, oracle.height);
    const int inked =
        static_cast<int>(std::count_if(oracle.ink.begin(), oracle.ink.end(), [](int i) { return i > 0; }));
    EXPECT_GT(inked, 2000);
    const Difference d = compare(mine, oracle, 0, c.tolerance, c.reach);
    EXPECT_LE(d.far, inked / 500) << "worst " << d.worst << " inked " << inked;
  }
}

// Mesh data of 16-bit coordinates over the page (decoded 0..200) and 8-bit colour components:
// per vertex or patch its flag (when flags are given), the points given, then its components.
QByteArray mesh(const std::vector<std::vector<double>>& items, std::size_t points, const std::vector<int>& flags = {}) {
  QByteArray out;
  for (std::size_t n = 0; n < items.size(); ++n) {
    const std::vector<double>& item = items[n];
    if (!flags.empty()) out += char(flags[n]);
    for (std::size_t i = 0; i < item.size(); ++i) {
      if (i < 2 * points) {
        const auto u = static_cast<unsigned>(std::lround(item[i] / 200.0 * 65535));
        out += char(u >> 8);
        out += char(u & 0xff);
      } else {
        out += char(std::lround(item[i] * 255));
      }
    }
  }
  return out;
}

// A patch's points around the square given (left edge up, top, right edge down, bottom back),
// then, for a tensor patch, its four inner points, then its corners' greys.
std::vector<double> patch(double x0, double y0, double x1, double y1, bool tensor, std::vector<double> greys) {
  const auto at = [&](double u, double v) { return std::vector<double>{x0 + u * (x1 - x0), y0 + v * (y1 - y0)}; };
  std::vector<double> out;
  const double t = 1.0 / 3, s = 2.0 / 3;
  const std::vector<std::pair<double, double>> rim = {{0, 0}, {0, t}, {0, s}, {0, 1}, {t, 1}, {s, 1},
                                                      {1, 1}, {1, s}, {1, t}, {1, 0}, {s, 0}, {t, 0}};
  const std::vector<std::pair<double, double>> inner = {{t, t}, {t, s}, {s, s}, {s, t}};
  for (const auto& [u, v] : rim) {
    const std::vector<double> p = at(u, v);
    out.insert(out.end(), p.begin(), p.end());
  }
  if (tensor)
    for (const auto& [u, v] : inner) {
      const std::vector<double> p = at(u, v);
      out.insert(out.end(), p.begin(), p.end());
    }
  out.insert(out.end(), greys.begin(), greys.end());
  return out;
}

// Function-based and mesh shadings come as the bands and triangles poppler splits them into.
TEST_F(PdfOracle, FunctionAndMeshShadingsDrawAsPopplerDrawsThem) {
  const QByteArray meshDict = "/ColorSpace /DeviceGray /BitsPerCoordinate 16 /BitsPerComponent 8 ";
  const QByteArray decode = "/Decode [0 200 0 200 0 1]";
  // Gouraud vertices: x, y, grey; the two triangles of a square.
  const std::vector<std::vector<double>> triangles = {{20, 20, 0.0},  {180, 20, 0.6},  {20, 180, 0.3},
                                                      {180, 20, 0.6}, {180, 180, 1.0}, {20, 180, 0.3}};
  const std::vector<std::vector<double>> lattice = {{20, 20, 0.0}, {180, 20, 0.7}, {20, 180, 0.4}, {180, 180, 1.0}};
  struct Case {
    const char* name;
    QByteArray content;
    QByteArray shading;
    int tolerance;
  };
  const Case cases[] = {
      {"function.pdf", "q 10 10 180 180 re W n /Sh1 sh Q",
       "<< /ShadingType 1 /ColorSpace /DeviceGray /Domain [0 1 0 1] /Matrix [200 0 0 200 0 0] /Function " +
           stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1]", "{ add 2 div }") + " >>",
       8},
      {"function-rgb.pdf", "/Sh1 sh",
       "<< /ShadingType 1 /ColorSpace /DeviceRGB /Domain [0 1 0 1] /Matrix [100 0 0 100 50 50] /Function " +
           stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]", "{ 2 copy mul }") + " >>",
       8},
      {"gouraud.pdf", "/Sh1 sh",
       stream("/ShadingType 4 " + meshDict + "/BitsPerFlag 8 " + decode, mesh(triangles, 1, {0, 0, 0, 0, 0, 0})), 8},
      {"lattice.pdf", "/Sh1 sh", stream("/ShadingType 5 " + meshDict + "/VerticesPerRow 2 " + decode, mesh(lattice, 1)),
       8},
      {"coons.pdf", "/Sh1 sh",
       stream("/ShadingType 6 " + meshDict + "/BitsPerFlag 8 " + decode,
              mesh({patch(20, 20, 180, 180, false, {0.0, 0.4, 1.0, 0.7})}, 12, {0})),
       8},
      {"tensor.pdf", "/Sh1 sh",
       stream("/ShadingType 7 " + meshDict + "/BitsPerFlag 8 " + decode,
              mesh({patch(20, 20, 180, 180, true, {1.0, 0.2, 0.0, 0.5})}, 16, {0})),
       8},
      // A function turned a quarter and offset; a strip of Gouraud triangles in RGB, each after
      // the first sharing an edge (flags 1 and 2); two Coons patches in CMYK, the second
      // sharing the first's right edge (flag 2: its 8 further points and 2 colours).
      {"function-turned.pdf", "/Sh1 sh",
       "<< /ShadingType 1 /ColorSpace /DeviceGray /Matrix [0 150 -150 0 175 25] /Function " +
           stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1]", "{ exch pop 0.8 mul 0.1 add }") + " >>",
       8},
      {"gouraud-strip.pdf", "/Sh1 sh",
       stream("/ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 16 /BitsPerComponent 8 /BitsPerFlag 8 "
              "/Decode [0 200 0 200 0 1 0 1 0 1]",
              mesh({{20, 20, 1, 0, 0}, {100, 20, 0, 1, 0}, {20, 180, 0, 0, 1}, {100, 180, 1, 1, 0}, {180, 20, 0, 1, 1}},
                   1, {0, 0, 0, 2, 1})),
       8},
      {"coons-cmyk.pdf", "/Sh1 sh",
       stream("/ShadingType 6 /ColorSpace /DeviceCMYK /BitsPerCoordinate 16 /BitsPerComponent 8 /BitsPerFlag 8 "
              "/Decode [0 200 0 200 0 1 0 1 0 1 0 1]",
              mesh({patch(20, 20, 100, 180, false, {0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0.2})}, 12, {0}) +
                  mesh({{127, 20,  153, 20,  180, 20, 180, 73,  180, 127, 180, 180,
                         153, 180, 127, 180, 0,   0,  0,   0.8, 0.5, 0.5, 0,   0}},
                       8, {2})),
       8},
      // A sampled function of two inputs (2 x 2 greys) through a function per colour component.
      {"sampled.pdf", "q 0 0 200 200 re W n /Sh1 sh Q",
       "<< /ShadingType 1 /ColorSpace /DeviceRGB /Matrix [200 0 0 200 0 0] /Function [" +
           stream("/FunctionType 0 /Domain [0 1 0 1] /Range [0 1] /Size [2 2] /BitsPerSample 8", "\x00\x80\xc0\xff") +
           " " + stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1]", "{ pop }") + " " +
           stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1]", "{ exch pop }") + "] >>",
       8},
      // A patch as a pattern's shading, filling a disc-like path.
      {"patch-pattern.pdf", "/Pattern cs /P1 scn 100 20 m 180 100 l 100 180 l 20 100 l h f",
       "<< /PatternType 2 /Shading " +
           stream("/ShadingType 6 " + meshDict + "/BitsPerFlag 8 " + decode,
                  mesh({patch(0, 0, 200, 200, false, {0.0, 1.0, 0.3, 0.8})}, 12, {0})) +
           " >>",
       8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file =
        handWritten(c.name, c.content, "/Shading << /Sh1 5 0 R >> /Pattern << /P1 5 0 R >>", {c.shading});
    const Grey oracle = poppler(file, 1, dir), mine = ours(file);
    ASSERT_EQ(mine.width, oracle.width);
    ASSERT_EQ(mine.height, oracle.height);
    const int inked =
        static_cast<int>(std::count_if(oracle.ink.begin(), oracle.ink.end(), [](int i) { return i > 0; }));
    EXPECT_GT(inked, 2000);
    const Difference d = compare(mine, oracle, 0, c.tolerance, 1);
    EXPECT_LE(d.far, inked / 500) << "worst " << d.worst << " inked " << inked;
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
  PdfDocument doc(file);
  EXPECT_EQ(doc.layOut(360), 2) << "the pages that fit into the height given";
  EXPECT_EQ(doc.heightPt(), 350);
  EXPECT_EQ(doc.layOut(10), 1) << "the first page, however high";
}

}  // namespace

}  // namespace pdf_oracle_test
