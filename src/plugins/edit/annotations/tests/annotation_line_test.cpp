// The line annotation: its picture in the tiles of a view (against ImageMagick's polyline),
// and the tool's states with a fake polygon handler and command manager.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <cmath>

#include "framework/interfaces/vector_obj_list.h"
#include "funclib/colour_conversion/packed_pixels.h"
#include "platform/class_table.h"
#include "plugins/base/plugin_services.h"
#include "plugins/edit/annotations/ann_line.h"
#include "plugins/edit/annotations/ann_note.h"
#include "plugins/edit/annotations/tests/tool_fixture.h"
#include "testsupport/annotation_fakes.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

using veyra::annotations::CVeyraAnnLine;
using veyra::annotations::CVeyraAnnNote;
// Both classes are registered in the test program itself, so that a list can create them by class
// id without the plug-in. The ids and names must stay equal to those in the plug-in's class table.
VEYRA_REGISTER_CLASS(CVeyraAnnLine, "{B2AD15DD-0D76-45D1-80F1-36BA0183463A}", "Glossmark.VeyraAnnLine.1",
                     "Glossmark.VeyraAnnLine", "")
VEYRA_REGISTER_CLASS(CVeyraAnnNote, "{86A8DE13-1531-4B18-8873-1E7B8AAD5FBF}", "Glossmark.VeyraAnnNote.1",
                     "Glossmark.VeyraAnnNote", "")

namespace veyra::annotations {
namespace {

using test::Owned;

// Tiles of 30 x 30 divide this view evenly into 4 by 3, while tiles of 50 x 50 leave cut ones at
// the right and the bottom.
constexpr int kViewW = 120, kViewH = 90;
constexpr std::uint32_t kRed = 0xFFFF0000;
// Three slanted strokes with a sharp turn between them. At zoom 2 the vertices reach 220 x 160, so
// the view also cuts the line.
const std::vector<int> kXs{5, 60, 110, 90}, kYs{5, 70, 20, 80};

// Draws one line object, bound to a fake design, into a view held in memory. Every test gets a new
// line with the same four vertices and may replace them.
class AnnotationLine : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { veyra::test::prepareDesignProcess(); }
  void SetUp() override {
    ASSERT_EQ(line->SetCallBackInterfaces(nullptr, design.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr),
              S_OK);
    line->setVertices(kXs, kYs, 4.0, 4.0, RoundMode_FP);
  }
  // The settings outlive the fixture, so the Lab test would otherwise change the colours of the
  // tests after it.
  void TearDown() override { plugin::settingsStore()->SetRenderingColorSpace(RenderingColorSpace_RGB); }

  // The view rendered in tiles of tw x th; the result in memory rows (row 0 is view row 0).
  std::vector<std::uint32_t> render(double zoom, int tw, int th, std::uint32_t ground = 0) {
    std::vector<std::uint32_t> view(kViewW * kViewH);
    // With a ground given, each pixel gets its own value, so a pixel copied to the wrong place
    // shows up as well as one painted over. The sums stay far below the pen's red. A ground of 0
    // gives a plain black view.
    for (std::size_t i = 0; i < view.size(); ++i) view[i] = ground ? ground + static_cast<std::uint32_t>(i) : 0;
    for (int y = 0; y < kViewH; y += th)
      for (int x = 0; x < kViewW; x += tw) {
        // The last tile of a row or column is cut to the view, but its buffer keeps the full size.
        // With 50-pixel tiles the third starts at 100 and is 20 wide, yet its rows still lie 50
        // apart.
        const int w = std::min(tw, kViewW - x), h = std::min(th, kViewH - y);
        std::vector<std::uint32_t> tile(tw * th);
        // The tile starts with the view's present pixels and is copied back after the drawing, so
        // whatever Render leaves alone must come back unchanged.
        for (int r = 0; r < h; ++r) std::copy_n(&view[(y + r) * kViewW + x], w, &tile[r * tw]);
        EXPECT_EQ(line->Render(nullptr, 0, tile.data(), x, y, w, h, tw, th, 0, 0, kViewW, kViewH, 0, 0, 400, 200, 0,
                               DropKind_None, zoom, zoom, 0, nullptr),
                  S_OK);
        for (int r = 0; r < h; ++r) std::copy_n(&tile[r * tw], w, &view[(y + r) * kViewW + x]);
      }
    return view;
  }

  Owned<CVeyraAnnLine> line;
  ComPtr<test::Design> design = makeComObject<test::Design>();
};

TEST_F(AnnotationLine, OneTileAndTwelveTilesGiveEqualBytesAndOnlyPenPixelsChange) {
  const std::vector<std::uint32_t> whole = render(1.0, kViewW, kViewH, 0x01020300);
  EXPECT_EQ(render(1.0, 30, 30, 0x01020300), whole);
  int pen = 0;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    // A pixel is either pure red or exactly the ground it had; a smoothed edge would fail here.
    if (whole[i] == kRed)
      ++pen;
    else
      ASSERT_EQ(whole[i], 0x01020300 + i) << "pixel " << i;
  }
  // Guards against a pass with nothing drawn. The strokes are about 219 pixels long together, so
  // 600 pixels need a pen nearly three wide on average.
  EXPECT_GT(pen, 600);
}

// Distance of (px, py) to the poly-line.
double distance(double px, double py, const std::vector<QPointF>& line) {
  double best = 1e9;
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const QPointF a = line[i], b = line[i + 1], ab = b - a;
    // The foot of the perpendicular as a fraction of the segment, clamped so that a point beyond
    // an end is measured to that end, which matches round caps. Neighbouring points must differ,
    // or the divisor is zero.
    const double t =
        std::clamp(((px - a.x()) * ab.x() + (py - a.y()) * ab.y()) / (ab.x() * ab.x() + ab.y() * ab.y()), 0.0, 1.0);
    best = std::min(best, std::hypot(px - a.x() - t * ab.x(), py - a.y() - t * ab.y()));
  }
  return best;
}

TEST_F(AnnotationLine, AwayFromThePensOutlineThePixelsAreImageMagicksPolyline) {
  const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
  if (convert.isEmpty()) GTEST_SKIP() << "ImageMagick is not installed";
  for (const double zoom : {1.0, 2.0, 0.5}) {
    SCOPED_TRACE(zoom);
    // The pen grows with the zoom and is cut to whole pixels, like the vertices below.
    const int width = static_cast<int>(zoom * CVeyraAnnLine::kPenWidth);
    std::vector<QPointF> points;
    // Round caps and joins, as the pen has them.
    QString polyline = QStringLiteral("stroke-linecap round stroke-linejoin round polyline");
    // The vertices where the view puts them: file pixels times the zoom, truncated.
    for (std::size_t i = 0; i < kXs.size(); ++i) {
      const int x = static_cast<int>(kXs[i] * zoom), y = static_cast<int>(kYs[i] * zoom);
      points.emplace_back(x, y);
      polyline += QStringLiteral(" %1,%2").arg(x).arg(y);
    }
    const QString file = veyra::test::freshDir("polyline") + "/expected.png";
    // Smoothing is switched off so that the expected picture holds only pure red and black. The
    // black ground corresponds to the zeros that render starts from.
    ASSERT_EQ(QProcess::execute(convert, {QStringLiteral("-size"), QStringLiteral("%1x%2").arg(kViewW).arg(kViewH),
                                          QStringLiteral("xc:black"), QStringLiteral("+antialias"),
                                          QStringLiteral("-stroke"), QStringLiteral("red"), QStringLiteral("-fill"),
                                          QStringLiteral("none"), QStringLiteral("-strokewidth"),
                                          QString::number(width), QStringLiteral("-draw"), polyline, file}),
              0);
    const QImage expected = QImage(file).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(expected.size(), QSize(kViewW, kViewH));
    const std::vector<std::uint32_t> ours = render(zoom, 40, 30);
    int compared = 0;
    for (int y = 0; y < kViewH; ++y)
      for (int x = 0; x < kViewW; ++x) {
        // Two rasterisers may differ along the pen's edge, so pixels within one pixel of it are
        // left out. For a width of 4 the edge lies at distance 2, and distances from 1 to 3 are
        // skipped.
        if (std::abs(distance(x, y, points) - width / 2.0) <= 1.0) continue;
        ++compared;
        // The mask drops the alpha byte, which the picture file and the view need not share.
        const bool red = (expected.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
        ASSERT_EQ(ours[y * kViewW + x] == kRed, red) << "at " << x << "," << y;
      }
    // More than half the view has to be compared, so that the skipping can't empty the test.
    EXPECT_GT(compared, kViewW * kViewH / 2);
  }
}

TEST_F(AnnotationLine, InLabRenderingThePenPixelsAreRedInPackedLab) {
  ASSERT_EQ(plugin::settingsStore()->SetRenderingColorSpace(RenderingColorSpace_LAB), S_OK);
  std::uint32_t red = kRed;
  // Converts the one red pixel in place; the result is the value every pen pixel must have in Lab
  // rendering.
  BGRATobaLX(&red, reinterpret_cast<unsigned char*>(&red), 1);
  const std::vector<std::uint32_t> view = render(1.0, 50, 50, 0x01020300);
  int pen = 0;
  for (std::size_t i = 0; i < view.size(); ++i) {
    // Here any changed pixel counts as pen, and it must then equal the converted red exactly.
    if (view[i] == 0x01020300 + i) continue;
    ASSERT_EQ(view[i], red) << "pixel " << i;
    ++pen;
  }
  EXPECT_GT(pen, 600);
}

TEST_F(AnnotationLine, ALineOfOneVertexOrBesideTheTileDrawsNothing) {
  std::vector<std::uint32_t> blank(kViewW * kViewH, 0);
  line->setVertices({300}, {150}, 4.0, 4.0, RoundMode_FP);
  EXPECT_EQ(render(1.0, kViewW, kViewH), blank);
  // At zoom 1 both vertices lie to the right of and below the 120 x 90 view, so the stroke touches
  // no tile.
  line->setVertices({300, 350}, {150, 190}, 4.0, 4.0, RoundMode_FP);
  EXPECT_EQ(render(1.0, kViewW, kViewH), blank);
}

// The tool, bound to a design whose annotation list holds one stored line.
class LineTool : public test::ToolTest<CVeyraAnnLine> {
 protected:
  void SetUp() override {
    Owned<CVeyraAnnLine> stored;
    // Three vertices, which the reopening test counts again in the polygon handed to the handler.
    stored->setVertices({2, 20, 30}, {2, 20, 5}, 4.0, 4.0, RoundMode_FP);
    bind("linetool", stored.obj);
  }
  // Passes one host event to the tool. Only x is set as a position, because the fake handler tells
  // inside from outside by x alone.
  void event(unsigned int message, unsigned int key, int x = 0) {
    _EventMSG e;
    e.uiMessage = message;
    e.uiKeyCode = key;
    e.inXFP = x;
    ASSERT_EQ(tool->OnEvent(&e), S_OK);
  }
};

TEST_F(LineTool, AFinishedLineIsAddedOnceAndAnAbortedOneFetchesAgain) {
  EXPECT_EQ(handler->fetches, 1);
  EXPECT_EQ(handler->lastMask, 0x100000000);
  EXPECT_TRUE(handler->penSet);
  ASSERT_TRUE(handler->sink);
  // Aborting a line that was never stored reports nothing; the tool fetches a new polygon and
  // stays ready.
  EXPECT_EQ(handler->sink->OnPolygonAborted(), S_OK);
  EXPECT_EQ(handler->fetches, 2);
  EXPECT_TRUE(commands->reports.empty());
  const ComPtr<ICoordPolygon> drawn = createInstance<ICoordPolygon>(CLSID_CoordPolygon);
  int xs[] = {10, 40, 70}, ys[] = {10, 50, 10};
  ASSERT_EQ(drawn->SetPointBuffersFP(xs, ys, 3, RoundMode_FP, 4.0, 4.0), S_OK);
  EXPECT_EQ(handler->sink->OnPolygonReady(drawn.Get()), S_OK);
  ASSERT_EQ(commands->reports.size(), 1u);
  const test::Report& r = commands->reports[0];
  EXPECT_EQ(r.kind, test::Report::Add);
  EXPECT_EQ(r.count, 1u);
  EXPECT_FALSE(r.array);
  // The id the tool also answers from GetCommandNameAndID below.
  EXPECT_EQ(r.cmdId, 77u);
  EXPECT_EQ(r.plugInIndex, 0xFFFFFFFFu);
  EXPECT_EQ(r.moduleNr, 4801);
  EXPECT_EQ(handler->removed, 1);
  QString name;
  unsigned int id = 0;
  EXPECT_EQ(tool->GetCommandNameAndID(&name, &id), S_OK);
  EXPECT_EQ(name, QStringLiteral("Line annotation"));
  EXPECT_EQ(id, 77u);
  // The drawn vertices span 10 to 70 and 10 to 50; the margin of three pixels gives 7, 7, 73 and
  // 53.
  EXPECT_EQ(tool->bounds(), (std::array<std::int32_t, 4>{7, 7, 73, 53}));
  // Inactive now: keys change nothing.
  event(256, 13);
  EXPECT_EQ(commands->reports.size(), 1u);
}

TEST_F(LineTool, AReopenedLineEndsByReturnDeleteOrAClickOutsideButNotInside) {
  struct Case {
    const char* name;
    unsigned int message, key;
    int x;
    int kind;  // -1: no report
  };
  // Message 256 is a key press and 513 a press of the left button. For a click the key value holds
  // the buttons that are down: 1 is the left one alone, 3 the left and right together, which must
  // not end the line.
  const Case cases[] = {
      {"Return", 256, 13, 0, test::Report::Modify},
      {"Delete", 256, 46, 0, test::Report::Remove},
      {"another key", 256, 65, 0, -1},
      {"a click outside", 513, 1, 500, test::Report::Modify},
      {"a click inside", 513, 1, 10, -1},
      {"a click with the right button down too", 513, 3, 500, -1},
  };
  // Makes x 10 a click inside the line and x 500 one outside.
  handler->insideBelowX = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    commands->reports.clear();
    ASSERT_EQ(tool->ModifyObject(0), S_OK);
    // The stored line is hidden while the tool edits it, or both would be drawn.
    EXPECT_EQ(storedShown(), 0);
    EXPECT_EQ(handler->lastMask, 0x111111111);
    ASSERT_TRUE(handler->editing);
    int n = 0;
    handler->editing->GetNrOfPoints(&n);
    EXPECT_EQ(n, 3);
    event(c.message, c.key, c.x);
    // A case without a report leaves the line open and skips the rebinding, so the next case calls
    // ModifyObject while an edit is still running.
    if (c.kind < 0) {
      EXPECT_TRUE(commands->reports.empty());
      continue;
    }
    ASSERT_EQ(commands->reports.size(), 1u);
    EXPECT_EQ(commands->reports[0].kind, c.kind);
    EXPECT_EQ(commands->reports[0].index, 0u);
    // Ended: a second Return reports nothing.
    event(256, 13);
    EXPECT_EQ(commands->reports.size(), 1u);
    // The line has ended, so the tool is bound anew before the next case reopens it.
    rebind();
  }
}

TEST_F(LineTool, AbortingAReopenedLineRemovesItAndHidingShowsItAgain) {
  ASSERT_EQ(tool->ModifyObject(0), S_OK);
  EXPECT_EQ(tool->DoUI(UIJob_Hide), S_OK);
  // Hiding the tool brings the stored line back into view, although the edit has not been
  // reported.
  EXPECT_EQ(storedShown(), 1);
  // Unlike a new line, which is fetched again, a reopened one is reported as removed when its
  // polygon is aborted, and its bounds become all zero.
  EXPECT_EQ(handler->sink->OnPolygonAborted(), S_OK);
  ASSERT_EQ(commands->reports.size(), 1u);
  EXPECT_EQ(commands->reports[0].kind, test::Report::Remove);
  EXPECT_EQ(tool->bounds(), (std::array<std::int32_t, 4>{}));
}

}  // namespace
}  // namespace veyra::annotations
