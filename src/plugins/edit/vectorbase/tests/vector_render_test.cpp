// A vector object drawn into a tile's blend buffers, against a model of its own: a pixel is
// covered when its centre lies inside the stroke's or the fill's polygon (every coordinate is
// a quarter pixel off the grid, so no centre lies on an edge). The blend of a covered pixel
// is the shared kernels' own, run here on the model's coverage.
#include <gtest/gtest.h>

#include <QImage>
#include <QPolygonF>
#include <cmath>

#include "framework/interfaces/renderer.h"
#include "funclib/pixel_maths/pixel_blend.h"
#include "platform/memory.h"
#include "plugins/edit/vectorbase/vector_object.h"
#include "testsupport/observer_service_env.h"
#include "testsupport/vector_render_design.h"

namespace veyra::vector::render_test {
namespace {

constexpr VectorClassInfo kClass{
    "VectorTest", GUID::parse("{D16009D5-652A-4D3F-8BC4-45CAD90CD680}"), 4999, 1310, 10, 100, 202, 102, 101, 103, true};
constexpr double kRes = 4.0;  // the design's pixels per millimetre
constexpr int kSide = 64;     // the block, and the tile

// Buffer 0 is L08 (model 1), buffer 1 TRC (model 2), both of package 0.
struct Tile {
  std::vector<L08> grey = std::vector<L08>(kSide * kSide, 0x10);
  std::vector<TRC> colour = std::vector<TRC>(kSide * kSide, 0xff101010);
  void* buffers[2] = {grey.data(), colour.data()};
  unsigned short models[2] = {1, 2};
  unsigned short packages[2] = {0, 0};
  unsigned char fullStrength[2] = {0, 0};
  _VectorRenderData data{0, 0, {}, models, packages, fullStrength};
};

// The model's coverage: a pixel whose centre lies inside the polygons, and outside the holes.
using Coverage = std::vector<unsigned char>;

bool inside(const QPolygonF& p, QPointF c) {
  bool in = false;
  for (int i = 0, j = static_cast<int>(p.size()) - 1; i < p.size(); j = i++)
    if ((p[i].y() > c.y()) != (p[j].y() > c.y()) &&
        c.x() < (p[j].x() - p[i].x()) * (c.y() - p[i].y()) / (p[j].y() - p[i].y()) + p[i].x())
      in = !in;
  return in;
}

Coverage cover(const std::vector<QPolygonF>& areas, const std::vector<QPolygonF>& holes = {}) {
  Coverage c(kSide * kSide, 0);
  for (int r = 0; r < kSide; ++r)
    for (int x = 0; x < kSide; ++x) {
      const QPointF centre(x + 0.5, r + 0.5);
      const auto any = [&](const std::vector<QPolygonF>& ps) {
        return std::ranges::any_of(ps, [&](const QPolygonF& p) { return inside(p, centre); });
      };
      c[r * kSide + x] = any(areas) && !any(holes) ? 255 : 0;
    }
  return c;
}

// The stroke of a line with flat caps: the rectangle of half width r around it (pixels).
QPolygonF strokeRect(QPointF a, QPointF b, double r) {
  const QPointF d = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y());
  const QPointF n(-d.y() * r, d.x() * r);
  return QPolygonF{{a + n, b + n, b - n, a - n}};
}

QPolygonF box(double x0, double y0, double x1, double y1) {
  return QPolygonF{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
}

QImage trcImage(const Coverage& c) {
  QImage img(kSide, kSide, QImage::Format_RGB32);
  for (int i = 0; i < kSide * kSide; ++i) reinterpret_cast<QRgb*>(img.bits())[i] = c[i] ? 0xff0000ff : 0xff000000;
  return img;
}

std::vector<L08> expectGrey(const Coverage& c, unsigned char value, unsigned char opacity, bool flat) {
  std::vector<L08> out(kSide * kSide, 0x10);
  const QImage img = trcImage(c);
  pixel_maths::AlphaBlendDensityWithAlphaBlueOfTrcToL08(reinterpret_cast<const TRC*>(img.constBits()), kSide, kSide, 0,
                                                        0, value, out.data(), opacity, kSide, kSide, 0, 0, kSide, kSide,
                                                        flat);
  return out;
}

std::vector<TRC> expectColour(const Coverage& c, TRC value, unsigned char opacity, bool flat) {
  std::vector<TRC> out(kSide * kSide, 0xff101010);
  const QImage img = trcImage(c);
  pixel_maths::AlphaBlendColorWithAlphaBlueOfTrcToTrc(reinterpret_cast<const TRC*>(img.constBits()), kSide, kSide, 0, 0,
                                                      value, out.data(), opacity, kSide, kSide, 0, 0, kSide, kSide,
                                                      flat);
  return out;
}

template <class T>
int differing(const std::vector<T>& a, const std::vector<T>& b) {
  int n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

class VectorRender : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(obj->SetCallBackInterfaces(nullptr, design.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr),
              S_OK);
    obj->SetAlgorithm(EditAlgorithm_DrawNormal);
  }
  void TearDown() override {
    obj->Destroy();
    obj->FinalDestroy();
  }
  // Points in millimetres.
  void outline(std::vector<QPointF> mm) {
    std::vector<double> x, y;
    for (const QPointF& p : mm) x.push_back(p.x()), y.push_back(p.y());
    ASSERT_EQ(obj->SetVectorPolygon(x.data(), y.data(), static_cast<unsigned int>(x.size())), S_OK);
  }
  void stroke(std::vector<unsigned short> models, std::vector<unsigned int> types, std::vector<unsigned int> values) {
    obj->SetStrokeColor(static_cast<unsigned short>(models.size()), models.data(), types.data(), values.data());
  }
  void fill(std::vector<unsigned short> models, std::vector<unsigned int> types, std::vector<unsigned int> values) {
    obj->SetFillColor(static_cast<unsigned short>(models.size()), models.data(), types.data(), values.data());
  }
  // The block at view (0, 0) of a repeat of fileSide pixels, at the zoom.
  HRESULT render(Tile& t, int nrOfBuffers = 2, int fileSide = 400, double zoom = 1.0, int posx = 0) {
    return obj->Render(t.buffers, nrOfBuffers, nullptr, posx, 0, kSide, kSide, kSide, kSide, 0, 0, kSide, kSide, posx,
                       0, fileSide, fileSide, 0, DropKind_None, zoom, zoom, 0, &t.data);
  }

  ComPtr<test::VectorRenderDesign> design = makeComObject<test::VectorRenderDesign>();
  CVectorObject* obj = new CVectorObject(kClass);
};

// A line from (8.25, 12.25) to (50.25, 33.25) pixels, 4 pixels wide.
const QPointF kA(8.25, 12.25), kB(50.25, 33.25);

TEST_F(VectorRender, ALineStrokesItsRectangleWithTheOpacityAndAlgorithm) {
  outline({kA / kRes, kB / kRes});
  obj->SetVectorStrokeWidth(1.0);
  const Coverage expected = cover({strokeRect(kA, kB, 2.0)});
  struct Case {
    _EEditAlgorithm algorithm;
    unsigned int opacity;
    unsigned char byte;
  };
  // 50 × 2.55 + 0.5 falls just short of 128 in doubles.
  for (const Case c : {Case{EditAlgorithm_DrawNormal, 50, 127}, Case{EditAlgorithm_DrawNormal, 100, 255},
                       Case{EditAlgorithm_DrawNormal, 0, 0}, Case{EditAlgorithm_DrawFlat, 30, 77}}) {
    SCOPED_TRACE(testing::Message() << c.algorithm << " " << c.opacity);
    obj->SetAlgorithm(c.algorithm);
    obj->SetOpacity(c.opacity);
    stroke({1, 2}, {PixmapType_L08Expanded, PixmapType_TrCExpanded}, {0xC0, 0xff2050e0});
    Tile t;
    ASSERT_EQ(render(t), S_OK);
    const bool flat = c.algorithm == EditAlgorithm_DrawFlat;
    EXPECT_EQ(differing(t.grey, expectGrey(expected, 0xC0, c.byte, flat)), 0);
    EXPECT_EQ(differing(t.colour, expectColour(expected, 0xff2050e0, c.byte, flat)), 0);
  }
}

TEST_F(VectorRender, TheFillIsCutByTheStroke) {
  // A box 8.25 .. 40.25 by 12.25 .. 44.25 pixels with a 4-pixel pen: the fill lies inside the
  // inner edge of the stroke, the stroke between its inner and outer edges.
  outline({QPointF(8.25, 12.25) / kRes, QPointF(40.25, 12.25) / kRes, QPointF(40.25, 44.25) / kRes,
           QPointF(8.25, 44.25) / kRes});
  obj->SetVectorStrokeWidth(1.0);
  fill({1}, {PixmapType_L08Expanded}, {0xff});
  stroke({2}, {PixmapType_TrCExpanded}, {0xffff0000});
  Tile t;
  ASSERT_EQ(render(t), S_OK);
  const QPolygonF inner = box(10.25, 14.25, 38.25, 42.25), outer = box(6.25, 10.25, 42.25, 46.25);
  EXPECT_EQ(differing(t.grey, expectGrey(cover({inner}), 0xff, 255, false)), 0);
  EXPECT_EQ(differing(t.colour, expectColour(cover({outer}, {inner}), 0xffff0000, 255, false)), 0);
}

// Fill and stroke into one colour buffer at part opacity, blended in turn over what the fill
// left; and copies of the box whose dirty parts meet (a repeat of 40 pixels), drawn pass by
// pass: each copy's fill is cut by its own stroke, the strokes cover all.
TEST_F(VectorRender, FillAndStrokeIntoOneBufferAndCopiesThatComeClose) {
  outline({QPointF(8.25, 12.25) / kRes, QPointF(40.25, 12.25) / kRes, QPointF(40.25, 44.25) / kRes,
           QPointF(8.25, 44.25) / kRes});
  obj->SetVectorStrokeWidth(1.0);
  obj->SetOpacity(60);
  fill({2}, {PixmapType_TrCExpanded}, {0xff20c040});
  stroke({2}, {PixmapType_TrCExpanded}, {0xffff0000});
  const QPolygonF inner = box(10.25, 14.25, 38.25, 42.25), outer = box(6.25, 10.25, 42.25, 46.25);
  const auto colourAfter = [](std::vector<TRC> out, const Coverage& c, TRC value) {
    const QImage img = trcImage(c);
    pixel_maths::AlphaBlendColorWithAlphaBlueOfTrcToTrc(reinterpret_cast<const TRC*>(img.constBits()), kSide, kSide, 0,
                                                        0, value, out.data(), 153, kSide, kSide, 0, 0, kSide, kSide,
                                                        false);
    return out;
  };
  Tile t;
  ASSERT_EQ(render(t), S_OK);
  EXPECT_EQ(differing(t.colour, colourAfter(colourAfter(Tile().colour, cover({inner}), 0xff20c040),
                                            cover({outer}, {inner}), 0xffff0000)),
            0);

  obj->SetOpacity(100);
  fill({1}, {PixmapType_L08Expanded}, {0xff});
  Tile u;
  u.data.boMultiply = 1;
  ASSERT_EQ(render(u, 2, 40), S_OK);
  std::vector<QPolygonF> inners, outers;
  for (int i = -1; i <= 1; ++i)
    for (int j = -1; j <= 1; ++j) {
      const QPointF shift(i * 40, j * 40);
      inners.push_back(inner.translated(shift));
      outers.push_back(outer.translated(shift));
    }
  EXPECT_EQ(differing(u.grey, expectGrey(cover(inners), 0xff, 255, false)), 0);
  EXPECT_EQ(differing(u.colour, expectColour(cover(outers, inners), 0xffff0000, 255, false)), 0);
}

TEST_F(VectorRender, BufferIndexEntriesFullStrengthAndBuffersOfNoModel) {
  outline({kA / kRes, kB / kRes});
  const Coverage expected = cover({strokeRect(kA, kB, 2.0)});
  obj->SetOpacity(40);
  // Bit 15 names buffer 1, which belongs to no model; 0x8005 names a buffer past the end.
  stroke({0x8001, 0x8005, 1}, {PixmapType_TrCExpanded, PixmapType_TrCExpanded, PixmapType_L08Expanded},
         {0xff00ff00, 0xff0000ff, 0x30});
  Tile t;
  t.models[1] = 0xFFFF;
  t.fullStrength[0] = 1;
  ASSERT_EQ(render(t), S_OK);
  EXPECT_EQ(differing(t.colour, expectColour(expected, 0xff00ff00, 102, false)), 0);
  EXPECT_EQ(differing(t.grey, expectGrey(expected, 255, 255, false)), 0);
  // Without the bit, a buffer of no model is never painted.
  Tile u;
  u.models[1] = 0xFFFE;
  stroke({0xFFFE}, {PixmapType_TrCExpanded}, {0xff00ff00});
  ASSERT_EQ(render(u), S_OK);
  EXPECT_EQ(differing(u.colour, Tile().colour), 0);
}

TEST_F(VectorRender, NothingIsDrawnWithoutDisplayOrModelsAndL12OrNoAlgorithmFail) {
  outline({kA / kRes, kB / kRes});
  Tile t;
  ASSERT_EQ(render(t), S_OK);
  stroke({1}, {PixmapType_L08Expanded}, {0xff});
  obj->SetDisplayObject(0);
  ASSERT_EQ(render(t), S_OK);
  EXPECT_EQ(differing(t.grey, Tile().grey), 0);
  obj->SetDisplayObject(1);
  for (const auto& [algorithm, type] : {std::pair{EditAlgorithm_DrawNormal, PixmapType_L12Expanded},
                                        std::pair{EditAlgorithm_DrawNone, PixmapType_L08Expanded}}) {
    obj->SetAlgorithm(algorithm);
    stroke({1}, {static_cast<unsigned int>(type)}, {0xff});
    EXPECT_EQ(render(t), E_FAIL);
    int error = 0;
    obj->GetError(&error);
    EXPECT_EQ(error, 8);
  }
}

TEST_F(VectorRender, RubberTakesTheDensityToZero) {
  outline({kA / kRes, kB / kRes});
  obj->SetAlgorithm(EditAlgorithm_Rubber);
  obj->SetOpacity(100);
  stroke({1}, {PixmapType_L08Expanded}, {0xff});
  Tile t;
  ASSERT_EQ(render(t), S_OK);
  EXPECT_EQ(differing(t.grey, expectGrey(cover({strokeRect(kA, kB, 2.0)}), 0, 255, false)), 0);
}

TEST_F(VectorRender, AClippingRegionServesOneRender) {
  outline({kA / kRes, kB / kRes});
  stroke({1}, {PixmapType_L08Expanded}, {0xff});
  // The left half of the block, in design pixels.
  QPainterPath half;
  half.addRect(0, 0, 32, 64);
  ASSERT_EQ(obj->SetClippingRegion(&half), S_OK);
  Tile t;
  ASSERT_EQ(render(t), S_OK);
  const Coverage full = cover({strokeRect(kA, kB, 2.0)});
  Coverage left = full;
  for (int i = 0; i < kSide * kSide; ++i)
    if (i % kSide >= 32) left[i] = 0;
  EXPECT_EQ(differing(t.grey, expectGrey(left, 0xff, 255, false)), 0);
  Tile u;
  ASSERT_EQ(render(u), S_OK);
  EXPECT_EQ(differing(u.grey, expectGrey(full, 0xff, 255, false)), 0);
}

// Copies across the repeat edge: a repeat of 40 pixels (10 mm), the line crossing its corner.
struct RepeatCase {
  _EDropKind kind;
  double dropMM;
  double zoom;
};

class VectorRenderRepeat : public VectorRender, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(VectorRenderRepeat, CopiesMeetAcrossTheRepeatEdge) {
  const RepeatCase c = GetParam();
  design->raw->dropMM = c.dropMM;
  design->raw->kind = c.kind;
  ASSERT_EQ(
      obj->SetCallBackInterfaces(nullptr, design.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
      S_OK);
  const QPointF a(30.125, 28.375), b(46.125, 36.375);  // design pixels, off the grid at every zoom
  outline({a / kRes, b / kRes});
  stroke({1}, {PixmapType_L08Expanded}, {0xff});
  Tile t;
  t.data.boMultiply = 1;
  const int repeat = 40;
  ASSERT_EQ(render(t, 2, repeat, c.zoom), S_OK);
  std::vector<QPolygonF> copies;
  const double drop = c.dropMM * kRes;
  for (int i = -3; i <= 3; ++i)
    for (int j = -3; j <= 3; ++j) {
      const QPointF shift = c.kind == DropKind_Side   ? QPointF(i * repeat, j * repeat + i * drop)
                            : c.kind == DropKind_Head ? QPointF(i * repeat + j * drop, j * repeat)
                                                      : QPointF(i * repeat, j * repeat);
      copies.push_back(strokeRect((a + shift) * c.zoom, (b + shift) * c.zoom, 2.0 * c.zoom));
    }
  EXPECT_EQ(differing(t.grey, expectGrey(cover(copies), 0xff, 255, false)), 0);
}

// A bound object (a tool's) follows the design's change of drop or repeat at once: its copies
// move as the picture's do, from each drop kind to another, without binding it again.
TEST_F(VectorRender, ABoundObjectsCopiesFollowTheDesignsDropChange) {
  struct Change {
    const char* name;
    RepeatCase before, after;
    _EObserverEvent event;
  };
  const Change changes[] = {
      {"none to side", {DropKind_None, 0, 1.0}, {DropKind_Side, 2.5, 1.0}, ObserverEvent_DropChanged},
      {"side 2.5 to side 5", {DropKind_Side, 2.5, 1.0}, {DropKind_Side, 5, 1.0}, ObserverEvent_DropChanged},
      {"side to head", {DropKind_Side, 2.5, 1.0}, {DropKind_Head, 3.75, 1.0}, ObserverEvent_DropChanged},
      {"head to none", {DropKind_Head, 2.5, 1.0}, {DropKind_None, 0, 1.0}, ObserverEvent_DropChanged},
      {"raw data replaced (an undo)", {DropKind_Side, 5, 1.0}, {DropKind_Side, 2.5, 1.0}, ObserverEvent_RawDataChanged},
  };
  const QPointF a(30.125, 28.375), b(46.125, 36.375);
  const int repeat = 40;
  const auto expected = [&](const RepeatCase& c) {
    std::vector<QPolygonF> copies;
    const double drop = c.dropMM * kRes;
    for (int i = -3; i <= 3; ++i)
      for (int j = -3; j <= 3; ++j) {
        const QPointF shift = c.kind == DropKind_Side   ? QPointF(i * repeat, j * repeat + i * drop)
                              : c.kind == DropKind_Head ? QPointF(i * repeat + j * drop, j * repeat)
                                                        : QPointF(i * repeat, j * repeat);
        copies.push_back(strokeRect(a + shift, b + shift, 2.0));
      }
    return expectGrey(cover(copies), 0xff, 255, false);
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    design->raw->dropMM = c.before.dropMM;
    design->raw->kind = c.before.kind;
    ASSERT_EQ(obj->SetCallBackInterfaces(nullptr, design.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr),
              S_OK);
    outline({a / kRes, b / kRes});
    stroke({1}, {PixmapType_L08Expanded}, {0xff});
    Tile before;
    before.data.boMultiply = 1;
    ASSERT_EQ(render(before, 2, repeat), S_OK);
    ASSERT_EQ(differing(before.grey, expected(c.before)), 0);
    design->raw->dropMM = c.after.dropMM;
    design->raw->kind = c.after.kind;
    ASSERT_EQ(obj->InformedAction(0, c.event, nullptr, 0), S_OK);
    Tile after;
    after.data.boMultiply = 1;
    ASSERT_EQ(render(after, 2, repeat), S_OK);
    EXPECT_EQ(differing(after.grey, expected(c.after)), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Drops, VectorRenderRepeat,
                         ::testing::Values(RepeatCase{DropKind_None, 0, 1.0}, RepeatCase{DropKind_Side, 2.5, 1.0},
                                           RepeatCase{DropKind_Head, 2.5, 1.0}, RepeatCase{DropKind_None, 0, 2.0},
                                           RepeatCase{DropKind_Side, 2.5, 0.5}));

}  // namespace
}  // namespace veyra::vector::render_test
