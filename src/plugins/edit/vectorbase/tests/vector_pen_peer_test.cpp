// The pen of a vector object against ImageMagick's "-draw" without anti-aliasing: the same
// lines and polygons with widths, caps, joins, miter limits and dashes. The two rasterisers
// disagree on which pixel an edge passing through it takes, so a differing pixel must lie on
// the peer's outline, at most one for each outline pixel; anything inside or outside the
// stroke must agree.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/memory.h"
#include "plugins/edit/vectorbase/vector_object.h"
#include "testsupport/observing_stub.h"
#include "testsupport/pattern_stub.h"
#include "testsupport/raw_data_stub.h"

namespace veyra::vector::pen_peer_test {
namespace {

constexpr VectorClassInfo kClass{
    "VectorTest", GUID::parse("{D16009D5-652A-4D3F-8BC4-45CAD90CD680}"), 4999, 1310, 10, 100, 202, 102, 101, 103, true};
// Side in pixels of the peer's image, of the rendered tile and of both masks. Masks are row by
// row, indexed r * kSide + x, so the two sides can only be compared while they share this size.
constexpr int kSide = 96;

// Both resolutions are 1.0, which keeps one unit of a case's points and width equal to one pixel,
// the scale the peer draws in. Each getter assigns its result and then yields S_OK through the
// comma operator.
struct Raw : ComObject<Raw, test::RawDataStub> {
  HRESULT GetResX(double* v) override { return *v = 1.0, S_OK; }
  HRESULT GetResY(double* v) override { return *v = 1.0, S_OK; }
  HRESULT GetWidthPixel(unsigned int* v) override { return *v = 1000, S_OK; }
  HRESULT GetHeightPixel(unsigned int* v) override { return *v = 1000, S_OK; }
  HRESULT GetDropPixel(int, int* v) override { return *v = 0, S_OK; }
  HRESULT GetDropmm(double* v) override { return *v = 0, S_OK; }
  HRESULT GetDropKind(_EDropKind* v) override { return *v = DropKind_None, S_OK; }
};

// Every GetRawData call makes a new Raw, and Detach hands its reference to the caller, who has to
// release it.
struct Design : ComObject<Design, test::PatternStub, test::ObservingStub> {
  HRESULT GetVectorObjList(IVectorObjList** out) override { return *out = nullptr, S_OK; }
  HRESULT GetRawData(IRawData** out) override { return *out = makeComObject<Raw>().Detach(), S_OK; }
  HRESULT GetCurrentPackage(unsigned short* p) override { return *p = 0, S_OK; }
  HRESULT GetBrushGroupMode(_EBrushGroupMode* m) override { return *m = BrushGroupMode_Both, S_OK; }
  HRESULT GetColorInfo(IColorInfo** out) override { return *out = nullptr, S_OK; }
};

// One stroke, drawn by both peer() and ours(). Two points give an open line; three or more give a
// closed polygon, so a case cannot describe an open polyline.
struct PenCase {
  const char* name;
  std::vector<QPointF> points;  // pixels (one pixel a millimetre)
  double width;
  _EVectorLineCap cap;
  _EVectorJoiningMode join;
  double miterLimit;
  std::vector<float> dashes;  // in pen widths
};

const char* capName(_EVectorLineCap c) {
  return c == VectorLineCap_Round ? "round" : c == VectorLineCap_Square ? "square" : "butt";
}
const char* joinName(_EVectorJoiningMode j) {
  return j == VectorJoiningMode_Round ? "round" : j == VectorJoiningMode_Bevel ? "bevel" : "miter";
}

// The peer's stroke as a 0/1 mask, or empty when ImageMagick is not there.
std::vector<char> peer(const PenCase& c, const QString& dir) {
  QString mvg = QStringLiteral("stroke-linecap %1 stroke-linejoin %2 stroke-miterlimit %3 ")
                    .arg(capName(c.cap), joinName(c.join))
                    .arg(c.miterLimit);
  // The peer takes dash lengths in pixels, so each is multiplied by the pen's width: {3, 2} on a
  // pen of 5 becomes "15 10". A solid pen leaves the option out altogether.
  if (!c.dashes.empty()) {
    mvg += QStringLiteral("stroke-dasharray");
    for (float d : c.dashes) mvg += QStringLiteral(" %1").arg(d * c.width);
    mvg += ' ';
  }
  // The shared outline closes three points and more.
  mvg += c.points.size() == 2 ? QStringLiteral("line") : QStringLiteral("polygon");
  for (std::size_t i = 0; i < c.points.size(); ++i)
    mvg += QStringLiteral("%1%2,%3").arg(i ? " " : " ").arg(c.points[i].x()).arg(c.points[i].y());
  const QString out = dir + "/peer.png";
  QProcess p;
  // The plus sign in "+antialias" switches smoothing off. ImageMagick works through its options in
  // order, so the fill, stroke and width have to stand before the "-draw" they apply to.
  p.start("convert", {"-size", QString("%1x%1").arg(kSide), "xc:black", "+antialias", "-fill", "none", "-stroke",
                      "white", "-strokewidth", QString::number(c.width), "-draw", mvg, out});
  // A convert that does not start, runs longer than 30 seconds or reports an error ends here,
  // before the output is read; otherwise the picture of an earlier case in the same directory
  // could be taken for this one.
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
  const QImage img = QImage(out).convertToFormat(QImage::Format_RGB32);
  std::vector<char> mask(kSide * kSide);
  for (int r = 0; r < kSide; ++r)
    for (int x = 0; x < kSide; ++x) mask[r * kSide + x] = qGray(img.pixel(x, r)) > 127;
  return mask;
}

// Draws the case through a real vector object and returns a mask laid out like the peer's. The
// callbacks are set first, then the shape and pen, then the render; design stays referenced until
// after the object is torn down.
std::vector<char> ours(const PenCase& c) {
  auto* obj = new CVectorObject(kClass);
  ComPtr<Design> design = makeComObject<Design>();
  // EXPECT and not ASSERT, because a fatal assertion needs a function returning void. A failure is
  // recorded and the drawing goes on.
  EXPECT_EQ(
      obj->SetCallBackInterfaces(nullptr, design.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
      S_OK);
  std::vector<double> x, y;
  for (const QPointF& p : c.points) x.push_back(p.x()), y.push_back(p.y());
  obj->SetVectorPolygon(x.data(), y.data(), static_cast<unsigned int>(x.size()));
  obj->SetVectorStrokeWidth(c.width);
  obj->SetVectorLineCap(c.cap, c.cap);
  // The peer has one cap for line ends and dashes alike, so the dash cap follows the line cap
  // where it is round; flat and square both give flat. The dashed cases all use the flat cap.
  obj->SetVectorDashCap(c.cap == VectorLineCap_Round ? VectorDashCap_Round : VectorDashCap_Flat);
  obj->SetVectorJoiningMode(c.join);
  obj->SetVectorMiterLimit(c.miterLimit);
  // Unlike the peer's, these lengths go in unscaled, in pen widths.
  if (!c.dashes.empty()) obj->SetDashPattern(0, c.dashes.data(), static_cast<int>(c.dashes.size()));
  obj->SetAlgorithm(EditAlgorithm_DrawFlat);
  unsigned short model = 0x8000;
  unsigned int type = PixmapType_TrCExpanded, colour = 0xffffffff;
  obj->SetStrokeColor(1, &model, &type, &colour);
  // Starts at zero, and the stroke colour is not zero, so any nonzero pixel afterwards counts as
  // covered.
  std::vector<std::uint32_t> tile(kSide * kSide, 0);
  void* buffers[] = {tile.data()};
  _VectorRenderData data{};
  EXPECT_EQ(obj->Render(buffers, 1, nullptr, 0, 0, kSide, kSide, kSide, kSide, 0, 0, kSide, kSide, 0, 0, 1000, 1000, 0,
                        DropKind_None, 1.0, 1.0, 0, &data),
            S_OK);
  obj->Destroy();
  obj->FinalDestroy();
  std::vector<char> mask(kSide * kSide);
  for (int i = 0; i < kSide * kSide; ++i) mask[i] = tile[i] != 0;
  return mask;
}

// True when one of the eight neighbours differs from the pixel itself. Places beyond the grid
// count as uncovered, so a covered pixel on the border is outline too. Both sides of an edge
// qualify: with x = 10 covered and x = 11 not, both are outline pixels.
bool outlinePixel(const std::vector<char>& m, int x, int r) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int xx = x + dx, rr = r + dy;
      const char v = xx < 0 || rr < 0 || xx >= kSide || rr >= kSide ? 0 : m[rr * kSide + xx];
      if (v != m[r * kSide + x]) return true;
    }
  return false;
}

TEST(VectorPenPeer, StrokesMatchImageMagickUpToTheOutline) {
  if (QStandardPaths::findExecutable("convert").isEmpty()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  QTemporaryDir dir;
  // The triangle's corners are all close to 60 degrees, a miter ratio of about 2. That is far
  // below the limit of 10, so the miter case does not hinge on where the limit cuts in.
  const std::vector<PenCase> cases{
      {"flat line", {{10.3, 20.2}, {80.6, 60.7}}, 6, VectorLineCap_Flat, VectorJoiningMode_Miter, 10, {}},
      {"square line", {{10.3, 20.2}, {80.6, 60.7}}, 7, VectorLineCap_Square, VectorJoiningMode_Miter, 10, {}},
      {"round line", {{15.3, 70.2}, {75.6, 25.7}}, 9, VectorLineCap_Round, VectorJoiningMode_Miter, 10, {}},
      {"thin line", {{5.3, 5.2}, {90.6, 40.7}}, 2, VectorLineCap_Flat, VectorJoiningMode_Miter, 10, {}},
      {"miter polygon",
       {{10.3, 80.2}, {48.4, 15.3}, {85.6, 80.7}},
       8,
       VectorLineCap_Flat,
       VectorJoiningMode_Miter,
       10,
       {}},
      {"bevel polygon",
       {{10.3, 80.2}, {48.4, 15.3}, {85.6, 80.7}},
       8,
       VectorLineCap_Flat,
       VectorJoiningMode_Bevel,
       10,
       {}},
      {"round polygon",
       {{10.3, 80.2}, {48.4, 15.3}, {85.6, 80.7}},
       8,
       VectorLineCap_Round,
       VectorJoiningMode_Round,
       10,
       {}},
      {"dashed line", {{8.3, 48.2}, {88.6, 48.7}}, 5, VectorLineCap_Flat, VectorJoiningMode_Miter, 10, {3, 2}},
      {"dashed polygon",
       {{10.3, 80.2}, {48.4, 15.3}, {85.6, 80.7}},
       4,
       VectorLineCap_Flat,
       VectorJoiningMode_Bevel,
       10,
       {4, 2, 1, 2}},
  };
  for (const PenCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<char> theirs = peer(c, dir.path());
    // Has to stop the test, since the loops below index the peer's mask, which is empty after a
    // failure.
    ASSERT_FALSE(theirs.empty()) << "convert failed";
    const std::vector<char> mine = ours(c);
    int outline = 0, differing = 0, inner = 0, covered = 0;
    for (int r = 0; r < kSide; ++r)
      for (int x = 0; x < kSide; ++x) {
        const bool edge = outlinePixel(theirs, x, r);
        outline += edge;
        covered += mine[r * kSide + x];
        // Outline and coverage are counted before this skip, so they take in matching pixels as
        // well.
        if (mine[r * kSide + x] == theirs[r * kSide + x]) continue;
        ++differing;
        if (!edge) ++inner;
      }
    // Hardly a pixel of the 2-pixel line is away from its outline, so an empty drawing could get
    // past the two checks below; this one catches it.
    EXPECT_GT(covered, 0);
    EXPECT_EQ(inner, 0) << "pixels off the outline differ";
    // The outline is two pixels thick, one on each side of the edge, hence the half: a straight
    // edge over 50 rows gives 100 outline pixels and allows 50 to differ.
    EXPECT_LE(differing, outline / 2) << "more than one differing pixel per outline pixel";
  }
}

// The miter limit counts as the painter counts it: the miter's length over the pen's width
// (the tip of a 60-degree corner lies one pen width beyond the corner: a ratio of 2).
// ImageMagick counts otherwise, so this is pinned here without the peer.
TEST(VectorPenPeer, TheMiterLimitIsTheMiterOverTheWidth) {
  // The two limits lie just either side of the corner's ratio of 2, so the first must keep the tip
  // and the second must cut it to a bevel.
  for (const auto& [limit, tip] : {std::pair{2.1, true}, std::pair{1.9, false}}) {
    SCOPED_TRACE(limit);
    // The top corner is at (48.2, 28.2), which puts the tip in column 48. With a pen of 8 the tip
    // is 28.2 - 8 = 20.2, and the bevel is half the pen times sin 30 higher than the corner: 28.2
    // - 2 = 26.2.
    const PenCase c{
        "corner", {{15.3, 85.2}, {48.2, 28.2}, {81.1, 85.2}}, 8, VectorLineCap_Flat, VectorJoiningMode_Miter, limit,
        {}};
    const std::vector<char> mine = ours(c);
    // Row 21 lies between the bevel (26.2) and the tip (20.2) above the top corner.
    EXPECT_EQ(mine[21 * kSide + 48] != 0, tip);
    // The centre of row 27, at 27.5, is below the bevel, so it is filled under both limits. This
    // shows that a missing tip comes from the limit and not from a stroke that was never drawn.
    EXPECT_TRUE(mine[27 * kSide + 48]);
  }
}

}  // namespace
}  // namespace veyra::vector::pen_peer_test
