// The job records read back field by field in the replay's order: what the recorder writes
// is what the replay gets; and records whose counts run past their bytes are refused.
#include <gtest/gtest.h>

#include "fake_color_info_command.h"
#include "framework/interfaces/coord.h"
#include "job_bytes.h"
#include "marker_tag_object.h"
#include "platform/class_table.h"
#include "plugins/colorinfo/error_numbers.h"
#include "plugins/colorinfo/job_reader_p.h"

namespace veyra::colorinfo::test {
namespace {

// Records jobs through a real recorder and reads them back from the same archive. Every field has
// to be read with its own width, even where its value is not checked, because a skipped or wrongly
// sized read shifts all the fields after it.
class JobReadBack : public ::testing::Test {
 protected:
  // A reader at the head of the recorded job, past its code.
  JobReader reader(int code) {
    // The archive belongs to the recorder, so a reader sees whatever job was recorded last. Finish
    // with one job before recording the next, then call this again for the new one.
    CBinFileArchiver& a = holder.cmd->recorder.archive();
    // Recording leaves the position behind the bytes it wrote, so reading has to go back to the
    // start, where the job code stands.
    a.Seek(0, 0);
    JobReader r(a);
    EXPECT_EQ(r.i32(), code);
    return r;
  }
  // The three trailer blocks the replay reads after every job.
  static void expectTrailer(JobReader& r) {
    // Ten packages give these sizes: 10 * (4 + 2) = 60 bytes of values and numbers, 4 * 10 * 8 + 8
    // = 328 of points with their zero bytes, and 10 * 64 = 640 of tables. The two 64-byte blocks
    // behind them stay unread here. Reaching the right sizes also shows that the payload before
    // them was consumed exactly.
    EXPECT_EQ(r.block().size(), 60u);
    EXPECT_EQ(r.block().size(), 328u);
    EXPECT_EQ(r.block().size(), 640u);
  }
  static void expectMarker(JobReader& r, unsigned marker, unsigned id) {
    EXPECT_EQ(r.u16(), marker);
    EXPECT_EQ(r.u8(), id);
  }
  CColorInfoJobRecorder& rec() { return holder.cmd->recorder; }

  // Declared before the colour, so the colour's reference is dropped first and the command's final
  // destroy runs after it.
  CommandHolder holder;
  // The 4 given here is the id that expectMarker finds in the byte after the marker.
  ComPtr<MarkerTagObject> colour = makeComObject<MarkerTagObject>(4);
};

TEST_F(JobReadBack, ScreenJobsComeBackInTheReplaysFieldOrder) {
  // The record's order is not the argument order: the name comes first in the call, but its length
  // and its characters are stored apart.
  rec().RecordJob1(QStringLiteral("Grün"), 2, 256, colour.Get(), 3, false, true, 1, 7, 0);
  JobReader r = reader(1);
  EXPECT_EQ(r.u16(), 2);    // package
  EXPECT_EQ(r.i32(), 256);  // halftone mode
  EXPECT_EQ(r.i32(), 3);    // position
  r.boolean();
  EXPECT_TRUE(r.boolean());  // background
  // Only the length, 4 for this name. The characters follow three fields later, so it is kept for
  // units(), where text() would expect both together.
  const unsigned int length = r.u32();
  EXPECT_TRUE(r.boolean());  // into colour info
  EXPECT_EQ(r.u16(), 7);     // screen number
  EXPECT_EQ(r.u8(), 0);      // virtual
  EXPECT_EQ(r.units(length), QStringLiteral("Grün"));
  expectMarker(r, 0xA5A5, 4);
  expectTrailer(r);

  rec().RecordJob21(3, 1, {5, 6, 7}, {0, 0, 0});
  r = reader(21);
  EXPECT_EQ(r.u16(), 3);
  EXPECT_EQ(r.u8(), 1);
  // The two lists are stored interleaved, a screen and then its partner value, so a count of 3
  // means six integers to read.
  const int count = r.i32();
  std::vector<int> screens;
  for (int i = 0; i < count; ++i) {
    screens.push_back(r.i32());
    r.i32();
  }
  EXPECT_EQ(screens, (std::vector<int>{5, 6, 7}));
  expectTrailer(r);

  rec().RecordJob29(0x101, 1, 2, colour.Get(), QString(), 1, 3, 0, 4, 50);
  r = reader(29);
  EXPECT_EQ(r.u32(), 0x101u);
  EXPECT_EQ(r.u16(), 1);
  EXPECT_EQ(r.u16(), 2);
  expectMarker(r, 0x5A5A, 4);  // the non-thread-safe record
  EXPECT_TRUE(r.text().isEmpty());
  EXPECT_EQ(r.u8(), 1);
  EXPECT_EQ(r.u16(), 3);
  r.u8();
  EXPECT_EQ(r.u16(), 4);
  EXPECT_EQ(r.u16(), 50);
  expectTrailer(r);
}

// The device kind decides the layout in the middle of the record, so the same values are recorded
// and read once for each kind.
TEST_F(JobReadBack, OutputParametersComeBackForBothDeviceKinds) {
  _SimpleBrevannicStruct o;
  o.dbRepeatWidth = 1, o.dbHeight = 2, o.dbStartY = 3, o.uiRepCircum = 5, o.dbCircumference = 6;
  o.bstrPrintMaterial = QStringLiteral("Lack");
  _SimpleRasterParameterStruct raster;
  raster.graph = {0, 4095};
  raster.splinePoints = {1, 2, 3, 4, 5, 6};
  raster.flMaxDot = 99;
  for (const auto device : {TypeOfOutputDevice_NoneEndless, TypeOfOutputDevice_Endless}) {
    SCOPED_TRACE(device);
    rec().RecordJob37(9, 1, QStringLiteral("K"), QStringLiteral("C"), device, o, raster);
    JobReader r = reader(37);
    EXPECT_EQ(r.u16(), 9);
    EXPECT_EQ(r.u8(), 1);
    EXPECT_EQ(r.text(), QStringLiteral("K"));
    EXPECT_EQ(r.text(), QStringLiteral("C"));
    EXPECT_EQ(r.i32(), device);
    EXPECT_EQ(r.f64(), 1);  // repeat width
    for (int i = 0; i < 3; ++i) r.f64();
    // This branch has to follow the device just read: two doubles take 16 bytes where the other
    // kind has a single 4-byte integer, so the wrong branch would put every later field 12 bytes
    // off.
    if (device == TypeOfOutputDevice_NoneEndless) {
      EXPECT_EQ(r.f64(), 2);
      EXPECT_EQ(r.f64(), 3);
    } else {
      EXPECT_EQ(r.u32(), 5u);
    }
    EXPECT_EQ(r.f64(), 6);  // circumference
    r.f64();
    r.f64();
    r.i32();
    for (int i = 0; i < 5; ++i) r.f64();
    r.i32();
    r.i32();
    r.f64();
    EXPECT_EQ(r.text(), QStringLiteral("Lack"));
    r.i32();
    for (int i = 0; i < 6; ++i) r.f64();
    EXPECT_EQ(r.shorts(), raster.graph);
    r.i32();
    EXPECT_EQ(r.pointTable(), raster.splinePoints);
    r.i32();
    r.i32();
    for (int i = 0; i < 5; ++i) r.f64();
    r.u8();
    r.i32();
    r.u16();
    EXPECT_TRUE(r.text().isEmpty());
    r.f64();
    r.f32();
    // The last field before the trailer. Getting 99 here confirms that the widths of all the
    // unchecked reads above add up.
    EXPECT_EQ(r.f32(), 99.0f);
    expectTrailer(r);
  }
}

TEST_F(JobReadBack, QuickMaskJobsEndTheirPayloadWhereTheOffsetSays) {
  ComPtr<ICoordPolygon> triangle;
  ASSERT_EQ(createInstance<ICoordPolygon>(CLSID_CoordPolygon, triangle.ReleaseAndGetAddressOf()), S_OK);
  int xs[] = {1, 2, 3}, ys[] = {4, 5, 6};
  ASSERT_EQ(triangle->SetPointBuffersFP(xs, ys, 3, RoundMode_CenterFP, 11.8, 11.8), S_OK);
  rec().RecordJob44(triangle.Get(), 1, 5);
  JobReader r = reader(44);
  // The archive position just behind the payload, counted from the start of the archive and so
  // including the job code and this field itself.
  const std::uint64_t end = r.u64();
  EXPECT_EQ(r.i32(), 1);
  EXPECT_EQ(r.i32(), 5);
  const PolygonRecord p = r.polygon();
  EXPECT_EQ(p.roundMode, RoundMode_CenterFP);
  EXPECT_EQ(p.xs, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(p.ys, (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(r.position(), end);
  expectTrailer(r);

  rec().RecordJob44(nullptr, 4, 5);
  r = reader(44);
  // Without a polygon the payload is just 4 bytes of code, 8 of offset and two 4-byte integers,
  // which makes 20.
  EXPECT_EQ(r.u64(), 20u);

  rec().RecordJob45(2, 3, 1, true);
  r = reader(45);
  // Code, offset, two 16-bit numbers, an integer and a flag: 21 bytes.
  EXPECT_EQ(r.u64(), 4u + 8 + 2 + 2 + 4 + 1);
  // The braces matter: a braced initializer evaluates its reads from left to right, while the
  // arguments of an ordinary call have no fixed order and could take the fields in the wrong
  // sequence.
  EXPECT_EQ((std::tuple<unsigned short, unsigned short, int, bool>{r.u16(), r.u16(), r.i32(), r.boolean()}),
            std::tuple(2, 3, 1, true));
  expectTrailer(r);
}

TEST_F(JobReadBack, SimulationParametersComeBackInTheRecordersOrder) {
  _SimpleSimulationParameterStruct s;
  s.graph = {0, 10};
  s.eSimRasterMode = RasterMode_Circle, s.dbSimRasterLevel = 1, s.dbSimRasterLines = 2, s.dbSimRasterAngle = 3;
  s.boSimStructure = 1, s.inSimRandomLow = -1, s.inSimRandomHigh = 1, s.boSimContour = 1, s.dbSimContourValue = 4;
  rec().RecordJob52(6, QStringLiteral("Kunde"), QStringLiteral("Sim"), QStringLiteral("Drucker"), 600, 2, s);
  JobReader r = reader(52);
  EXPECT_EQ(r.u16(), 6);
  EXPECT_EQ(r.text(), QStringLiteral("Kunde"));
  EXPECT_EQ(r.text(), QStringLiteral("Sim"));
  EXPECT_EQ(r.text(), QStringLiteral("Drucker"));
  EXPECT_EQ((std::tuple<double, int, int>{r.f64(), r.i32(), r.i32()}), std::tuple(600.0, 2, int(RasterMode_Circle)));
  EXPECT_EQ((std::tuple<double, double, double>{r.f64(), r.f64(), r.f64()}), std::tuple(1.0, 2.0, 3.0));
  EXPECT_EQ(r.shorts(), s.graph);
  // No spline points were set, and the empty table still has to be read to reach the next field.
  EXPECT_TRUE(r.pointTable().empty());
  EXPECT_EQ(r.i32(), RasterGraphMode_Normal);
  EXPECT_EQ((std::tuple<int, int, int, int, double>{r.u8(), r.i32(), r.i32(), r.u8(), r.f64()}),
            std::tuple(1, -1, 1, 1, 4.0));
  expectTrailer(r);
}

// A damaged archive: the count is trusted by nothing.
TEST(JobReaderBounds, CountsBeyondTheBytesLeftAreRefusedWithoutReading) {
  // One damaged record, with the single read that has to refuse it.
  struct Case {
    const char* name;
    QByteArray bytes;
    std::function<void(JobReader&)> read;
  };
  // The large counts also catch size arithmetic done in 32 bits: 0x40000000 points of 4 bytes come
  // to 2^32, which would wrap to 0 and seem to fit. The others miss narrowly, such as a block that
  // announces 60 bytes with 59 following.
  const Case cases[] = {
      {"list count", Bytes().i32(0x7FFFFFFF).i32(1).bytes(), [](JobReader& r) { r.ints(); }},
      {"negative count", Bytes().i32(-1).bytes(), [](JobReader& r) { r.ints(); }},
      {"string length", Bytes().u32(0xFFFFFFFF).u16('a').bytes(), [](JobReader& r) { r.text(); }},
      {"value table", Bytes().u16(3).u16(1).u16(2).bytes(), [](JobReader& r) { r.shorts(); }},
      {"spline points", Bytes().u16(2).u16(1).u16(2).u16(3).bytes(), [](JobReader& r) { r.pointTable(); }},
      {"polygon points", Bytes().i32(0).f64(1).f64(1).u32(0x40000000).i32(0).i32(0).bytes(),
       [](JobReader& r) { r.polygon(); }},
      {"block", Bytes().i32(60).zeros(59).bytes(), [](JobReader& r) { r.block(); }},
      {"a value", Bytes().u8(1).bytes(), [](JobReader& r) { r.u16(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ComPtr<CBinFileArchiver> a(static_cast<CBinFileArchiver*>(CArchiver::CreateArchiver(ArchiverType_Binary)));
    a->Open(QStringLiteral("Damaged"), FileService_Memory, CFile::modeCreate);
    a->SaveBuffer(c.bytes.constData(), static_cast<UINT>(c.bytes.size()));
    // Saving left the position at the end, where any read would fail for lack of bytes and the
    // count would go untested.
    a->Seek(0, 0);
    JobReader r(*a);
    try {
      c.read(r);
      // Reached only when the read returns normally, which means the bad count was accepted.
      ADD_FAILURE() << "read past the record";
    } catch (const CVeyraException& e) {
      // The error number is compared too, so a failure raised for another reason does not pass as
      // a refusal.
      EXPECT_EQ(e.errNumber(), err::BadJobArgument);
    }
  }
}

}  // namespace
}  // namespace veyra::colorinfo::test
