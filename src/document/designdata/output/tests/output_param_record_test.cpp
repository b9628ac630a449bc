// The output parameters of a screen: the kinds' defaults and rules, and the three stored
// forms of both kinds in both byte orders.
#include <gtest/gtest.h>

#include "document/designdata/error_numbers.h"
#include "document/designdata/output/output_param_record.h"
#include "framework/veyra_exception.h"
#include "testsupport/record_bytes.h"

namespace output_param_record_test {

using veyra::test::Bytes;
using namespace veyra::designdata;

namespace {

// A repeat 200 wide and 64 high. The numbers expected below follow from it: 640 / 64 gives the 10
// repeats, and a start of 500 is held at 200.
const DesignGeometry kDesign{200.0, 64.0, 0.0, 0, 10.0, 10.0};

// The callback reports the same shade count the record is built with. It captures by value because
// the record goes on using it after this function has returned.
COutputParamRecord make(OutputKind kind, unsigned short shades) {
  return COutputParamRecord(kind, 1, shades, kDesign, [shades] { return shades; });
}

// Returns 0 when the load went through, otherwise the number of the CVeyraException. Another kind
// of exception is not caught here.
int loadError(COutputParamRecord& r, const QByteArray& bytes, bool intel) {
  int error = 0;
  veyra::test::reading(bytes, intel, [&](CBinFileArchiver* a) {
    try {
      r.LoadTagObjFrom(a, 0);
    } catch (const CVeyraException& e) {
      error = e.errNumber();
    }
  });
  return error;
}

QByteArray saved(COutputParamRecord& r, bool intel, _EVersionToSave v = VersionToSave_Current) {
  return veyra::test::written(intel, [&](CBinFileArchiver* a) { r.SaveTagObj(a, v); });
}

}  // namespace

TEST(OutputParamRecord, DefaultsOfBothKindsFollowTheirFormulas) {
  OutputSettings s;
  s.circumference = 640;
  s.speed = 2;
  s.width = 100;
  s.rasterLevelCode = 255;  // above the limit: clamped
  auto e = make(OutputKind::Engrave, 256);
  e.applyDefaults(s, kDesign);
  EXPECT_EQ(e.values().repeatsInCircumference, 10u);
  EXPECT_DOUBLE_EQ(e.values().focus, 125.0);
  EXPECT_EQ(e.values().time, 320u);  // 640 / 2000 x 1000.5
  EXPECT_EQ(e.values().outputMode, OutputMode_Combined);
  EXPECT_DOUBLE_EQ(e.values().rasterLevel, kLevelLimit256);
  EXPECT_EQ(e.values().outputable, 0);

  s.speed = 5;
  s.width = 999;  // replaced by the repeat width
  auto p = make(OutputKind::Plot, 4096);
  p.applyDefaults(s, {200.0, 64.0, 0.0, 0, 10.0, 10.0});
  EXPECT_DOUBLE_EQ(p.values().width, 200.0);
  EXPECT_DOUBLE_EQ(p.values().height, 64.0);
  // 400.1 s divided by 60 is 6.67, and 7 is expected.
  EXPECT_EQ(p.values().time, 7u);  // 2000.5 / 5 = 400 s
  EXPECT_EQ(p.values().printMedium, PrintMedium_SleeveOnPlate);
  // The three pairs fit 1250 / resolution held between 15 and 250: 10 gives 125, 100 gives 12.5
  // and is raised to 15, 2 gives 625 and is lowered to 250.
  struct {
    double res, focus;
  } focus[] = {{10, 125}, {100, 15}, {2, 250}};
  for (auto f : focus) {
    p.values().hres = f.res;  // the routine keeps the set's own resolution
    p.applyDefaults(s, kDesign);
    EXPECT_DOUBLE_EQ(p.values().focus, f.focus) << f.res;
  }
  // A speed of 0 leaves the least time instead of dividing by it.
  s.speed = 0;
  p.applyDefaults(s, kDesign);
  EXPECT_EQ(p.values().time, 1u);
}

TEST(OutputParamRecord, RulesOfSettersAndCompleteness) {
  auto e = make(OutputKind::Engrave, 256);
  e.setRasterParameter(0, 0, RasterMode_Circle, RasterCorr_Raster, 100);
  EXPECT_DOUBLE_EQ(e.values().rasterLevel, kLevelLimit256);
  e.setRasterParameter(0, 0, RasterMode_Circle, RasterCorr_Raster, -5);
  EXPECT_DOUBLE_EQ(e.values().rasterLevel, 0);
  e.setStart(-1);
  EXPECT_EQ(e.values().start, 0);
  e.setStart(500);
  EXPECT_EQ(e.values().start, 200);
  // The print medium decides what setMediumType keeps: a plain sleeve takes the name but leaves
  // the thickness at 0, a sleeve on a plate takes both. Changing to a screen then clears the name
  // again.
  e.setPrintMedium(PrintMedium_Sleeve);
  e.setMediumType("Nickel", 2.5);
  EXPECT_EQ(e.values().medium, QStringLiteral("Nickel"));
  EXPECT_EQ(e.values().thickness, 0);
  e.setPrintMedium(PrintMedium_SleeveOnPlate);
  e.setMediumType("Nickel", 2.5);
  EXPECT_EQ(e.values().thickness, 2.5);
  e.setPrintMedium(PrintMedium_Screen);
  EXPECT_TRUE(e.values().medium.isNull());

  // Two points are spread over 256 entries. The first entry is expected as 0 although 100 was
  // given, so the start of a graph does not follow the input.
  const unsigned short two[] = {100, 4095};
  e.setRasterGraph(2, two, 256);
  EXPECT_EQ(e.values().graph[0], 0);
  EXPECT_EQ(e.values().graph[255], 4095);
  // 300 values for 256 shades are refused, and the graph set before keeps its size.
  std::vector<unsigned short> curve(300, 7);
  EXPECT_THROW(e.setRasterGraph(300, curve.data(), 256), CVeyraException);
  EXPECT_EQ(e.values().graph.size(), 256u);

  auto p = make(OutputKind::Plot, 2);
  EXPECT_THROW(p.setPulseLength(1), CVeyraException);
  p.setFocus(10);
  EXPECT_EQ(p.values().focus, 15);

  e.values().circumference = 640;
  e.values().repeatHeight = 640;  // equal to the circumference: complete
  e.values().width = 10;
  e.values().outputable = 1;
  e.checkIfOutputable();
  EXPECT_EQ(e.values().outputable, 1);
  // Nothing but the repeat count differs from the check that passed, so 1201 alone turns the flag
  // off.
  e.values().repeatsInCircumference = 1201;
  e.checkIfOutputable();
  EXPECT_EQ(e.values().outputable, 0);
}

TEST(OutputParamRecord, EngraverCurrentFormMatchesItsGoldenBytesAndReadsBack) {
  for (bool intel : {true, false}) {
    SCOPED_TRACE(intel);
    auto e = make(OutputKind::Engrave, 2);
    OutputParamValues& v = e.values();
    v.repeatsInCircumference = 3;
    v.circumference = 640;
    v.rasterLevel = 50;
    v.rasterMode = RasterMode_EqualCircle;
    v.rasterCorrection = RasterCorr_Repeat;
    v.splinePoints = {1, 2};
    v.dotFile = "dot";
    v.productionName = "Run A";
    v.pulseLength = 4.5;
    Bytes b(intel);
    // The length is 382 fixed bytes, 4 for two graph entries, 4 for two spline numbers and 6 for
    // the UTF-16 text of dot, 396 in all. A field added to the body changes the 382.
    b.head(17284, 20, 109, 382 + 4 + 4 + 6);
    b.f64(200).f64(64).f64(0).u32(3).f64(10).f64(10).f64(0).f64(640).f64(0).u32(0).f64(0).f64(0).f64(0).f64(4.5);
    b.u32(0).u16(0).u32(0).f64(0).f64(0);
    // Level 50 is written as 127, the whole part of 50 x 255 / 100. The 2 after it counts graph
    // entries, while the later 1 counts spline pairs, so the numbers 1 and 2 make up one pair.
    b.u32(5).u32(1).u16(127).u16(2).u16(0).u16(4095).f64(0).u16(0).u32(0).u16(1).u16(1).u16(2).u32(10).u32(3);
    b.f32(100).u32(3).utf16("dot", 3).f32(0).f32(100).u32(0).u32(0).f64(0).u32(0);
    b.f32(0.5f).f32(0.1f).f32(0.1f).f32(60).f32(0).f32(0).f64(0).f64(0);
    b.utf16("Run A", 32).utf16("", 32).u32(0).u32(0).f32(0);
    const QByteArray bytes = saved(e, intel);
    EXPECT_EQ(bytes, b.data());

    auto back = make(OutputKind::Engrave, 2);
    ASSERT_EQ(loadError(back, bytes, intel), 0);
    EXPECT_EQ(back.values().rasterMode, RasterMode_EqualCircle);  // the raw mode replaces the code
    EXPECT_EQ(back.values().rasterCorrection, RasterCorr_Repeat);
    // 127 steps of 255 read back as 49.80, so a round trip does not return exactly 50.
    EXPECT_NEAR(back.values().rasterLevel, 127 * 100.0 / 255, 1e-12);
    EXPECT_EQ(back.values().dotFile, QStringLiteral("dot"));
    EXPECT_EQ(back.values().productionName, QStringLiteral("Run A"));
    EXPECT_EQ(back.values().flexo[4], 100.0f);  // a stored distortion of 0 reads as 100
    EXPECT_EQ(back.values().splinePoints, (std::vector<std::uint16_t>{1, 2}));

    // The 3.00 copy is the current body cut after the raw codes, under version 102.
    const QByteArray copy = saved(e, intel, VersionToSave_3_00);
    // Offset 14 skips the header, whose version and length differ between the two forms. The 166
    // fixed bytes, 4 of graph and 4 of spline make 174, which ends just behind the raw mode 10 and
    // the raw correction 3.
    EXPECT_EQ(copy.mid(14), b.data().mid(14, 166 + 4 + 4));
    EXPECT_EQ(copy.left(6), Bytes(intel).v(short(17284)).v(short(20)).v(short(102)).data());
  }
}

TEST(OutputParamRecord, LegacyFormsHaveTheirFixedSizesAndA256EntryGraph) {
  struct Case {
    OutputKind kind;
    unsigned short shades;
    std::size_t bytes;
  } cases[] = {{OutputKind::Engrave, 256, 666}, {OutputKind::Plot, 4096, 670}, {OutputKind::Plot, 2, 670}};
  for (const Case& k : cases) {
    for (bool intel : {true, false}) {
      SCOPED_TRACE(testing::Message() << int(k.kind) << " " << k.shades << " " << intel);
      auto r = make(k.kind, k.shades);
      r.values().outputMode = OutputMode_ZylindrischInvers;
      r.values().startX = 12.5;
      r.values().rasterLevel = 50;
      // Main id 0 together with version 101 selects the legacy form, whose header takes 10 bytes
      // instead of 14.
      r.UpdateMainID(0);
      r.SetVersion(101);
      const QByteArray bytes = saved(r, intel);
      ASSERT_EQ(std::size_t(bytes.size()), 10 + k.bytes);
      // The reader has 4096 shades and still accepts the 256 stored entries. The current form
      // refuses the same difference, as the next test shows.
      auto back = make(k.kind, 4096);
      back.UpdateMainID(0);
      ASSERT_EQ(loadError(back, bytes, intel), 0);
      EXPECT_EQ(back.values().graph.size(), 256u);
      EXPECT_EQ(back.values().graph[0], 0);
      EXPECT_EQ(back.values().outputMode, OutputMode_ZylindrischInvers);
      EXPECT_NEAR(back.values().rasterLevel, 50, 0.2);
      if (k.kind == OutputKind::Plot) {
        EXPECT_EQ(back.values().startX, 12.5);
      }
      // The last entry is compared only where the saved graph had 256 entries itself. The bound
      // lets a coarser stored value pass, 4080 for example.
      if (k.shades == 256) {
        EXPECT_NEAR(back.values().graph[255], 4095, 16);
      }
    }
  }
}

TEST(OutputParamRecord, StoredCountsThatDoNotFitAreRefused) {
  auto r = make(OutputKind::Plot, 256);
  const QByteArray good = saved(r, true);
  // The screen now has 4096 shades: the stored 256-entry graph no longer fits.
  COutputParamRecord other(OutputKind::Plot, 1, 4096, kDesign, [] { return 4096; });
  EXPECT_EQ(loadError(other, good, true), err::GraphSizeMismatch);
  // A spline count past the end of the body.
  QByteArray bad = good;
  // 14 header bytes, 160 body bytes and 256 graph entries of 2 bytes put the spline count at
  // offset 686.
  const int splineAt = 14 + 160 + 2 * 256;
  // The record was saved low byte first, so FF 7F reads as 32767 pairs, far more than the body
  // holds.
  bad[splineAt] = char(0xFF);
  bad[splineAt + 1] = char(0x7F);
  auto third = make(OutputKind::Plot, 256);
  EXPECT_EQ(loadError(third, bad, true), err::CountBeyondRecord);
  // A newer program's record version.
  QByteArray newer = good;
  // The version follows two 16-bit ids, hence offset 4. E8 03 is 1000, well above the current 109.
  newer[4] = char(0xE8);
  newer[5] = char(0x03);
  EXPECT_EQ(loadError(third, newer, true), 4133);
}

}  // namespace output_param_record_test
