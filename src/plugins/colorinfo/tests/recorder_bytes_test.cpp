// The job records byte for byte: every job code against the test's own writer of the
// layout, the tail a shorter job leaves, the head rewrite, and arguments refused before
// anything is written.
#include <gtest/gtest.h>

#include <QtEndian>
#include <functional>

#include "fake_color_info_command.h"
#include "framework/interfaces/coord.h"
#include "job_bytes.h"
#include "marker_tag_object.h"
#include "platform/class_table.h"
#include "plugins/colorinfo/error_numbers.h"
#include "testsupport/pattern_stub.h"

namespace veyra::colorinfo::test {
namespace {

// Jobs 43 and 57 are handed a design but are expected to store its path as text. This stub
// supplies that text through GetName, and it must stay equal to kDesignPath, which the expected
// bytes use.
class NamedDesign final : public ComObject<NamedDesign, veyra::test::PatternStub> {
 public:
  HRESULT GetName(QString* name) override {
    *name = QStringLiteral("/designs/Rosen ä.ziz");
    return S_OK;
  }
};

// Gives neighbouring trailer fields different values, so a swapped field, a wrong index or a
// missed block shows up in the byte comparison. The recording command and the expected bytes both
// start from this function, so they hold the same trailer without sharing an object.
JobTrailer distinctTrailer() {
  JobTrailer t;
  for (int i = 0; i < kTrailerPackages; ++i) {
    t.packageValues[i] = 100 + i;
    t.packageNumbers[i] = static_cast<unsigned short>(i + 1);
    // The value encodes both indices: k = 2, i = 5 gives {205, -205}. The opposite signs tell the
    // two coordinates apart, except at k = 0, i = 0, where both are 0.
    for (int k = 0; k < 4; ++k) t.points[k][i] = {k * 100 + i, -(k * 100 + i)};
    // The cast keeps the low byte, so i = 3, j = 63 gives 255 and i = 4 starts again at 0. Tables
    // four packages apart are therefore equal, while neighbouring ones differ.
    for (int j = 0; j < 64; ++j) t.packageTables[i][j] = static_cast<unsigned char>(i * 64 + j);
  }
  for (int j = 0; j < 64; ++j) {
    t.mainTable1[j] = static_cast<unsigned char>(j);
    // Runs from 255 down to 192 while mainTable1 runs from 0 up to 63. The two tables have no
    // value in common, so exchanging them cannot go unnoticed.
    t.mainTable2[j] = static_cast<unsigned char>(255 - j);
  }
  return t;
}

// Fills dbHeight and dbStartY as well as uiRepCircum, although a record holds either the pair or
// the single value depending on the device. One struct can thus serve both job 37 cases and job
// 38.
_SimpleBrevannicStruct outputRecord() {
  _SimpleBrevannicStruct o;
  o.dbRepeatWidth = 640.5, o.dbRepeatHeight = 320.25, o.dbDrop = 0.5, o.dbBeginAt = 3;
  o.dbHeight = 1000, o.dbStartY = 12, o.uiRepCircum = 4;
  o.dbCircumference = 641, o.dbWidth = 1620, o.dbStartX = 7;
  o.eOutputMode = OutputMode_Spiral;
  o.dbSpeed = 1.5, o.dbFocus = 2, o.dbPower = 80, o.dbEngravingDepth = 0.1, o.dbPulselength = 9;
  o.eEngravingMode = EngravingMode_Analog, o.ePrintMediumMode = PrintMedium_Sleeve, o.dbThickness = 0.2;
  o.bstrPrintMaterial = QStringLiteral("Nickel");
  o.eProductionPreProcessing = ProductionPreProcessing_DotGenerate;
  o.dbFlexoDepth = 1, o.dbFlexoFirstStep = 2, o.dbFlexoPlateau = 3, o.dbFlexoAngle = 4;
  o.dbFlexoDistortionX = 5, o.dbFlexoDistortionY = 6;
  o.dbDrumLength = 999, o.dbInitialEnergy = 998, o.boMaterialCalibrationExists = 1;  // not recorded
  return o;
}

// The four spline values form two points, and the record counts points, so outputBytes expects a 2
// ahead of the four values. The graph is counted by value instead: 3 for its three entries.
_SimpleRasterParameterStruct rasterRecord() {
  _SimpleRasterParameterStruct r;
  r.graph = {0, 100, 4095};
  r.eRasterGraphMode = RasterGraphMode_Spline;
  r.splinePoints = {1, 2, 3, 4};
  r.eRasterMode = RasterMode_Hexagon, r.eRasterCorrection = RasterCorr_Repeat;
  r.dbRasterSize = 60, r.dbRasterAngle = 45, r.dbRasterLevel = 0.5, r.dbHRes = 254, r.dbVRes = 127;
  r.boApproved = 1, r.eScreenType = ScreenType_Galvano, r.usMesh = 155;
  r.bstrDotFilename = QString();  // null: count 0
  r.dbFormFactor = 100, r.flMinDot = 1.5f, r.flMaxDot = 99.5f;
  return r;
}

// The shared input for jobs 52 and 53, whose layouts differ only in the job code. Its two spline
// values make one point, so simulationBytes expects a spline count of 1.
_SimpleSimulationParameterStruct simulationRecord() {
  _SimpleSimulationParameterStruct s;
  s.graph = {0, 2048};
  s.splinePoints = {7, 8};
  s.eSimRasterGraphMode = RasterGraphMode_Normal, s.eSimRasterMode = RasterMode_Circle;
  s.dbSimRasterLevel = 0.25, s.dbSimRasterLines = 80, s.dbSimRasterAngle = 30;
  s.boSimStructure = 1, s.boSimContour = 1, s.inSimRandomLow = -5, s.inSimRandomHigh = 5, s.dbSimContourValue = 0.3;
  return s;
}

// Expected arguments of jobs 37 and 38. The values up to eProductionPreProcessing are read from
// outputRecord(), but the six flexo numbers and the whole raster part are written as literals, so
// a change to those fields in outputRecord() or rasterRecord() has to be repeated here.
void outputBytes(Bytes& b, unsigned nr, int device) {
  const _SimpleBrevannicStruct o = outputRecord();
  b.u16(nr).u8(1).text(QStringLiteral("Kunde")).text(QStringLiteral("Kalib")).i32(device);
  b.f64(o.dbRepeatWidth).f64(o.dbRepeatHeight).f64(o.dbDrop).f64(o.dbBeginAt);
  // The only part of the layout that depends on the device: 16 bytes of two doubles for device 0,
  // otherwise 4 bytes for uiRepCircum. All later fields therefore sit 12 bytes further on for
  // device 0.
  if (device == 0)
    b.f64(o.dbHeight).f64(o.dbStartY);
  else
    b.u32(o.uiRepCircum);
  b.f64(o.dbCircumference).f64(o.dbWidth).f64(o.dbStartX).i32(o.eOutputMode);
  b.f64(o.dbSpeed).f64(o.dbFocus).f64(o.dbPower).f64(o.dbEngravingDepth).f64(o.dbPulselength);
  b.i32(o.eEngravingMode).i32(o.ePrintMediumMode).f64(o.dbThickness);
  b.text(o.bstrPrintMaterial).i32(o.eProductionPreProcessing);
  b.f64(1).f64(2).f64(3).f64(4).f64(5).f64(6);
  // Graph first: count 3, its values, then the graph mode. The spline follows with its count in
  // points, 2, and four values.
  b.u16(3).u16(0).u16(100).u16(4095).i32(RasterGraphMode_Spline).u16(2).u16(1).u16(2).u16(3).u16(4);
  b.i32(RasterMode_Hexagon).i32(RasterCorr_Repeat).f64(60).f64(45).f64(0.5).f64(254).f64(127);
  b.u8(1).i32(ScreenType_Galvano).u16(155).u32(0).f64(100).f32(1.5f).f32(99.5f);
}

// The field order is not that of the struct: graph and spline come after the raster values, the
// graph mode after the spline, and the two random limits stand between the two flag bytes. The
// null second string appears as a bare count of 0.
void simulationBytes(Bytes& b, unsigned nr) {
  b.u16(nr).text(QStringLiteral("Kunde")).text(QString()).text(QStringLiteral("Drucker")).f64(720).i32(3);
  b.i32(RasterMode_Circle).f64(0.25).f64(80).f64(30);
  b.u16(2).u16(0).u16(2048).u16(1).u16(7).u16(8).i32(RasterGraphMode_Normal);
  b.u8(1).i32(-5).i32(5).u8(1).f64(0.3);
}

// Arguments shared by the job cases. The two tags carry the ids 1 and 2, so job 41, which records
// both, shows which came first. The triangle starts null and is created in SetUp, where a failure
// can be asserted.
struct Objects {
  ComPtr<MarkerTagObject> colourA = makeComObject<MarkerTagObject>(1);
  ComPtr<MarkerTagObject> colourB = makeComObject<MarkerTagObject>(2);
  ComPtr<NamedDesign> design = makeComObject<NamedDesign>();
  ComPtr<ICoordPolygon> triangle;
};

// One row of the byte test. The arguments callback writes only what lies between the head and the
// trailer; expectedJob adds the code, the trailer and, where endOffset is set (jobs 44, 45 and
// 46), the offset after the code.
struct JobCase {
  const char* name;
  int code;
  std::function<void(CColorInfoJobRecorder&, Objects&)> record;
  std::function<void(Bytes&)> arguments;
  bool endOffset = false;
};

using R = CColorInfoJobRecorder;
using O = Objects;

const QString kDesignPath = QStringLiteral("/designs/Rosen ä.ziz");

std::vector<JobCase> jobCases() {
  // 0xBEEF has two different bytes and its top bit set, so a wrong byte order or a narrowed value
  // changes the result. The member pointer is captured by copy because the returned JobCase
  // outlives this call.
  const auto u16Job = [](const char* name, int code, void (R::*fn)(unsigned short)) {
    return JobCase{name, code, [fn](R& r, O&) { (r.*fn)(0xBEEF); }, [](Bytes& b) { b.u16(0xBEEF); }};
  };
  // The two values differ, so exchanged arguments are caught, and 0xFFFE needs the full unsigned
  // 16-bit range.
  const auto pairJob = [](const char* name, int code, void (R::*fn)(unsigned short, unsigned short)) {
    return JobCase{name, code, [fn](R& r, O&) { (r.*fn)(3, 0xFFFE); }, [](Bytes& b) { b.u16(3).u16(0xFFFE); }};
  };
  const auto emptyJob = [](const char* name, int code, void (R::*fn)()) {
    return JobCase{name, code, [fn](R& r, O&) { (r.*fn)(); }, [](Bytes&) {}};
  };
  return {
      {"1", 1,
       [](R& r, O& o) { r.RecordJob1(QStringLiteral("Rot"), 2, -3, o.colourA.Get(), 5, true, false, 8, 9, 10); },
       [](Bytes& b) {
         // The name is split: its length, 3, stands among the fixed fields, while its characters
         // follow after the last of them without a count of their own. The colour object comes
         // last and contributes the marker 0xA5A5 and its id.
         b.u16(2).i32(-3).i32(5).u8(1).u8(0).u32(3).u8(8).u16(9).u8(10).units(QStringLiteral("Rot"));
         b.u16(0xA5A5).u8(1);
       }},
      {"2", 2, [](R& r, O& o) { r.RecordJob2(o.colourB.Get()); }, [](Bytes& b) { b.u16(0xA5A5).u8(2); }},
      pairJob("3", 3, &R::RecordJob3),
      {"4", 4,
       [](R& r, O&) {
         // This list has a 32-bit count, unlike the 16-bit counts of jobs 32 and 48. The elements
         // are signed 32-bit values, here -1 and the largest positive one.
         r.RecordJob4(4, {-1, 0x7FFFFFFF});
       },
       [](Bytes& b) { b.u16(4).i32(2).i32(-1).i32(0x7FFFFFFF); }},
      {"5", 5, [](R& r, O&) { r.RecordJob5(5, -2); }, [](Bytes& b) { b.u16(5).i16(-2); }},
      emptyJob("6", 6, &R::RecordJob6),
      {"7", 7, [](R& r, O& o) { r.RecordJob7(1, 2, o.colourA.Get(), 4, 5); },
       [](Bytes& b) { b.u16(1).u16(2).u8(4).u16(5).u16(0xA5A5).u8(1); }},
      u16Job("9", 9, &R::RecordJob9),
      {"10", 10, [](R& r, O&) { r.RecordJob10(QStringLiteral("Blau"), 7); },
       [](Bytes& b) { b.u16(7).text(QStringLiteral("Blau")); }},
      u16Job("11", 11, &R::RecordJob11),
      u16Job("12", 12, &R::RecordJob12),
      u16Job("14", 14, &R::RecordJob14),
      u16Job("15", 15, &R::RecordJob15),
      u16Job("16", 16, &R::RecordJob16),
      pairJob("17", 17, &R::RecordJob17),
      pairJob("18", 18, &R::RecordJob18),
      pairJob("19", 19, &R::RecordJob19),
      {"20", 20, [](R& r, O&) { r.RecordJob20(1, 2, 3, 4); }, [](Bytes& b) { b.u16(1).u16(2).u8(3).u16(4); }},
      {"21", 21,
       [](R& r, O&) {
         // The lists are stored as pairs and the second one sets the count. Three values against
         // two give count 2 and the pairs (10, -10) and (20, -20); the 30 is dropped. The opposite
         // case, a shorter first list, is refused.
         r.RecordJob21(1, 2, {10, 20, 30}, {-10, -20});
       },
       [](Bytes& b) { b.u16(1).u8(2).i32(2).i32(10).i32(-10).i32(20).i32(-20); }},
      {"22", 22, [](R& r, O&) { r.RecordJob22(1, 2, 3); }, [](Bytes& b) { b.u16(1).u8(2).u16(3); }},
      {"26", 26, [](R& r, O&) { r.RecordJob26(6, QStringLiteral("x")); }, [](Bytes& b) { b.u16(6).text("x"); }},
      {"27", 27, [](R& r, O&) { r.RecordJob27(7, QString()); }, [](Bytes& b) { b.u16(7).u32(0); }},
      {"29", 29, [](R& r, O& o) { r.RecordJob29(0x100, 2, 3, o.colourB.Get(), QStringLiteral("M"), 6, 7, 8, 9, 10); },
       [](Bytes& b) { b.u32(0x100).u16(2).u16(3).u16(0x5A5A).u8(2).text("M").u8(6).u16(7).u8(8).u16(9).u16(10); }},
      {"30", 30, [](R& r, O&) { r.RecordJob30(0x10, 2, QStringLiteral("Neu"), 4, 5); },
       [](Bytes& b) { b.u32(0x10).u16(2).text(QStringLiteral("Neu")).u8(4).u16(5); }},
      {"31", 31, [](R& r, O&) { r.RecordJob31(1, 2, QStringLiteral("ab"), 4); },
       [](Bytes& b) { b.u32(1).u16(2).text("ab").u8(4); }},
      {"32", 32,
       [](R& r, O&) {
         // The last argument is written before the list: 1, 2, 9, then count 3 and the values.
         // Jobs 36 and 48 also move their trailing argument ahead of the list, and job 48 shows
         // that an empty list is just a count of 0.
         r.RecordJob32(1, 2, {5, 6, 7}, 9);
       },
       [](Bytes& b) { b.u16(1).u16(2).u16(9).u16(3).u16(5).u16(6).u16(7); }},
      {"33", 33, [](R& r, O&) { r.RecordJob33(1, 2, -3); }, [](Bytes& b) { b.u16(1).u16(2).i16(-3); }},
      u16Job("34", 34, &R::RecordJob34),
      {"35", 35, [](R& r, O&) { r.RecordJob35(1, 2, 3); }, [](Bytes& b) { b.u16(1).u16(2).u16(3); }},
      {"36", 36,
       [](R& r, O&) {
         r.RecordJob36(2, {4, 5}, 7);
       },
       [](Bytes& b) { b.u16(2).u16(7).i32(2).i32(4).i32(5); }},
      {"37 device 0", 37,
       [](R& r, O&) {
         // Jobs 37 and 38 take the same structs. The two job 37 cases differ only in the device,
         // which covers both branches of outputBytes; job 38 repeats the endless one under its own
         // code.
         r.RecordJob37(3, 1, QStringLiteral("Kunde"), QStringLiteral("Kalib"), TypeOfOutputDevice_NoneEndless,
                       outputRecord(), rasterRecord());
       },
       [](Bytes& b) { outputBytes(b, 3, 0); }},
      {"37 device 1", 37,
       [](R& r, O&) {
         r.RecordJob37(3, 1, QStringLiteral("Kunde"), QStringLiteral("Kalib"), TypeOfOutputDevice_Endless,
                       outputRecord(), rasterRecord());
       },
       [](Bytes& b) { outputBytes(b, 3, 1); }},
      {"38", 38,
       [](R& r, O&) {
         r.RecordJob38(2, 1, QStringLiteral("Kunde"), QStringLiteral("Kalib"), TypeOfOutputDevice_Endless,
                       outputRecord(), rasterRecord());
       },
       [](Bytes& b) { outputBytes(b, 2, 1); }},
      emptyJob("39", 39, &R::RecordJob39),
      pairJob("40", 40, &R::RecordJob40),
      {"41", 41, [](R& r, O& o) { r.RecordJob41(1, 2, o.colourA.Get(), 4, 5, o.colourB.Get()); },
       [](Bytes& b) { b.u16(1).u16(2).u16(0x5A5A).u8(1).u16(4).u16(5).u16(0x5A5A).u8(2); }},
      {"42", 42, [](R& r, O&) { r.RecordJob42(-1, 2); }, [](Bytes& b) { b.i16(-1).i16(2); }},
      {"43", 43, [](R& r, O& o) { r.RecordJob43(o.design.Get(), QStringLiteral("Farbe"), 3); },
       [](Bytes& b) { b.text(QStringLiteral("Farbe")).text(kDesignPath).u16(3); }},
      {"44 mode 4", 44, [](R& r, O&) { r.RecordJob44(nullptr, 4, -7); }, [](Bytes& b) { b.i32(4).i32(-7); }, true},
      {"44 triangle", 44, [](R& r, O& o) { r.RecordJob44(o.triangle.Get(), 1, 9); },
       [](Bytes& b) {
         // After the two arguments come the round mode, the 10 and 20 given to SetPointBuffersFP
         // and the point count. The separate x and y buffers of SetUp are interleaved here as
         // (0,0), (1000,0), (0,2000).
         b.i32(1).i32(9).i32(RoundMode_FP).f64(10).f64(20).u32(3);
         b.i32(0).i32(1000).i32(0).i32(0).i32(0).i32(2000);
       },
       true},
      {"45", 45, [](R& r, O&) { r.RecordJob45(1, 2, -3, true); }, [](Bytes& b) { b.u16(1).u16(2).i32(-3).u8(1); },
       true},
      {"46", 46, [](R& r, O&) { r.RecordJob46(1, 2, 3, 4, 5, 6); },
       [](Bytes& b) { b.i32(6).u8(3).u32(1).u32(2).i32(4).i32(5); }, true},
      emptyJob("47", 47, &R::RecordJob47),
      {"48", 48, [](R& r, O&) { r.RecordJob48(1, 2, {}, 5); }, [](Bytes& b) { b.u16(1).u16(2).u16(5).u16(0); }},
      {"49", 49, [](R& r, O&) { r.RecordJob49(-1, 2, 3); }, [](Bytes& b) { b.i16(-1).u8(2).u16(3).u32(4321); }},
      emptyJob("50", 50, &R::RecordJob50),
      {"51", 51, [](R& r, O&) { r.RecordJob51(true); }, [](Bytes& b) { b.u8(1); }},
      {"52", 52,
       [](R& r, O&) {
         r.RecordJob52(4, QStringLiteral("Kunde"), QString(), QStringLiteral("Drucker"), 720, 3, simulationRecord());
       },
       [](Bytes& b) { simulationBytes(b, 4); }},
      {"53", 53,
       [](R& r, O&) {
         r.RecordJob53(5, QStringLiteral("Kunde"), QString(), QStringLiteral("Drucker"), 720, 3, simulationRecord());
       },
       [](Bytes& b) { simulationBytes(b, 5); }},
      {"54", 54, [](R& r, O&) { r.RecordJob54(1, -2); }, [](Bytes& b) { b.u16(1).i32(-2); }},
      {"55 null", 55, [](R& r, O&) { r.RecordJob55(QString()); }, [](Bytes& b) { b.u32(0); }},
      u16Job("56", 56, &R::RecordJob56),
      {"57", 57, [](R& r, O& o) { r.RecordJob57(o.design.Get(), 2, 3, -4); },
       [](Bytes& b) { b.text(kDesignPath).u16(2).u16(3).i16(-4); }},
      {"58", 58, [](R& r, O&) { r.RecordJob58(-58); }, [](Bytes& b) { b.i32(-58); }},
  };
}

// The whole record: code, (end offset,) arguments, trailer.
QByteArray expectedJob(const JobCase& c, const JobTrailer& trailer) {
  // The arguments are built first because the end offset needs their size. It counts from the
  // start of the record, including the 4-byte code and its own 8 bytes: job 44 without a polygon
  // has 8 argument bytes, so 4 + 8 + 8 = 20, where the trailer begins.
  Bytes args;
  c.arguments(args);
  Bytes job;
  job.i32(c.code);
  if (c.endOffset) job.u64(4 + 8 + static_cast<std::uint64_t>(args.size()));
  job.raw(args.bytes()).raw(trailerBytes(trailer));
  return job.bytes();
}

class JobRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    holder.cmd->trailer = distinctTrailer();
    // Job 49 appends this width to its arguments although the caller never passes it, so its
    // expected bytes end in 4321. Any other command object that runs the job cases needs the same
    // value.
    holder.cmd->designWidth = 4321;
    ASSERT_EQ(createInstance<ICoordPolygon>(CLSID_CoordPolygon, objects.triangle.ReleaseAndGetAddressOf()), S_OK);
    int xs[] = {0, 1000, 0}, ys[] = {0, 0, 2000};
    ASSERT_EQ(objects.triangle->SetPointBuffersFP(xs, ys, 3, RoundMode_FP, 10, 20), S_OK);
  }
  CColorInfoJobRecorder& recorder() { return holder.cmd->recorder; }
  QByteArray bytes() { return archiveBytes(recorder().archive()); }

  CommandHolder holder;
  Objects objects;
};

// Each case runs on its own command object, while the tags, design and triangle come from the
// fixture and are reused. The comparison covers the entire archive, so surplus bytes after the
// trailer fail as well as wrong ones.
TEST_F(JobRecords, EveryJobCodeWritesItsFieldsInRecordOrderThenTheTrailer) {
  for (const JobCase& c : jobCases()) {
    SCOPED_TRACE(c.name);
    CommandHolder fresh;  // an empty archive: no tail of an earlier job
    fresh.cmd->trailer = distinctTrailer();
    fresh.cmd->designWidth = 4321;
    c.record(fresh.cmd->recorder, objects);
    EXPECT_EQ(fresh.cmd->recorder.jobCode(), c.code);
    EXPECT_EQ(archiveBytes(fresh.cmd->recorder.archive()).toHex(), expectedJob(c, distinctTrailer()).toHex());
  }
}

TEST_F(JobRecords, AShorterJobLeavesTheLongerOnesTailAfterItsTrailer) {
  const std::vector<JobCase> cases = jobCases();
  // Returns a copy of the case. The name must be one that jobCases() lists, since the search
  // result is dereferenced directly.
  const auto find = [&](const char* name) {
    return *std::ranges::find_if(cases, [&](auto& c) { return c.name == std::string(name); });
  };
  const QByteArray longJob = expectedJob(find("37 device 1"), distinctTrailer());
  find("37 device 1").record(recorder(), objects);
  // Recording starts again at the head of the archive without truncating it. Job 6 has no
  // arguments, so its code and trailer cover only the front of job 37, whose remaining bytes must
  // stay as they were.
  recorder().RecordJob6();
  const QByteArray shortJob = expectedJob(find("6"), distinctTrailer());
  EXPECT_EQ(bytes().toHex(), (shortJob + longJob.mid(shortJob.size())).toHex());

  // Job 44 without polygon: its end offset is where the trailer starts.
  recorder().RecordJob44(nullptr, 4, 0);
  const QByteArray now = bytes();
  // This job is shorter than job 37 too, so the archive keeps the long job's size. The offset at
  // byte 4, right after the code, must point to the job's own trailer and not to the end of the
  // archive.
  EXPECT_EQ(now.size(), longJob.size());
  EXPECT_EQ(qFromLittleEndian<quint64>(now.constData() + 4), 20u);
  EXPECT_EQ(qFromLittleEndian<qint32>(now.constData() + 20), 60);  // the first trailer block's count
}

// WriteJobCode replaces the first four bytes and nothing else. The recorder's own jobCode() still
// answers 31 afterwards, so the archive head and the remembered code may differ.
TEST_F(JobRecords, TheJobCodeRewriteChangesOnlyTheArchiveHead) {
  recorder().RecordJob31(1, 2, QStringLiteral("ab"), 4);
  QByteArray expected = bytes();
  recorder().WriteJobCode(32);
  expected.replace(0, 4, Bytes().i32(32).bytes());
  EXPECT_EQ(bytes().toHex(), expected.toHex());
  EXPECT_EQ(recorder().jobCode(), 31);
}

// Turns a refusal into its error number so that refusals can be checked from a table. 0 means the
// call threw nothing; exceptions of other types pass on to the caller.
int errorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const CVeyraException& e) {
    return e.errNumber();
  }
  return 0;
}

TEST_F(JobRecords, ArgumentsTheRecordCannotHoldAreRefusedBeforeAnythingIsWritten) {
  // A valid record is written first, so that "nothing written" can be checked against real
  // content. None of the refused calls uses code 58, so a changed job code would show up too.
  recorder().RecordJob58(1);
  const QByteArray before = bytes();
  const ComPtr<NoDesignHost> foreign = makeComObject<NoDesignHost>();  // no tag object
  // One more than a 16-bit count can express, as its limit is 65535.
  const std::vector<unsigned short> tooMany(65536, 1);
  _SimpleRasterParameterStruct longGraph, longSpline, oddSpline;
  longGraph.graph = tooMany;
  // Spline counts are in points of two values, so it takes 2 * 65536 values to reach 65536 points
  // and exceed the count. Half as many would give 32768 points, which still fits.
  longSpline.splinePoints = std::vector<unsigned short>(2 * 65536, 1);
  oddSpline.splinePoints = {1, 2, 3};
  _SimpleSimulationParameterStruct longSimGraph, longSimSpline;
  longSimGraph.graph = tooMany;
  longSimSpline.splinePoints = std::vector<unsigned short>(2 * 65536, 1);
  IUnknown* const tag = objects.colourA.Get();
  // Null strings are valid arguments, as jobs 27 and 55 show, so they cannot be the cause of a
  // refusal below.
  const QString s;
  const auto d = TypeOfOutputDevice_Endless;
  const _SimpleBrevannicStruct out;
  struct Refusal {
    const char* name;
    int error;
    std::function<void()> call;
  };
  R& r = recorder();
  // Error 7 stands for a missing or unsuitable object, error 6 for a list the record cannot hold.
  // Apart from the argument named in each row, the values are plain defaults. Job 44 without a
  // polygon is refused here with 0 as its second argument, while the byte test records it with 4.
  const Refusal refusals[] = {
      {"1 null colour", 7, [&] { r.RecordJob1(s, 0, 0, nullptr, 0, 0, 0, 0, 0, 0); }},
      {"1 foreign colour", 7, [&] { r.RecordJob1(s, 0, 0, foreign.Get(), 0, 0, 0, 0, 0, 0); }},
      {"2 null", 7, [&] { r.RecordJob2(nullptr); }},
      {"7 foreign", 7, [&] { r.RecordJob7(0, 0, foreign.Get(), 0, 0); }},
      {"29 null", 7, [&] { r.RecordJob29(0, 0, 0, nullptr, s, 0, 0, 0, 0, 0); }},
      {"41 second null", 7, [&] { r.RecordJob41(0, 0, tag, 0, 0, nullptr); }},
      {"43 no design", 7, [&] { r.RecordJob43(nullptr, s, 0); }},
      {"57 no design", 7, [&] { r.RecordJob57(nullptr, 0, 0, 0); }},
      {"44 no polygon", 7, [&] { r.RecordJob44(nullptr, 0, 0); }},
      {"21 first list shorter", 6,
       [&] {
         r.RecordJob21(0, 0, {1}, {1, 2});
       }},
      {"32 values", 6, [&] { r.RecordJob32(0, 0, tooMany, 0); }},
      {"48 values", 6, [&] { r.RecordJob48(0, 0, tooMany, 0); }},
      {"37 graph", 6, [&] { r.RecordJob37(0, 0, s, s, d, out, longGraph); }},
      {"38 spline", 6, [&] { r.RecordJob38(0, 0, s, s, d, out, longSpline); }},
      {"37 half a spline point", 6, [&] { r.RecordJob37(0, 0, s, s, d, out, oddSpline); }},
      {"52 graph", 6, [&] { r.RecordJob52(0, s, s, s, 0, 0, longSimGraph); }},
      {"53 spline", 6, [&] { r.RecordJob53(0, s, s, s, 0, 0, longSimSpline); }},
  };
  for (const Refusal& x : refusals) {
    SCOPED_TRACE(x.name);
    EXPECT_EQ(errorOf(x.call), x.error);
    // All rows share one recorder and are compared with the same earlier bytes. A call that wrote
    // something before throwing fails at its own row, and the rows after it would fail as well.
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(r.jobCode(), 58);
  }
}

}  // namespace
}  // namespace veyra::colorinfo::test
