// The screen record: its operations and its three stored forms in both byte orders.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "document/designdata/error_numbers.h"
#include "document/designdata/screens/screen_info_record.h"
#include "document/designdata/testing/screen_record_design.h"
#include "framework/veyra_exception.h"
#include "testsupport/record_bytes.h"

using veyra::test::Bytes;
using veyra::test::loadError;
using namespace veyra::designdata;

namespace {

// Sixteen different bytes, so that a field swapped or left unswapped in either byte order shows up
// in the comparison.
constexpr GUID kId = GUID::parse("{01020304-0506-0708-090A-0B0C0D0E0F10}");

// The two meshes differ on purpose: a record that reports 155 took the endless settings, one that
// reports 77 the others. Device type 1 selects endless and 0 the other; 2 is accepted and kept as
// 1, and 3 makes the constructor throw.
ScreenSetup setup(int device = 1) {
  ScreenSetup s;
  s.pattern = designdata_test::screenRecordDesign();
  s.design = {200.0, 64.0, 0.0, 0, 10.0, 10.0};
  s.deviceType = device;
  s.endlessScreenType = ScreenType_Galvano;
  s.endlessMesh = 155;
  s.finiteMesh = 77;
  return s;
}

// Saves the record together with its sets into memory in the asked byte order. The result starts
// with the record's head, so body offsets in the tests below are counted from 14 in the current
// form and from 10 in the legacy form.
QByteArray saved(CScreenInfo& r, bool intel, _EVersionToSave v = VersionToSave_Current) {
  return veyra::test::written(intel, [&](CBinFileArchiver* a) { r.SaveWithSets(a, v); });
}

// Screen 3 of 2 shades with model 3 in package 0, and every field of the current form set.
void enrich(CScreenInfo& r) {
  r.SetScreenNr(3);
  r.SetName(QStringLiteral("Blue"));
  // Adds a second entry, model 1 in package 2, behind the one the constructor made for package 0,
  // so the stored list has two pairs whose order can be checked.
  r.AddScreenToPackage(2, 1);
  auto& v = r.values();
  v.ppApproved = 0;
  v.productionName = QStringLiteral("PP-A");
  v.productionCustomer = QStringLiteral("Acme");
  // Needs more than 32 bits, so a position cut to a 32-bit value would not survive the comparison.
  v.nextOffset = 0x1122334455ull;
  v.wasRastered = 1;
  v.openArea = 12.5;
  v.cmyk = CMYKProperty_Magenta;
  v.preProcessing = ProductionPreProcessing_Rasterize;
  // The two arrays are mirror images: if protect and mark were exchanged in the file or on
  // reading, both comparisons would fail.
  const char protect[] = {0, 1}, mark[] = {1, 0};
  r.SetProtect(1, 2, protect);
  r.SetMark(1, 2, mark);
  ScreenSimulation& s = r.simulation();
  s.status = 1;
  s.name = QStringLiteral("Sim");
  s.customer = QStringLiteral("SC");
  s.rasterAngle = 45;
  s.rasterSize = 0.25;
  s.rasterMode = RasterMode_Circle;
  // Half way between two codes: 50 * 255 / 100 is 127.5, which is stored as 127 and therefore
  // reads back as about 49.80, not 50.
  s.rasterLevel = 50;
  s.graphMode = RasterGraphMode_Spline;
  // Four numbers are two points; the stored count is 2, followed by the four values.
  s.splinePoints = {1, 2, 3, 4};
  s.rasterStatus = 1;
  s.randomLow = 10;
  s.contourStatus = 1;
  s.randomHigh = 20;
  s.contourWidening = 0.5;
}

// A known identification, as a record read from a file holds it.
void identify(CScreenInfo& r) { const_cast<GUID&>(r.GetScreenIdentification()) = kId; }

// The body of richScreen in the current form up to the simulation status.
Bytes& richFront(Bytes& b) {
  // Text fields have a fixed width given in characters of two bytes, so the name takes 40 bytes
  // and the production name 64. This line ends at body offset 118, where the 8 bytes of nextOffset
  // start.
  b.u16(3).u16(2).u16(1).u16(2).u32(155).utf16("Blue", 20).v(std::uint8_t(0)).zeros(1).utf16("PP-A", 32);
  b.u64(0x1122334455ull).zeros(48).v(std::uint8_t(1)).v(std::uint8_t(1));
  // The package count sits at body offset 176 and is followed by pairs of package and model: (0,
  // 3) and (2, 1). Tests that patch or replace the list rely on that offset.
  b.u16(2).u16(0).u16(3).u16(2).u16(1);
  // One byte per shade, the protect flags of both shades first and then the mark flags.
  b.v(std::uint8_t(0)).v(std::uint8_t(1)).v(std::uint8_t(1)).v(std::uint8_t(0));
  return b.f64(12.5).utf16("Acme", 32);
}

Bytes& richSimulation(Bytes& b) {
  // Starts with the status byte. The last number here is the level's code 127, made from the 50
  // percent that enrich sets.
  b.v(std::uint8_t(1)).utf16("Sim", 32).utf16("SC", 32).f64(45).f64(0.25).u32(5).u16(127);
  // The graph has one value per shade, so with two shades just the ends 0 and 4095 are stored.
  // Behind it come the graph mode, the point count 2 and the four point values.
  b.u16(0).u16(4095).u32(1).u16(2).u16(1).u16(2).u16(3).u16(4);
  return b.v(std::uint8_t(1)).v(std::int32_t(10)).v(std::uint8_t(1)).v(std::int32_t(-1)).v(std::int32_t(20)).f64(0.5);
}

Bytes& identification(Bytes& b) {
  // The first three parts of the identification follow the byte order of the file; the last eight
  // bytes are written as they stand in both.
  b.u32(0x01020304).u16(0x0506).u16(0x0708);
  return b.raw(QByteArray::fromHex("090A0B0C0D0E0F10"));
}

}  // namespace

TEST(ScreenInfoRecord, NewRecordsFollowTheirScreenNumberAndModel) {
  // A model of -1 creates no package entry, which is why the package list is empty and asking for
  // package 0 yields kNoModel instead of an error.
  CScreenInfo background(setup(), 0, 256, -1);
  background.SetScreenNr(0);
  EXPECT_EQ(background.GetName(), QStringLiteral("Background"));
  EXPECT_TRUE(background.packages().empty());
  EXPECT_EQ(background.GetImageModelPosition(0), CScreenInfo::kNoModel);
  CScreenInfo named(setup(), 4, 256, 7);
  named.SetName(QStringLiteral("Red"));
  // Changing the number replaces a name only when the name was not given by hand: "Red" stays,
  // while the unnamed record below becomes "4".
  named.SetScreenNr(5);
  EXPECT_EQ(named.GetName(), QStringLiteral("Red"));
  CScreenInfo r(setup(0), 4, 256, 7);
  r.SetScreenNr(4);
  EXPECT_EQ(r.GetName(), QStringLiteral("4"));
  EXPECT_EQ(r.GetImageModelPosition(0), 7);
  EXPECT_EQ(r.GetTypeOfDevice(), 0);
  EXPECT_EQ(r.values().mesh, 77u);  // the non-endless settings
  EXPECT_EQ(r.simulation().graph[255], 4095);
  // The default graph is a straight ramp over the shades in integer arithmetic: 128 * 4095 / 255
  // gives 2055, with the fraction dropped.
  EXPECT_EQ(r.simulation().graph[128], 128 * 4095 / 255);
  EXPECT_EQ(CScreenInfo(setup(2), 1, 2, 0).GetTypeOfDevice(), 1);  // both is kept as endless
  EXPECT_THROW(CScreenInfo(setup(3), 1, 2, 0), CVeyraException);
}

TEST(ScreenInfoRecord, ProtectAndMarkFlagsFollowTheShadesAndTheTransparency) {
  ScreenSetup noSets = setup();
  noSets.pattern = nullptr;
  CScreenInfo r(noSets, 1, 4, 0);
  // The first argument tells whether shade 0, the transparency, is part of the list: with 1 the
  // list has four entries, with 0 it has the three of shades 1 to 3. A new record protects each
  // shade except 0.
  EXPECT_EQ(r.GetProtect(1), (std::vector<char>{0, 1, 1, 1}));
  const char three[] = {0, 5, 0};
  EXPECT_TRUE(r.SetProtect(0, 3, three));  // shades 1..3, shade 0 left alone
  EXPECT_EQ(r.GetProtect(1), (std::vector<char>{0, 0, 5, 0}));
  // The return value reports a change of truth value, not of the stored byte. 5 and 1 are both
  // true, so nothing is written and the next line still finds the 5.
  EXPECT_FALSE(r.SetProtect(0, 3, (const char[]){0, 1, 0}));  // same truth values: no change
  EXPECT_EQ(r.GetProtect(0), (std::vector<char>{0, 5, 0}));
  int error = 0;
  try {
    // Four flags from shade 1 on would reach shade 4, but the last shade is 3. The array holds
    // just three entries, so the range has to be checked before any flag is read.
    r.SetMark(0, 4, three);
  } catch (const CVeyraException& e) {
    error = e.errNumber();
  }
  EXPECT_EQ(error, err::IndexOutOfRange);
  // Mark takes any non-zero value as set, and IsMarked answers 1 for the 7 given here.
  r.Mark(2, 7);
  EXPECT_EQ(r.IsMarked(2), 1);
  // A new number of shades puts flags and graph back to their defaults: shade 1 was unprotected
  // above and is protected again, and the graph shrinks to the two ends of the ramp.
  r.SetNrOfShades(2);
  EXPECT_EQ(r.GetMark(1), (std::vector<char>{0, 1}));
  EXPECT_EQ(r.GetProtect(0), (std::vector<char>{1}));
  EXPECT_EQ(r.simulation().graph, (std::vector<std::uint16_t>{0, 4095}));
  EXPECT_THROW(r.IsProtected(2), CVeyraException);
}

TEST(ScreenInfoRecord, PackageEntriesAreKeptOnePerPackage) {
  // The constructor already enters package 0 with model 3, so one added package makes two entries.
  CScreenInfo r(setup(), 1, 2, 3);
  r.AddScreenToPackage(2, 5);
  r.AddScreenToPackage(2, 5);  // the same entry again: nothing new
  EXPECT_EQ(r.packages().size(), 2u);
  // A package can hold a screen at one model only. Adding it with another model throws; moving it
  // is the job of SetImageModelPosition.
  EXPECT_THROW(r.AddScreenToPackage(2, 6), CVeyraException);
  r.ReplacePackageNr(2, 4);
  EXPECT_EQ(r.GetInvolvedPackages(), (std::vector<std::uint16_t>{0, 4}));
  r.SetImageModelPosition(4, 9);
  EXPECT_EQ(r.GetImageModelPosition(4), 9);
  r.RemoveScreenFromPackage(4);
  EXPECT_EQ(r.GetImageModelPosition(4), CScreenInfo::kNoModel);
  try {
    // Setting needs an existing entry and throws without one, whereas the getter above answers
    // kNoModel for the same missing package.
    r.SetImageModelPosition(4, 1);
    ADD_FAILURE();
  } catch (const CVeyraException& e) {
    EXPECT_EQ(e.errNumber(), err::PackageOutOfRange);
  }
}

TEST(ScreenInfoRecord, SimulationGraphTakesItsOwnSizeOrTheTwoShortForms) {
  CScreenInfo r(setup(), 1, 256, 0);
  std::vector<std::uint16_t> g(256, 9);
  EXPECT_TRUE(r.SetSimRasterGraph(256, g.data()));
  EXPECT_FALSE(r.SetSimRasterGraph(256, g.data()));
  const std::uint16_t two[] = {0, 300};
  // With two values, entry 0 keeps its 9 and the entries behind it become 300. The call returns
  // false although the graph changed, so a caller can't use the result to detect this change.
  EXPECT_FALSE(r.SetSimRasterGraph(2, two));  // entries 1.. take graph[1], unreported
  EXPECT_EQ(r.simulation().graph[0], 9);
  EXPECT_EQ(r.simulation().graph[255], 300);
  // A size that fits none of the accepted forms is refused by the return value, without an
  // exception. The array has two entries, so it must not be read seven deep.
  EXPECT_FALSE(r.SetSimRasterGraph(7, two));
}

TEST(ScreenInfoRecord, CurrentFormMatchesItsGoldenBytesInBothByteOrders) {
  for (bool intel : {true, false}) {
    SCOPED_TRACE(intel);
    CScreenInfo r(setup(), 3, 2, 3);
    enrich(r);
    identify(r);
    Bytes body(intel);
    richFront(body);
    richSimulation(body);
    // The stored code for Magenta, then the identification, then two numbers for the
    // pre-processing: the older code 0 and the current value 1.
    body.u32(2);
    identification(body).u32(0).u32(1);
    // The parts in order: front with package count, two package entries, flags, open area,
    // customer, simulation status, simulation up to the -1, randomHigh, contour widening, and 28
    // for CMYK, identification and pre-processing. The sum is 481.
    ASSERT_EQ(body.size(), 178 + 8 + 4 + 8 + 64 + 1 + 178 + 4 + 8 + 28);
    Bytes b(intel);
    b.head(17084, 10, 107, std::uint64_t(body.size())).raw(body.data());
    const QByteArray bytes = saved(r, intel);
    EXPECT_EQ(bytes, b.data());

    // Number, shades and model differ from those of the saved record, so a value that was not
    // loaded can't match by chance.
    CScreenInfo back(setup(), 9, 256, -1);
    ASSERT_EQ(loadError(back, bytes, intel), 0);
    EXPECT_EQ(back.GetScreenNr(), 3);
    EXPECT_EQ(back.GetName(), QStringLiteral("Blue"));
    EXPECT_EQ(back.GetNrOfShades(), 2);
    EXPECT_EQ(back.packages(), r.packages());
    EXPECT_EQ(back.GetProtect(1), (std::vector<char>{0, 1}));
    EXPECT_EQ(back.GetMark(1), (std::vector<char>{1, 0}));
    EXPECT_EQ(back.values().productionCustomer, QStringLiteral("Acme"));
    EXPECT_EQ(back.values().nextOffset, 0x1122334455ull);
    EXPECT_EQ(back.values().cmyk, CMYKProperty_Magenta);
    EXPECT_EQ(back.values().preProcessing, ProductionPreProcessing_Rasterize);
    EXPECT_EQ(back.GetScreenIdentification(), kId);
    EXPECT_EQ(back.simulation().splinePoints, r.simulation().splinePoints);
    // The level comes back as its code's value, about 49.80. Saving it again must still produce
    // 127, which the byte comparison at the end confirms.
    EXPECT_NEAR(back.simulation().rasterLevel, 127 * 100.0 / 255, 1e-12);
    EXPECT_EQ(back.simulation().contourWidening, 0.5);
    EXPECT_EQ(back.current()->values().productionName, QStringLiteral("PP-A"));
    EXPECT_EQ(back.current()->values().mesh, 155u);
    EXPECT_EQ(saved(back, intel), bytes);
  }
}

TEST(ScreenInfoRecord, OlderCurrentVersionsReadTheFieldsTheyHave) {
  // Each version adds fields behind those of the one before, so the flags only ever switch on from
  // row to row. A field a version lacks must come out with its default, not with bytes of whatever
  // follows.
  struct Case {
    short version;
    bool customer, simulation, randomHigh, widening, identification, legacyCode, preProcessing;
  } cases[] = {
      {100, false, false, false, false, false, false, false}, {101, true, false, false, false, false, false, false},
      {102, true, true, false, false, false, false, false},   {103, true, true, true, false, false, false, false},
      {104, true, true, true, true, false, false, false},     {105, true, true, true, true, true, false, false},
      {106, true, true, true, true, true, true, false},
  };
  for (const Case& k : cases) {
    for (bool intel : {true, false}) {
      SCOPED_TRACE(testing::Message() << k.version << " " << intel);
      Bytes body(intel);
      body.u16(3).u16(2).u16(1).u16(2).u32(155).utf16("", 20).v(std::uint8_t(0)).zeros(1).utf16("", 32);
      // Position fields left at zero, no package entries, and four zero flag bytes for the two
      // shades before the open area.
      body.zeros(56).v(std::uint8_t(1)).v(std::uint8_t(0)).u16(0).zeros(4).f64(1.5);
      if (k.customer) body.utf16("Acme", 32);
      if (k.simulation) {
        body.v(std::uint8_t(1)).utf16("Sim", 32).utf16("", 32).f64(1).f64(2).u32(3).u16(254).u16(0).u16(4095);
        body.u32(0).u16(0).v(std::uint8_t(1)).v(std::int32_t(5)).v(std::uint8_t(0)).v(std::int32_t(-1));
        if (k.randomHigh) body.v(std::int32_t(6));
        if (k.widening) body.f64(2.5);
      }
      // The CMYK number and the identification arrived together in version 105; 4 is read as
      // Black. Earlier versions yield no CMYK property and an empty identification.
      if (k.identification) identification(body.u32(4));
      if (k.legacyCode) body.u32(0);  // rasterize, or rasterize and dot generate for analog
      Bytes b(intel);
      b.head(17084, 10, k.version, std::uint64_t(body.size())).raw(body.data());
      CScreenInfo r(setup(), 1, 256, 0);
      ASSERT_EQ(loadError(r, b.data(), intel), 0);
      // Loading turns the record into the current version, so the next save writes 107 whatever
      // version was read.
      EXPECT_EQ(r.GetVersion(), 107);
      EXPECT_EQ(r.GetName(), QStringLiteral("3"));  // an empty name takes the number
      EXPECT_EQ(r.values().ppApproved, 1);          // no production name
      EXPECT_TRUE(r.packages().empty());
      EXPECT_EQ(r.values().productionCustomer, k.customer ? QStringLiteral("Acme") : QString());
      EXPECT_EQ(r.simulation().status, k.simulation ? 1 : 0);
      EXPECT_EQ(r.simulation().graph, (std::vector<std::uint16_t>{0, 4095})) << "one value per shade, stored or not";
      EXPECT_EQ(r.simulation().randomHigh, k.randomHigh ? 6 : 127);
      EXPECT_EQ(r.simulation().contourWidening, k.widening ? 2.5 : -1.0);
      EXPECT_EQ(r.values().cmyk, k.identification ? CMYKProperty_Black : CMYKProperty_None);
      EXPECT_EQ(r.GetScreenIdentification(), k.identification ? kId : GUID{});
      EXPECT_EQ(r.values().preProcessing,
                k.legacyCode ? ProductionPreProcessing_Rasterize : ProductionPreProcessing_None);
      if (k.simulation) {
        EXPECT_DOUBLE_EQ(r.simulation().rasterLevel, 254.0 / 255 * 100);
      }
    }
  }
}

TEST(ScreenInfoRecord, SimulationLevelIsQuantisedByTheShades) {
  // The code counts in steps of 1/255 up to 256 shades and 1/4095 above. It is capped one below
  // the top, so 100 percent gives 254 or 4094 and reads back slightly under 100. Negative and NaN
  // levels become 0.
  struct Case {
    unsigned short shades;
    double level;
    std::uint16_t code;
    double back;
  } cases[] = {
      {4096, 100, 4094, 99.97557997557998},
      {256, 100, 254, 99.6078431372549},
      {256, -3, 0, 0},
      {2, std::nan(""), 0, 0},
      {256, 49.80, 127, 127 * 100.0 / 255},  // as the window shows it: the nearest code
      {256, 49.60, 126, 126 * 100.0 / 255},
      {4096, 49.99, 2047, 2047 * 100.0 / 4095},
      {256, 50, 127, 127 * 100.0 / 255},  // half way: the lower code, as truncation gave it
  };
  for (const Case& k : cases) {
    // The function takes the level by address, so it gets a local copy instead of the constant
    // table entry.
    double level = k.level;
    EXPECT_EQ(simulationLevelCode(&level, k.shades), k.code) << k.shades;
    EXPECT_DOUBLE_EQ(simulationLevelFromCode(k.code, k.shades), k.back) << k.shades;
  }
}

// A saved level is read back and saved again with every undo, redo and save: it must keep its code.
TEST(ScreenInfoRecord, ASimulationLevelReadBackKeepsItsCode) {
  for (const int shades : {256, 4096})
    for (int code = 0; code < (shades > 256 ? 4095 : 255); ++code) {
      double level = simulationLevelFromCode(std::uint16_t(code), shades);
      ASSERT_EQ(simulationLevelCode(&level, shades), code) << shades;
    }
}

TEST(ScreenInfoRecord, DeviceBothIsWrittenAsEndlessAndKeptSo) {
  CScreenInfo r(setup(), 1, 2, 0);
  // The setter applies the same rule as the constructor: 2 is turned into 1 at once, and 3 throws.
  r.SetTypeOfDevice(2);
  EXPECT_EQ(r.GetTypeOfDevice(), 1);
  EXPECT_THROW(r.SetTypeOfDevice(3), CVeyraException);
}

TEST(ScreenInfoRecord, StoredSetsFollowTheBodyAndReadBack) {
  for (bool intel : {true, false}) {
    SCOPED_TRACE(intel);
    CScreenInfo r(setup(), 2, 256, 1);
    r.set(1)->values().outputable = 1;
    // Set 1 gets 1234 and set 0 gets 7 in different fields, so sets that were exchanged on reading
    // would be noticed.
    r.set(1)->values().circumference = 1234;
    r.set(0)->values().outputable = 1;
    r.set(0)->values().speed = 7;
    const QByteArray bytes = saved(r, intel);
    // GetSavedBytes counts the body alone, GetDeepSavedBytes the body with its sets. Neither
    // includes the 14 bytes of the record's own head.
    const std::uint64_t body = r.GetSavedBytes();
    EXPECT_EQ(std::uint64_t(bytes.size()), 14 + r.GetDeepSavedBytes());
    // The non-endless set right behind the body, the endless one behind it.
    EXPECT_EQ(bytes.mid(14 + 126, 8), Bytes(intel).u64(14 + body).data());
    EXPECT_EQ(bytes.mid(14 + body, 2), Bytes(intel).v(short(17284)).data());
    CScreenInfo back(setup(), 0, 256, -1);
    ASSERT_EQ(loadError(back, bytes, intel), 0);
    EXPECT_EQ(back.set(1)->values().circumference, 1234);
    EXPECT_EQ(back.set(0)->values().speed, 7);

    // The background screen ignores stored offsets: its sets keep their defaults.
    QByteArray asBackground = bytes;
    // The screen number is the first field of the body. Clearing both of its bytes makes it 0 in
    // either byte order while the set positions and the sets remain in the file.
    asBackground[14] = 0;
    asBackground[15] = 0;
    CScreenInfo bg(setup(), 0, 256, -1);
    ASSERT_EQ(loadError(bg, asBackground, intel), 0);
    EXPECT_EQ(bg.set(1)->values().circumference, CScreenInfo(setup(), 0, 256, -1).set(1)->values().circumference);
    EXPECT_NE(bg.set(1)->values().circumference, 1234);
  }
}

TEST(ScreenInfoRecord, LegacyFormWritesTheHalftoneTableAndAnEndlessCopy) {
  // The table size written for each record: one entry for two shades or for the background, 125
  // for a full screen. The table has no entry for shade 0, so reading it gives one shade more than
  // entries.
  struct Case {
    unsigned short shades;
    bool background;
    int table;
  } cases[] = {{2, false, 1}, {256, true, 1}, {256, false, 125}};
  for (const Case& k : cases) {
    for (bool intel : {true, false}) {
      SCOPED_TRACE(testing::Message() << k.shades << " " << k.background << " " << intel);
      CScreenInfo r(setup(), k.background ? 0 : 1, k.shades, 0);
      if (k.background) r.MakeBackground();
      r.SetName(QStringLiteral("Grün"));
      r.values().productionName = QStringLiteral("P1");
      r.values().openArea = 3.25;
      r.set(1)->values().outputable = 1;
      r.UpdateMainID(0);
      r.SetVersion(CScreenInfo::kLegacyVersion);
      const QByteArray bytes = saved(r, intel);
      const int c = k.table;
      Bytes b(intel);
      // The 94 bytes are the fixed fields; each table entry adds 2 bytes for its value and one
      // each to the two flag arrays.
      const std::uint64_t body = 94 + 4 * std::uint64_t(c);
      b.head(700, 10, 102, body).u16(k.background ? 0 : 1).u16(k.background ? 0 : 1).u16(c).u16(254);
      // Falls from 254 in whole numbers: with 125 entries the second is 124 * 254 / 125 = 251 and
      // the last 254 / 125 = 2.
      for (int i = 1; i < c; ++i) b.u16((c - i) * 254 / c);
      b.u16(1).u16(2).u32(155).ansi("Gr\xFCn", 10).u16(1).ansi("P1", 32);
      const std::uint64_t set = 10 + r.set(1)->GetSavedBytes();
      // Positions count from the start of the record including its 10-byte head. Both sets have
      // the same size, so the second starts exactly one set after the first.
      b.u32(0).u32(0).u32(std::uint32_t(10 + body)).u32(std::uint32_t(10 + body + set));
      b.v(std::uint8_t(1)).v(std::uint8_t(0)).zeros(2 + 2 * c).f64(3.25).u32(0).u32(0);
      ASSERT_EQ(bytes.size(), b.size() + 2 * int(set));
      EXPECT_EQ(bytes.left(b.size()), b.data());
      EXPECT_EQ(bytes.mid(b.size(), 6), Bytes(intel).v(short(900)).v(short(20)).v(short(101)).data());
      EXPECT_EQ(bytes.mid(b.size() + int(set), 6), Bytes(intel).v(short(900)).v(short(30)).v(short(101)).data());

      CScreenInfo back(setup(), 5, 256, -1);
      // The reader is given the same main ID as the writer before it loads, since the legacy head
      // differs from the current one in number and length.
      back.UpdateMainID(0);
      ASSERT_EQ(loadError(back, bytes, intel), 0);
      EXPECT_EQ(back.GetNrOfShades(), c + 1);
      EXPECT_EQ(back.GetHalftoneValue(0), 0);
      EXPECT_EQ(back.GetHalftoneValue(1), 254);
      EXPECT_EQ(back.IsProtected(c), 0);
      EXPECT_EQ(back.GetName(), QStringLiteral("Grün"));
      EXPECT_EQ(back.values().ppApproved, 0);
      EXPECT_EQ(back.values().openArea, 3.25);
      EXPECT_EQ(back.GetVersion(), 107);
    }
  }
}

TEST(ScreenInfoRecord, LegacyNameThatLosesCharactersIsReported) {
  CScreenInfo r(setup(), 1, 2, 0);
  // This character has no place in the single-byte text of the legacy form. The save still
  // completes; the loss is noted in the record's values, which is why the check comes after it.
  r.SetName(QStringLiteral("\u4E2D"));
  r.UpdateMainID(0);
  saved(r, true);
  EXPECT_TRUE(r.values().stringConversionError);
}

TEST(ScreenInfoRecord, Form300WritesItsPackageListAndNoPreProcessing) {
  for (bool intel : {true, false}) {
    SCOPED_TRACE(intel);
    CScreenInfo r(setup(), 3, 2, 3);
    enrich(r);
    identify(r);
    // Gives package 0 model 2, unlike the record's own entries (0, 3) and (2, 1), so the bytes
    // show which list was written.
    r.Set300Packages({{0, 2}});
    Bytes body(intel);
    richFront(body);
    // The 3.00 list replaces the current one.
    QByteArray front = body.data();
    Bytes fixed(intel);
    // Keeps the 176 bytes before the package count, writes the one-entry list, and skips the old
    // count of 2 bytes and its two entries of 4 bytes each.
    fixed.raw(front.left(176)).u16(1).u16(0).u16(2).raw(front.mid(176 + 2 + 8));
    richSimulation(fixed);
    // The number before the identification is 0 here, where the current form writes 2 for Magenta.
    // The body ends with the identification.
    identification(fixed.u32(0));
    ASSERT_EQ(std::uint64_t(fixed.size()), r.GetSavedBytes_3_00());
    const QByteArray bytes = saved(r, intel, VersionToSave_3_00);
    EXPECT_EQ(bytes.left(6), Bytes(intel).v(short(17084)).v(short(10)).v(short(105)).data());
    EXPECT_EQ(bytes.mid(14), fixed.data());
  }
}

TEST(ScreenInfoRecord, DamagedOrNewerRecordsAreRefusedWithoutReadingPastTheirBody) {
  CScreenInfo good(setup(), 2, 256, 1);
  good.simulation().status = 1;
  const QByteArray bytes = saved(good, true);
  // Overwrites a 16-bit field low byte first, which matches the byte order the sample was saved
  // in.
  auto patched = [&](int at, std::uint16_t v) {
    QByteArray b = bytes;
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
    return b;
  };
  // Head, front with package count, one package entry, 256 protect and 256 mark flags, open area
  // and customer: the simulation begins at 780. The spline count lies 667 bytes further, at 1447.
  // A change to the stored layout has to be carried into both sums.
  const int simulationAt = 14 + 178 + 4 + 512 + 8 + 64;
  const int splineAt = simulationAt + 1 + 64 + 64 + 8 + 8 + 4 + 2 + 512 + 4;
  // The shade count is at 16, two bytes into the body. 4097 fails as a number, while 4096 is
  // allowed but needs far more flag bytes than the body holds, so the two cases tell the range
  // check from the length check.
  struct Case {
    const char* what;
    QByteArray bytes;
    int error;
  } cases[] = {
      {"more shades than a screen has", patched(16, 4097), err::ShadesNotValid},
      {"no shades", patched(16, 0), err::ShadesNotValid},
      {"shades beyond the body", patched(16, 4096), err::CountBeyondRecord},
      {"package entries beyond the body", patched(14 + 176, 60000), err::CountBeyondRecord},
      {"spline points beyond the body", patched(splineAt, 0xFFFF), err::CountBeyondRecord},
      {"a newer program's version", patched(4, 1000), 4133},
  };
  for (const Case& k : cases) {
    CScreenInfo r(setup(), 0, 256, -1);
    EXPECT_EQ(loadError(r, k.bytes, true), k.error) << k.what;
  }
  // A legacy record whose halftone table does not fit.
  CScreenInfo legacy(setup(), 1, 256, 0);
  legacy.UpdateMainID(0);
  QByteArray l = saved(legacy, true);
  // Offset 14 is the table count, four bytes behind the 10-byte legacy head. The two bytes make it
  // 0x0FF0, or 4080 entries, more than the record can hold.
  l[14 - 4 + 4] = char(0xF0);
  l[14 - 4 + 5] = char(0x0F);
  CScreenInfo back(setup(), 1, 256, 0);
  back.UpdateMainID(0);
  EXPECT_EQ(loadError(back, l, true), err::CountBeyondRecord);
}

// A spot screen's tint curve follows the current form's last field behind its mark "TINT", only
// when there is one (the golden bytes above hold none); older readers skip it by the record's
// length, and bytes without the mark are skipped. A curve that does not fit its record, or holds
// no colour, refuses the record with the file and the cause.
TEST(ScreenInfoRecord, ATintCurveFollowsTheBodyAndIsCheckedWhenRead) {
  // Nine numbers are three samples of three components each; the stored count is 3.
  const std::vector<float> curve = {95.0f, 100.0f, 108.9f, 60.5f, 40.25f, 30.0f, 40.0f, 21.0f, 5.5f};
  for (bool intel : {true, false}) {
    SCOPED_TRACE(intel);
    CScreenInfo plain(setup(), 3, 256, 3);
    plain.SetName(QStringLiteral("Reflex Red"));
    identify(plain);
    const QByteArray without = saved(plain, intel);
    CScreenInfo r(setup(), 3, 256, 3);
    r.SetName(QStringLiteral("Reflex Red"));
    identify(r);
    r.SetTintCurve(curve);
    const QByteArray with = saved(r, intel);
    Bytes tail(intel);
    // Mark 4, count 2 and nine floats of 4 bytes make the 42 bytes checked below. The mark is a
    // number in the file's byte order, so its bytes spell TINT only when the low byte comes first.
    tail.u32(0x544E4954u).u16(3);
    for (float v : curve) tail.f32(v);
    ASSERT_EQ(with.size(), without.size() + 42);
    EXPECT_EQ(with.mid(14), without.mid(14) + tail.data()) << "the body as before, the curve behind it";
    CScreenInfo back(setup(), 9, 256, -1);
    ASSERT_EQ(loadError(back, with, intel), 0);
    EXPECT_EQ(back.GetTintCurve(), curve);
    EXPECT_EQ(saved(back, intel), with);
    // Loads into the record that still holds the curve, to show that reading clears an old one.
    ASSERT_EQ(loadError(back, without, intel), 0);
    EXPECT_TRUE(back.GetTintCurve().empty()) << "a record without a curve leaves none from before";
  }

  CScreenInfo r(setup(), 3, 256, 3);
  r.SetTintCurve(curve);
  const QByteArray bytes = saved(r, true);
  // The count and the 36 bytes of samples are the end of the file, so the count starts 38 bytes
  // before it and the mark another 4 before that.
  const int countAt = static_cast<int>(bytes.size()) - 38;
  auto patched = [&](int at, QByteArray with) { return QByteArray(bytes).replace(at, with.size(), with); };
  // A shortened file needs a matching length in its head; otherwise the load could fail over the
  // length before it reaches the count under test.
  auto measured = [](QByteArray b) {  // the head's length made the body's
    const std::uint64_t length = static_cast<std::uint64_t>(b.size()) - 14;
    for (int i = 0; i < 8; ++i) b[6 + i] = char((length >> (8 * i)) & 0xFF);
    return b;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    QByteArray bytes;
    const char* cause;
  } const cases[] = {
      {"one sample", patched(countAt, QByteArray("\x01\x00", 2)), "claims 1 samples"},
      {"more samples than a curve has", patched(countAt, QByteArray("\x01\x01", 2)), "claims 257 samples"},
      {"samples beyond the body", patched(countAt, QByteArray("\x05\x00", 2)), "the record holds 36 more bytes"},
      {"no colour", patched(countAt + 2, QByteArray(reinterpret_cast<const char*>(&nan), 4)), "no colour"},
      {"a count cut short", measured(bytes.left(countAt) + '\x03'), "ends after 1 of its 2 count bytes"},
  };
  CScreenInfo skipping(setup(), 0, 256, -1);
  skipping.SetTintCurve(curve);
  EXPECT_EQ(loadError(skipping, measured(bytes.left(countAt - 4) + QByteArray("XYZW\x03\x00", 6)), true), 0);
  EXPECT_TRUE(skipping.GetTintCurve().empty()) << "bytes behind the fields without the curve's mark are skipped";
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    CScreenInfo back(setup(), 0, 256, -1);
    QString text, file;
    // Reads through the archiver directly because the message and the file name are needed, not
    // just the error number. If the load succeeded, the text would stay empty and the checks below
    // would fail.
    veyra::test::reading(k.bytes, true, [&](CBinFileArchiver* a) {
      file = a->GetFileName();
      try {
        back.LoadTagObjFrom(a, 0);
      } catch (const CVeyraException& e) {
        EXPECT_EQ(e.errNumber(), err::CountBeyondRecord);
        text = e.text();
      }
    });
    // The number named is the 3 stored in the record, not the 0 the reading object was created
    // with.
    EXPECT_TRUE(text.contains(QStringLiteral("tint curve of the screen 3"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String(k.cause))) << text.toStdString();
    EXPECT_TRUE(!file.isEmpty() && text.startsWith(file + QStringLiteral(": "))) << "the file named first";
  }
}
