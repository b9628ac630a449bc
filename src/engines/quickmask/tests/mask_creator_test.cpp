// The mask creator on a real design's mask: every operation, hard and feathered, against an
// oracle made of the polygon's inside, the tracer's dabs of the 11 x 11 cosine brush and the
// paint modes' formulas; the alpha render's symmetric edge, its buffer and model paths; the
// events and the missing destination.
#include <algorithm>
#include <cstring>

#include "engines/quickmask/tests/mask_design.h"
#include "framework/interfaces/area.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/cursor_creator.h"
#include "framework/interfaces/line_tracer.h"
#include "framework/interfaces/mask_creator.h"
#include "framework/interfaces/mask_info.h"
#include "framework/interfaces/observer.h"
#include "framework/observer_events.h"
#include "platform/com_object.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/fake_mem_mgr.h"

namespace veyra::quickmasktest {
namespace mask_creator_test {
namespace {

using veyra::test::errorText;

// Line tracer callback that collects the dab centres in xy, in the order they are reported. The
// oracle reads the list once Do has returned.
class Positions : public ComObject<Positions, ILineTracerCB> {
 public:
  // The arguments after x and y are dropped, because the oracle stamps the same brush at each
  // position.
  void NewPosition(int x, int y, unsigned short, unsigned short, char, int) override { xy.emplace_back(x, y); }
  char IsProgressUpdateUsed() override { return 0; }
  void UpdateProgress(int) override {}
  void NewPositionForFading(int, int, unsigned short, unsigned short, char, int) override {}
  Points xy;
};

// Observer that records the two mask content events with their payload and answers S_OK to any
// other, so a test can compare the whole sequence with one vector.
class Events : public ComObject<Events, IObserverSink> {
 public:
  HRESULT InformedAction(unsigned long, _EObserverEvent reason, unsigned char* data, int size) override {
    if (reason == ObserverEvent_MaskContentChanged || reason == ObserverEvent_MaskContentEmpty) {
      // The payload is two 16-bit numbers, package then model. If it is missing or not 4 bytes
      // long, both stay 0xEEEE (61166), and the comparison with package 0 fails instead of passing
      // by chance.
      std::uint16_t v[2] = {0xEEEE, 0xEEEE};
      if (data && size == 4) std::memcpy(v, data, 4);
      seen.push_back({reason, v[0], v[1]});
    }
    return S_OK;
  }
  HRESULT GetObserverID(unsigned long* id) override {
    *id = reinterpret_cast<unsigned long>(this);
    return S_OK;
  }
  struct Seen {
    int reason, package, model;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
};

// The pair takes the polygon's own resolution before its position is set, so x and y count in the
// pixels the polygon's points were given in.
bool inside(ICoordPolygon* polygon, int x, int y) {
  auto pair = createInstance<ICoordPair>(CLSID_CoordPair);
  double rx = 0, ry = 0;
  polygon->GetResX(&rx);
  polygon->GetResY(&ry);
  pair->SetRes(rx, ry);
  pair->SetFP(x, y);
  char in = 0;
  polygon->IsPointInside(pair.Get(), &in);
  return in != 0;
}

// Moves d towards s by w/255: w 0 keeps d, w 255 gives s. The division truncates towards zero, so
// a rise and a fall both stop short: mix(100, 255, 128) is 100 + 77 = 177 and mix(100, 0, 128) is
// 100 - 50 = 50. The tests compare exact bytes, so this rounding is part of the expected result.
int mix(int d, int s, int w) { return d + (s - d) * w / 255; }

// Fixture with a creator whose destination is already the design's first mask model, in package 0.
class MaskCreatorOnDesign : public MaskDesign {
 protected:
  // Virtual so that a derived fixture can choose another design; it is called from SetUp, when the
  // derived object is complete.
  virtual veyra::test::DesignSpec spec() const { return {.width = 96, .height = 64}; }
  void SetUp() override {
    makeDesign(spec());
    // A failed ASSERT inside makeDesign returns from that method only, so SetUp has to stop by
    // itself before it uses the design.
    if (HasFatalFailure()) return;
    creator = make();
    ASSERT_EQ(creator->SetDstModel(design.Get(), 0, static_cast<unsigned short>(maskModel)), S_OK)
        << errorText(creator.Get()).toStdString();
  }
  void TearDown() override {
    // The creator ends before the base destroys the design it points at.
    end(creator);
    MaskDesign::TearDown();
  }
  static ComPtr<IMaskCreator> make() { return createInstance<IMaskCreator>(CLSID_MaskCreator); }
  // Destroy, then the self-references back: the object ends with the last holder.
  static void end(ComPtr<IMaskCreator>& c) {
    // SetUp may have stopped before the creator was made.
    if (!c) return;
    EXPECT_EQ(c->Destroy(), S_OK);
    ComPtr<IFinalDestroy> f;
    // The IFinalDestroy pointer is fetched while c is still held, since the last step needs it
    // after c has been reset.
    ASSERT_EQ(c->GetFinalDestroy(f.ReleaseAndGetAddressOf()), S_OK);
    c.Reset();
    EXPECT_EQ(f->FinalDestroy(), S_OK);
  }

  // The soft outline, the inside at 255, and the result of painting it with the operation.
  Tile oracle(Tile t, const Points& points, int s, _ESubMaskOperations op) {
    const ComPtr<ICoordPolygon> polygon = polygonOf(points, resX);
    const bool minus = op == SubMaskOperation_Minus, xr = op == SubMaskOperation_XOr;
    // Without softness the inside test alone decides. Replace writes both sides, Plus and Clear
    // raise the inside to 255, Minus zeroes the inside, and XOr keeps the inside and zeroes the
    // outside.
    if (s == 0) {
      for (unsigned x = 0; x < W; ++x)
        for (unsigned y = 0; y < H; ++y) {
          unsigned char& d = at(t, x, y);
          const bool in = inside(polygon.Get(), int(x), int(y));
          if (op == SubMaskOperation_Replace) d = in ? 255 : 0;
          if ((op == SubMaskOperation_Plus || op == SubMaskOperation_Clear) && in) d = 255;
          if (minus && in) d = 0;
          if (xr && !in) d = 0;
        }
      return t;
    }
    int x0 = points[0].first, y0 = points[0].second, xm = x0, ym = y0;
    for (const auto& [x, y] : points)
      x0 = std::min(x0, x), y0 = std::min(y0, y), xm = std::max(xm, x), ym = std::max(ym, y);
    // The work plane is the points' box with s + 1 pixels added on each side, room for a dab
    // centred on the outline plus one spare pixel. For kStar and s = 5 the box is 16 .. 80 by 8 ..
    // 52, so the plane starts at (10, 2) and has 64 + 13 = 77 columns and 44 + 13 = 57 rows.
    const int x1 = x0 - s - 1, y1 = y0 - s - 1, cols = xm - x0 + 2 * s + 3, rows = ym - y0 + 2 * s + 3;
    Points shifted;
    for (const auto& [x, y] : points) shifted.emplace_back(x - x1, y - y1);
    const ComPtr<ICoordPolygon> work = polygonOf(shifted, resX);
    const ComPtr<Positions> dabs = makeComObject<Positions>();
    EXPECT_EQ(createInstance<ILineTracer>(CLSID_LineTracer)
                  ->Do(work.Get(), PolygonType_Closed, 0, nullptr, 0, nullptr, nullptr, 0, dabs.Get()),
              S_OK);
    // An odd size gives the brush a middle pixel: s = 5 makes it 11 wide, reaching 5 pixels to
    // each side of the dab's centre.
    const int n = 2 * s + 1;
    ComPtr<IArea> brush;
    EXPECT_EQ(
        createInstance<ICursorCreator>(CLSID_CursorCreator)
            ->CreateCursorArea(n, n, 1, 255, 0, SoftType_Cosinus, BodyType_Ellipse, 1, brush.ReleaseAndGetAddressOf()),
        S_OK);
    void* raw = nullptr;
    brush->GetRawBufferPointer(&raw);
    const auto* b = static_cast<const unsigned char*>(raw);
    std::vector<unsigned char> plane(std::size_t(cols) * rows, 0);
    for (const auto& [px, py] : dabs->xy)
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
          // Brush pixel (s, s) falls on the dab's centre. Brush and plane are both stored column
          // after column, so the column index is the one multiplied.
          const int c = px - s + i, r = py - s + j;
          if (c < 0 || r < 0 || c >= cols || r >= rows) continue;
          unsigned char& m = plane[std::size_t(c) * rows + r];
          // Overlapping dabs keep the stronger value instead of adding up, so the order of the
          // positions does not matter.
          m = std::max(m, b[i * n + j]);
        }
    // The loops above read b straight from the raw buffer, so it is released after the last dab.
    brush->ReleaseRawBuffer();
    // The dabs also reach inwards. Setting the inside to 255 after them overwrites that part,
    // which leaves the soft ramp on the outer side.
    for (int c = 0; c < cols; ++c)
      for (int r = 0; r < rows; ++r)
        if (inside(work.Get(), c, r)) plane[std::size_t(c) * rows + r] = 255;
    // Replace starts from zero, and mix(0, 255, m) is m, so the result is the plane itself with 0
    // around it.
    if (op == SubMaskOperation_Replace) std::fill(t.begin(), t.end(), 0);
    for (unsigned x = 0; x < W; ++x)
      for (unsigned y = 0; y < H; ++y) {
        const int c = int(x) - x1, r = int(y) - y1;
        unsigned char& d = at(t, x, y);
        // Beyond the plane the weight is 0. That leaves the pixel as it is, except under XOr,
        // which keeps what the shape covers and so clears here.
        if (c < 0 || r < 0 || c >= cols || r >= rows) {
          if (xr) d = 0;
          continue;
        }
        const int m = plane[std::size_t(c) * rows + r];
        // Minus fades to 0 by m, XOr fades to 0 by what m leaves over, the others rise to 255 by
        // m. A pixel of 100 under m = 128 becomes 50, 51 and 177; under Replace, where it was
        // zeroed first, 128.
        d = static_cast<unsigned char>(minus ? mix(d, 0, m) : xr ? mix(d, 0, 255 - m) : mix(d, 255, m));
      }
    return t;
  }

  ComPtr<IMaskCreator> creator;
};

// A concave star. With the plane's margin for softness 5 it covers columns 10 .. 86 and rows 2 ..
// 58, which stays within 96 x 64, so the oracle need not handle a shape that crosses the repeat's
// edge.
const Points kStar = {{48, 8},  {55, 24}, {80, 25}, {60, 35}, {68, 52},
                      {48, 42}, {28, 52}, {36, 35}, {16, 25}, {41, 24}};

TEST_F(MaskCreatorOnDesign, EveryOperationHardAndFeatheredEqualsTheOracle) {
  const Tile start = ramp();
  for (const int soft : {0, 5})
    for (const auto op : {SubMaskOperation_Replace, SubMaskOperation_Plus, SubMaskOperation_Minus, SubMaskOperation_XOr,
                          SubMaskOperation_Clear}) {
      SCOPED_TRACE(testing::Message() << "soft " << soft << " operation " << op);
      // Each case starts from the same ramp, since the operations other than Replace depend on
      // what the mask held before.
      setTile(start);
      ASSERT_EQ(creator->RenderPolygon(polygonOf(kStar, resX).Get(), soft, op, 255, PolygonMaskDirection_Both, -1, -1,
                                       nullptr, 0),
                S_OK)
          << errorText(creator.Get()).toStdString();
      const Tile got = tile(), want = oracle(start, kStar, soft, op);
      ASSERT_EQ(got.size(), want.size());
      for (std::size_t i = 0; i < got.size(); ++i)
        ASSERT_EQ(int(got[i]), int(want[i])) << "pixel " << i / H << ", " << i % H;
    }
}

// The polygon's pixels are the design's whatever resolution the polygon keeps.
TEST_F(MaskCreatorOnDesign, APolygonAtAnotherResolutionRendersByItsPixels) {
  // A render that went by lengths instead of pixels would scale the star by the factor 4 between
  // the resolutions and miss the oracle.
  setTile(ramp());
  ASSERT_EQ(creator->RenderPolygon(polygonOf(kStar, resX / 4).Get(), 5, SubMaskOperation_Replace, 255,
                                   PolygonMaskDirection_Both, -1, -1, nullptr, 0),
            S_OK)
      << errorText(creator.Get()).toStdString();
  EXPECT_EQ(tile(), oracle(ramp(), kStar, 5, SubMaskOperation_Replace));
}

TEST_F(MaskCreatorOnDesign, AnEmptyPolygonChangesNothingAndObserversHearPackageAndModel) {
  const ComPtr<Events> events = makeComObject<Events>();
  ComPtr<IObserving> observing = design.As<IObserving>();
  ASSERT_EQ(observing->AddObserver(events.Get()), S_OK);
  const Tile start = ramp();
  setTile(start);
  ASSERT_EQ(creator->RenderPolygon(polygonOf({}, resX).Get(), 5, SubMaskOperation_Replace, 255,
                                   PolygonMaskDirection_Both, -1, -1, nullptr, 0),
            S_OK);
  EXPECT_EQ(tile(), start);
  // The observer was added before setTile, so this also expects that writing through the repeater
  // sends neither event.
  EXPECT_TRUE(events->seen.empty());
  ASSERT_EQ(creator->RenderPolygon(polygonOf(kStar, resX).Get(), 3, SubMaskOperation_Plus, 255,
                                   PolygonMaskDirection_Both, -1, -1, nullptr, 0),
            S_OK);
  ASSERT_EQ(creator->ClearAll(0), S_OK);
  EXPECT_EQ(tile(), Tile(start.size(), 0));
  ASSERT_EQ(creator->ClearAll(1), S_OK);
  // The three successful calls since the empty polygon must produce exactly these two events, in
  // this order.
  const std::vector<Events::Seen> want = {{ObserverEvent_MaskContentChanged, 0, maskModel},
                                          {ObserverEvent_MaskContentEmpty, 0, maskModel}};
  EXPECT_EQ(events->seen, want);
  observing->RemoveObserver(events.Get());
}

TEST_F(MaskCreatorOnDesign, RendersWithoutADestinationAreError7) {
  ComPtr<IMaskCreator> unset = make();
  const ComPtr<ICoordPolygon> star = polygonOf(kStar, resX);
  EXPECT_EQ(
      unset->RenderPolygon(star.Get(), 0, SubMaskOperation_Plus, 255, PolygonMaskDirection_Both, -1, -1, nullptr, 0),
      E_FAIL);
  EXPECT_EQ(veyra::test::errorNumber(unset.Get()), 7);
  EXPECT_EQ(unset->ClearAll(1), E_FAIL);
  EXPECT_EQ(veyra::test::errorNumber(unset.Get()), 7);
  // TearDown ends the fixture's creator but not this one.
  end(unset);
  // This creator has a destination, so the refusal is about the operation: 9 is none of the five
  // used above, and the error number is 8 instead of 7.
  EXPECT_EQ(
      creator->RenderPolygon(star.Get(), 0, _ESubMaskOperations(9), 255, PolygonMaskDirection_Both, -1, -1, nullptr, 0),
      E_FAIL);
  EXPECT_EQ(veyra::test::errorNumber(creator.Get()), 8) << errorText(creator.Get()).toStdString();
  // The mask goes: the destination goes with it.
  ComPtr<IMaskInfoHeader> header;
  ASSERT_EQ(design->GetMaskInfoHeader(header.ReleaseAndGetAddressOf()), S_OK);
  short mask = -1;
  // RemoveMask takes a mask number, while maskModel is a position among the models, so it is
  // translated first.
  ASSERT_EQ(header->GetMaskNrFromPosition(static_cast<unsigned short>(maskModel), 0, &mask), S_OK);
  ComPtr<IColorInfo> info;
  ASSERT_EQ(design->GetColorInfo(info.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(info->RemoveMask(static_cast<unsigned short>(mask)), S_OK) << errorText(info.Get()).toStdString();
  EXPECT_EQ(
      creator->RenderPolygon(star.Get(), 5, SubMaskOperation_Plus, 255, PolygonMaskDirection_Both, -1, -1, nullptr, 0),
      E_FAIL);
  EXPECT_EQ(veyra::test::errorNumber(creator.Get()), 7);
}

// Both reaches half the internal colour at the outline: k pixels out and k in add up to it.
TEST_F(MaskCreatorOnDesign, AlphaEdgeOfBothIsSymmetricAboutTheOutline) {
  const unsigned w = 60, h = 40;
  struct Case {
    unsigned soft;
    _EPolygonMaskDirection direction;
  };
  for (const Case c : {Case{0, PolygonMaskDirection_Both}, Case{7, PolygonMaskDirection_Both},
                       Case{7, PolygonMaskDirection_Out}, Case{3, PolygonMaskDirection_In}}) {
    SCOPED_TRACE(testing::Message() << c.soft << " direction " << c.direction);
    std::vector<unsigned char> buffer(std::size_t{w} * h, 0);
    // Moved to the origin, then to (15, 10): columns 15 .. 45, rows 10 .. 30.
    ASSERT_EQ(creator->RenderPolygonForAlphaMaskIntoBuffer(
                  15, 10, polygonOf({{3, 4}, {33, 4}, {33, 24}, {3, 24}}, resX).Get(), c.soft, SoftType_Cosinus,
                  BodyType_Ellipse, c.direction, 255, 0, 0, buffer.data(), w, h),
              S_OK)
        << errorText(creator.Get()).toStdString();
    // Reads along row 20, halfway between the top edge at 10 and the bottom edge at 30. Both are
    // 10 pixels away, more than the largest softness of 7, so the values show the left and right
    // edges alone.
    const auto v = [&](int x) { return int(buffer[std::size_t(x) * h + 20]); };
    // Integer half of the softness: 7 gives a reach of 3, so the ramp of Both runs over columns 12
    // .. 18 around the left edge at 15.
    const int reach = c.direction == PolygonMaskDirection_Both ? int(c.soft) / 2 : 0;
    // With In the ramp lies inside the outline: column 14 is still 0, column 15 is not yet full,
    // and the middle at column 30 is.
    if (c.direction == PolygonMaskDirection_In) {
      EXPECT_EQ(v(14), 0);
      EXPECT_LT(v(15), 255);
      EXPECT_LE(v(16), v(17));
      EXPECT_EQ(v(30), 255);
      continue;
    }
    for (int k = 1; k <= reach; ++k) {
      EXPECT_EQ(v(15 - k) + v(15 + k), 255) << k;
      EXPECT_EQ(v(45 + k) + v(45 - k), 255) << k;
      EXPECT_GT(v(15 - k), 0) << k;
    }
    // For Both at 7 this means 0 at column 11, 255 at column 19 and 128 on the outline. For Both
    // at 0 and Out at 7 the reach is 0, so 14, 15 and 16 must read 0, 255 and 255.
    EXPECT_EQ(v(15 - reach - 1), 0);
    EXPECT_EQ(v(15 + reach + 1), 255);
    EXPECT_EQ(v(15), reach ? 128 : 255);
  }
}

// A repeat of more than a megabyte, which a budget of one does not hold.
class AlphaRenderOnALargerDesign : public MaskCreatorOnDesign {
 protected:
  // At one byte a pixel the repeat takes 1,100,000 bytes, against 1,048,576 in a megabyte.
  veyra::test::DesignSpec spec() const override { return {.width = 1100, .height = 1000, .minimal = false}; }
};

// A small memory budget sends the render to the model's columns; a large one through one
// buffer of the repeat: the same bytes, with and without the external colour.
TEST_F(AlphaRenderOnALargerDesign, GivesTheSameBytesThroughBufferAndColumns) {
  ComPtr<IMaskInfoHeader> header;
  ASSERT_EQ(design->GetMaskInfoHeader(header.ReleaseAndGetAddressOf()), S_OK);
  short mask = -1;
  ASSERT_EQ(header->GetMaskNrFromPosition(static_cast<unsigned short>(maskModel), 0, &mask), S_OK);
  ComPtr<IMemMgr> before;
  // The current memory manager is kept so that the last line can put it back after the fake one
  // has served.
  DllGetMemMgr(before.ReleaseAndGetAddressOf());
  const ComPtr<veyra::test::CFakeMemMgr> memory = makeComObject<veyra::test::CFakeMemMgr>();
  memory->grantAll = true;
  DllSetMemMgr(memory.Get());
  const Tile start = ramp();
  for (const char external : {0, 1})
    for (const auto direction : {PolygonMaskDirection_Both, PolygonMaskDirection_In}) {
      SCOPED_TRACE(testing::Message() << int(external) << " direction " << direction);
      Tile results[2];
      for (const unsigned long budget : {1ul, 64ul}) {
        memory->freeMB = budget;
        // The second budget must start from the same pixels as the first, or the two results could
        // not be compared.
        setTile(start);
        ASSERT_EQ(creator->RenderPolygonForAlphaMaskIntoModel(design.Get(), static_cast<unsigned short>(mask), 4, 3,
                                                              polygonOf(kStar, resX).Get(), 5, SoftType_Linear,
                                                              BodyType_Ellipse, direction, 240, external, 20),
                  S_OK)
            << errorText(creator.Get()).toStdString();
        results[budget > 1 ? 1 : 0] = tile();
      }
      EXPECT_EQ(results[0], results[1]);
      // Guards the comparison above, which would also hold if neither path wrote anything.
      EXPECT_NE(results[0], start);
    }
  DllSetMemMgr(before.Get());
}

}  // namespace
}  // namespace mask_creator_test
}  // namespace veyra::quickmasktest
