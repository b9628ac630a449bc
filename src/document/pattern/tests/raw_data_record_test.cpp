// The raw data's stored record: golden bytes of every form and version in both byte
// orders, the 3.00 copy, damaged and newer records, and the XML extract.
#include <QFile>
#include <cmath>
#include <limits>

#include "framework/interfaces/tag_object.h"
#include "raw_data_fixture.h"
#include "tagfile/xml_archiver.h"
#include "testsupport/record_bytes.h"

namespace veyra::pattern::test::raw_data_record_test {

namespace {

using veyra::test::Bytes;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The bytes within an id all differ, so a swapped or misplaced byte shows up in the comparison.
const GUID kProject = GUID::parse("{01020304-0506-0708-090A-0B0C0D0E0F10}");
const GUID kFile = GUID::parse("{A1A2A3A4-B1B2-C1C2-D1D2-D3D4D5D6D7D8}");

Bytes& guid(Bytes& b, const GUID& g) {
  // The three leading fields are numbers and follow the byte order of b. The last eight bytes are
  // copied as they stand in both orders. Together they take 16 bytes.
  b.u32(g.Data1).u16(g.Data2).u16(g.Data3);
  return b.raw(QByteArray(reinterpret_cast<const char*>(g.Data4.data()), 8));
}

// The stored values of a current body.
struct Body {
  int w = 400, h = 250;
  // The two resolutions differ so that a mix-up of the axes shows: 400 / 10 is 40 mm wide, 250 / 8
  // is 31.25 mm high.
  double resX = 10, resY = 8;
  short kind = DropKind_Head;
  double drop = 7.5;
  GUID project = kProject, file = kFile;
  int mode = JobSizeMode_Variable;
  double job[4] = {1, 2, 3, 4};
  double factor = 2.5;
};

// A current record: the fields its version and sub id hold; extra bytes pad the body.
QByteArray current(bool intel, short sub, short version, const Body& v = {}, int extra = 0) {
  Bytes body(intel);
  // These fields take 4 + 4 + 8 + 8 + 2 + 8 = 34 bytes. The project id brings version 100 to 50,
  // the file id version 101 to 66. In version 102 sub id 10 ends at 74 with the factor, and sub id
  // 0 at 102 with the mode and the rectangle.
  body.v(v.w).v(v.h).f64(v.resX).f64(v.resY).i16(v.kind).f64(v.drop);
  guid(body, v.project);
  if (version >= 101) guid(body, v.file);
  if (version >= 102 && sub == 10) body.f64(v.factor);
  if (version >= 102 && sub == 0) {
    body.v(v.mode);
    // Mode None is stored without a rectangle, so such a body ends after 70 bytes.
    if (v.mode != JobSizeMode_None)
      for (double d : v.job) body.f64(d);
  }
  body.zeros(extra);
  Bytes all(intel);
  // The head takes 14 bytes: three 16-bit ids and a 64-bit length. The length counts the extra
  // bytes too, so a reader can step over them.
  return all.head(16984, sub, version, body.size()).raw(body.data()).data();
}

// An older record (main id 600, 32-bit length).
QByteArray legacy(bool intel, short version) {
  Bytes body(intel);
  // The texts have fixed widths of 10 + 3 + 57 = 70 bytes. The doubles follow as width, height and
  // drop in millimetres, then the resolution Y before X, which makes 110 bytes. The order of the
  // last two matters to the offsets used for the damaged records.
  body.ansi("D4711", 10).ansi("FxS", 3).ansi("roses", 57).f64(40).f64(25).f64(3).f64(8).f64(10);
  // Version 101 adds 2 + 4 + 2 + 12 = 20 bytes. They have to come back unchanged when the older
  // form is saved.
  if (version >= 101) body.i16(-2).u32(70000).u16(9).u32(1).u32(2).u32(3);
  Bytes all(intel);
  return all.head(600, 0, version, body.size()).raw(body.data()).data();
}

ComPtr<ITagObject> tagOf(IRawData* raw) {
  ComPtr<ITagObject> t;
  EXPECT_EQ(queryInterface(raw, &t), S_OK);
  return t;
}

HRESULT load(IRawData* raw, const QByteArray& bytes, bool intel) {
  // The failure value stands if the callback is not run, so a load that did not happen cannot pass
  // for a success.
  HRESULT hr = E_FAIL;
  veyra::test::reading(bytes, intel, [&](CBinFileArchiver* a) { hr = tagOf(raw)->LoadTagObj_COM(a); });
  return hr;
}

// Saving can change the object: a raw data whose file identification is zero gets one here. A test
// that compares ids must read them again afterwards.
QByteArray save(IRawData* raw, bool intel, _EVersionToSave form = VersionToSave_Current) {
  return veyra::test::written(intel,
                              [&](CBinFileArchiver* a) { EXPECT_EQ(tagOf(raw)->SaveTagObj_COM(a, form), S_OK); });
}

std::array<double, 4> jobOf(IRawData* raw) {
  std::array<double, 4> j{};
  raw->GetJobSize(&j[0], &j[1], &j[2], &j[3]);
  return j;
}

}  // namespace

TEST(RawDataRecord, TheCurrentRecordReadsAndWritesTheSameBytesInBothByteOrders) {
  for (bool intel : {true, false}) {
    SCOPED_TRACE(intel ? "Intel" : "Motorola");
    for (short sub : {0, 10}) {
      SCOPED_TRACE(sub);
      auto raw = makeRawData();
      const QByteArray golden = current(intel, sub, 102);
      // This checks the test's own builder first, so that a wrong golden record is not mistaken
      // for a reading error.
      ASSERT_EQ(golden.size(), 14 + (sub == 0 ? 102 : 74));
      ASSERT_EQ(load(raw.get(), golden, intel), S_OK);
      unsigned w = 0, h = 0;
      double rx = 0, ry = 0, drop = 0, factor = 0;
      _EDropKind kind{};
      GUID project, file;
      raw->GetWidthPixel(&w);
      raw->GetHeightPixel(&h);
      raw->GetResX(&rx);
      raw->GetResY(&ry);
      raw->GetDropmm(&drop);
      raw->GetDropKind(&kind);
      raw->GetProjectIdentification(&project);
      raw->GetFileIdentification(&file);
      raw->GetResolutionFactor(&factor);
      EXPECT_EQ((std::array{w, h}), (std::array{400u, 250u}));
      EXPECT_EQ((std::array{rx, ry, drop}), (std::array{10.0, 8.0, 7.5}));
      EXPECT_EQ(kind, DropKind_Head);
      EXPECT_EQ(project, kProject);
      EXPECT_EQ(file, kFile);
      // Sub id 0 has no field for the factor, so the value 1.0 of a new raw data remains although
      // Body holds 2.5.
      EXPECT_EQ(factor, sub == 10 ? 2.5 : 1.0);
      if (sub == 0) {
        EXPECT_EQ(jobOf(raw.get()), (std::array{1.0, 2.0, 3.0, 4.0}));
      }
      EXPECT_EQ(save(raw.get(), intel), golden);

      // The 3.00 copy: the first 66 bytes (with the factor for sub id 10) under version 101/102.
      const int body300 = sub == 0 ? 66 : 74;
      // Sub id 0 loses the mode and the rectangle (102 - 36 = 66), so its head needs a new version
      // and length. For sub id 10 nothing is cut and the copy equals the golden record.
      const QByteArray copy300 =
          Bytes(intel).head(16984, sub, sub == 0 ? 101 : 102, body300).raw(golden.mid(14, body300)).data();
      EXPECT_EQ(save(raw.get(), intel, VersionToSave_3_00), copy300);
    }
  }
}

TEST(RawDataRecord, OlderVersionsOfTheCurrentRecordAreReadAndSavedInTheNewestForm) {
  for (bool intel : {true, false}) {
    SCOPED_TRACE(intel ? "Intel" : "Motorola");
    // Version 100 has no file identification: it stays zero and the next save makes one.
    auto raw = makeRawData();
    ASSERT_EQ(load(raw.get(), current(intel, 0, 100), intel), S_OK);
    GUID file;
    raw->GetFileIdentification(&file);
    EXPECT_TRUE(file.isNull());
    _EJobSizeMode mode{};
    raw->GetJobSizeMode(&mode);
    EXPECT_EQ(mode, JobSizeMode_SingleRepeat);
    // Neither a mode nor a rectangle is stored in version 100. The mode stays at single repeat,
    // and the rectangle is worked out from the loaded size: 400 / 10 and 250 / 8.
    EXPECT_EQ(jobOf(raw.get()), (std::array{0.0, 0.0, 40.0, 31.25}));
    const QByteArray saved = save(raw.get(), intel);
    ASSERT_EQ(saved.size(), 14 + 102);
    EXPECT_EQ(saved.mid(0, 6), Bytes(intel).v(short(16984)).v(short(0)).v(short(102)).data());
    // The new identification is not known beforehand, so it is read back from the object and put
    // into the expected record.
    raw->GetFileIdentification(&file);
    EXPECT_FALSE(file.isNull());
    Body expected;
    expected.file = file;
    expected.mode = JobSizeMode_SingleRepeat;
    expected.job[0] = 0, expected.job[1] = 0, expected.job[2] = 40, expected.job[3] = 31.25;
    EXPECT_EQ(saved, current(intel, 0, 102, expected));

    // Version 101 brings the file identification; the job mode keeps its value.
    auto v101 = makeRawData();
    // A mode other than the one a new raw data starts with, so that keeping it can be told from
    // resetting it.
    ASSERT_EQ(v101->SetJobSizeMode(JobSizeMode_UseOutputData), S_OK);
    ASSERT_EQ(load(v101.get(), current(intel, 0, 101), intel), S_OK);
    v101->GetFileIdentification(&file);
    v101->GetJobSizeMode(&mode);
    EXPECT_EQ(file, kFile);
    EXPECT_EQ(mode, JobSizeMode_UseOutputData);
  }
}

TEST(RawDataRecord, TheStoredJobModeDecidesTheRectangle) {
  struct Case {
    int stored;
    _EJobSizeMode mode;
    std::array<double, 4> job;
  };
  // 400 x 250 pixels at 10 x 8: 40 x 31.25 mm; the stored rectangle is 5, 5, 10, 10.
  for (const Case& c : {Case{JobSizeMode_SingleRepeat, JobSizeMode_SingleRepeat, {0, 0, 40, 31.25}},
                        Case{JobSizeMode_None, JobSizeMode_SingleRepeat, {0, 0, 40, 31.25}},
                        Case{JobSizeMode_Variable, JobSizeMode_Variable, {5, 5, 10, 10}}}) {
    SCOPED_TRACE(c.stored);
    Body b;
    b.mode = c.stored;
    // The rectangle 5, 5, 10, 10 differs from the repeat, which shows which of the two won. For
    // mode None it is not written at all, and for single repeat it is stored but replaced by the
    // repeat.
    std::fill(std::begin(b.job), std::end(b.job), 5.0);
    b.job[2] = b.job[3] = 10;
    auto raw = makeRawData();
    ASSERT_EQ(load(raw.get(), current(true, 0, 102, b), true), S_OK);
    _EJobSizeMode mode{};
    raw->GetJobSizeMode(&mode);
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(jobOf(raw.get()), c.job);
  }
}

TEST(RawDataRecord, TheOlderFormReadsItsTextsAndIsWrittenBackWithItsLegacyValues) {
  for (bool intel : {true, false}) {
    for (short version : {100, 101}) {
      SCOPED_TRACE(testing::Message() << (intel ? "Intel " : "Motorola ") << version);
      auto raw = makeRawData();
      const QByteArray golden = legacy(intel, version);
      ASSERT_EQ(golden.size(), 10 + (version == 100 ? 110 : 130));
      ASSERT_EQ(load(raw.get(), golden, intel), S_OK);
      QString id, description;
      char fixed = 0;
      double w = 0, h = 0, rx = 0, ry = 0, drop = 0;
      raw->GetIdentification(&id);
      raw->GetDescription(&description);
      raw->HasFixedShading(&fixed);
      raw->GetWidthmm(&w);
      raw->GetHeightmm(&h);
      raw->GetResX(&rx);
      raw->GetResY(&ry);
      raw->GetDropmm(&drop);
      EXPECT_EQ(id, "D4711");
      EXPECT_EQ(description, "roses");
      EXPECT_EQ(fixed, 1);
      EXPECT_EQ((std::array{w, h, rx, ry, drop}), (std::array{40.0, 25.0, 10.0, 8.0, 3.0}));
      ComPtr<ITagObject> tag = tagOf(raw.get());
      short main = 0;
      tag->GetMainID_COM(&main);
      EXPECT_EQ(main, 16984);  // a later save writes the current body
      // This save must leave the legacy values alone, because the same object is written in the
      // older form next.
      EXPECT_EQ(save(raw.get(), intel).size(), 14 + 102);
      ASSERT_EQ(tag->UpdateMainID_COM(0), S_OK);  // the older form on purpose
      EXPECT_EQ(save(raw.get(), intel), golden);
    }
  }
}

TEST(RawDataRecord, ANewerVersionIsReadAsFarAsItIsKnownUpToTheTagFilesLimit) {
  auto raw = makeRawData();
  // The eight padding bytes count as fields of version 103, and "next" stands for the data that
  // follows. The reader must stop at 14 + 102 + 8 = 124, which it can know from the stored length
  // alone.
  const QByteArray v103 = current(true, 0, 103, Body{}, 8) + QByteArray("next");
  veyra::test::reading(v103, true, [&](CBinFileArchiver* a) {
    ASSERT_EQ(tagOf(raw.get())->LoadTagObj_COM(a), S_OK);
    EXPECT_EQ(a->GetPosition(), std::uint64_t(v103.size() - 4));  // behind the whole record
  });
  short version = 0;
  tagOf(raw.get())->GetVersion_COM(&version);
  // The object reports the version it would write, not the 103 it has read.
  EXPECT_EQ(version, 102);

  auto newer = makeRawData();
  EXPECT_EQ(load(newer.get(), current(true, 0, 1000), true), E_FAIL);
  EXPECT_EQ(lastError(newer.get()), 4133);
}

TEST(RawDataRecord, ADamagedRecordIsRefusedAndChangesNothing) {
  struct Case {
    const char* what;
    QByteArray bytes;
  };
  // Builds a valid record with one value changed, so that a refusal has a single cause.
  const auto with = [](auto change) {
    Body b;
    change(b);
    return current(false, 0, 102, b);
  };
  QByteArray shortBody = current(false, 0, 102);
  // The head honestly says 60 bytes, but version 102 needs more: the cut falls inside the file
  // identification, which runs from byte 50 to 66.
  shortBody = Bytes(false).head(16984, 0, 102, 60).raw(shortBody.mid(14, 60)).data();
  QByteArray shortJob = current(false, 0, 102);
  // After 66 bytes and the 4 of the mode, 10 of the rectangle's 32 bytes are left.
  shortJob = Bytes(false).head(16984, 0, 102, 80).raw(shortJob.mid(14, 80)).data();
  QByteArray legacyZeroRes = legacy(false, 100);
  // Skips the head (10), the texts (70) and four doubles (32) to reach the fifth.
  legacyZeroRes.replace(10 + 70 + 32, 8, QByteArray(8, '\0'));  // resolution X
  QByteArray legacyTiny = legacy(false, 100);
  // 0.01 mm at 10 px/mm is 0.1 pixel, which rounds to a width of 0.
  legacyTiny.replace(10 + 70, 8, Bytes(false).f64(0.01).data());  // width 0.01 mm at 10 px/mm
  const Case cases[] = {
      {"resolution 0", with([](Body& b) { b.resX = 0; })},
      {"resolution -8", with([](Body& b) { b.resY = -8; })},
      {"resolution NaN", with([](Body& b) { b.resY = kNaN; })},
      {"resolution 2000", with([](Body& b) { b.resX = 2000; })},
      {"width 0", with([](Body& b) { b.w = 0; })},
      {"height -5", with([](Body& b) { b.h = -5; })},
      {"drop kind 5", with([](Body& b) { b.kind = 5; })},
      {"drop NaN", with([](Body& b) { b.drop = kNaN; })},
      {"job mode 7", with([](Body& b) { b.mode = 7; })},
      {"job width infinite", with([](Body& b) { b.job[2] = std::numeric_limits<double>::infinity(); })},
      {"body shorter than its version", shortBody},
      {"job rectangle cut short", shortJob},
      {"older form with resolution 0", legacyZeroRes},
      {"older form with a width of no pixel", legacyTiny},
      {"older form cut short", Bytes(false).head(600, 0, 101, 120).raw(legacy(false, 101).mid(10, 120)).data()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto raw = makeRawData();
    // Values that differ from those in the records, so that a half-applied load would show below.
    ASSERT_EQ(raw->SetAllmm(30, 20, 2, DropKind_Side, 10, 10), S_OK);
    ASSERT_EQ(raw->SetDescription(QStringLiteral("kept")), S_OK);
    EXPECT_EQ(load(raw.get(), c.bytes, false), E_FAIL);
    EXPECT_EQ(lastError(raw.get()), 4103);
    double w = 0, h = 0, rx = 0, drop = 0;
    QString description;
    raw->GetWidthmm(&w);
    raw->GetHeightmm(&h);
    raw->GetResX(&rx);
    raw->GetDropmm(&drop);
    raw->GetDescription(&description);
    EXPECT_EQ((std::array{w, h, rx, drop}), (std::array{30.0, 20.0, 10.0, 2.0}));
    EXPECT_EQ(description, "kept");
  }
}

TEST(RawDataRecord, ADropBeyondTheRepeatLoadsAndFailsTheCheck) {
  Body b;
  b.kind = DropKind_Side;
  // 250 pixels at 8 px/mm are 31.25 mm. Such a drop is no reason to refuse the record; the later
  // Check reports it with 4102.
  b.drop = 31.25;  // the whole height
  auto raw = makeRawData();
  ASSERT_EQ(load(raw.get(), current(true, 0, 102, b), true), S_OK);
  EXPECT_EQ(raw->Check(PatternAccess_Read), E_FAIL);
  EXPECT_EQ(lastError(raw.get()), 4102);
}

TEST_F(RawDataTest, LoadingAnotherDropIsAnnouncedOnlyToAValidDesign) {
  for (_ECreationMode mode : {CreationMode_Open, CreationMode_None}) {
    SCOPED_TRACE(mode);
    // A new raw data starts with a drop of 0, so loading 7.5 is a change in both rounds.
    raw = makeRawData();
    attach();
    design->creationMode = mode;
    ASSERT_EQ(load(raw.get(), current(true, 0, 102), true), S_OK);
    EXPECT_EQ(log->kinds().size(), mode == CreationMode_None ? 0u : 1u);
    if (!log->events.empty()) {
      EXPECT_EQ(log->events[0].event, ObserverEvent_DropChanged);
    }
    log->events.clear();
    ASSERT_EQ(load(raw.get(), current(true, 0, 102), true), S_OK);  // the same drop again
    EXPECT_TRUE(log->events.empty());
    // The raw data ends before its design is replaced in the next round, the same order as in the
    // fixture's destructor.
    raw.reset();
    design->RemoveObserver(log.Get());
  }
}

// A record loaded back (as an undo does) gives the containers its drop, as SetDropmm does.
TEST_F(RawDataTest, LoadingAnotherDropGivesEveryContainerItsDropPixel) {
  attach(2);
  size(400, 250);
  ASSERT_EQ(raw->SetDropKind(DropKind_Side), S_OK);
  const QByteArray withoutDrop = save(raw.get(), true);
  ASSERT_EQ(raw->SetDropmm(10), S_OK);
  const QByteArray withDrop = save(raw.get(), true);
  // The calls above have already told the containers about drops; clearing leaves just what the
  // loads send.
  for (const auto& c : design->containers) c->drops.clear();
  ASSERT_EQ(load(raw.get(), withoutDrop, true), S_OK);
  for (const auto& c : design->containers) EXPECT_EQ(c->drops, std::vector<int>{0});
  ASSERT_EQ(load(raw.get(), withDrop, true), S_OK);
  // The list was not cleared after the first load, so its 0 comes first. 10 mm at 10 px/mm gives
  // the 100.
  for (const auto& c : design->containers) EXPECT_EQ(c->drops, (std::vector<int>{0, 100}));
}

TEST(RawDataRecord, TheXMLExtractWritesTheGeometryOnlyWhenItsRecordIsAsked) {
  auto raw = makeRawData();
  ASSERT_EQ(load(raw.get(), current(true, 0, 102), true), S_OK);
  const auto extract = [&](std::vector<_XMLTagID> ids) {
    const QString path = veyra::test::freshDir("xml") + "/r.xml";
    {
      // The inner block ends the archiver before the file is opened for reading.
      CXMLFileArchiver x;
      x.Open(path, FileService_Stdio, CFile::modeCreate | CFile::modeWrite);
      EXPECT_EQ(tagOf(raw.get())->ExtractAsTagXML_COM(&x, static_cast<unsigned short>(ids.size()), ids.data()), S_OK);
    }
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
  };
  const QString head = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n");
  EXPECT_EQ(extract({}), head);
  // Both parts of the id must match: 16984 with sub id 10 does not select this record, whose sub
  // id is 0.
  EXPECT_EQ(extract({{16984, 10}, {17089, 0}}), head);
  // The unrelated id in front is passed over. Numbers have six decimals and the ids are in lower
  // case without braces. The job rectangle is not part of the extract.
  EXPECT_EQ(extract({{1, 1}, {16984, 0}}),
            head +
                "<RawData>\r\n<WidthInPixel>400</WidthInPixel>\r\n<HeightInPixel>250</HeightInPixel>\r\n"
                "<ResolutionXInPixelPerMm>10.000000</ResolutionXInPixelPerMm>\r\n"
                "<ResolutionYInPixelPerMm>8.000000</ResolutionYInPixelPerMm>\r\n<DropKind>2</DropKind>\r\n"
                "<DropInMm>7.500000</DropInMm>\r\n"
                "<ProjectIdentifier>01020304-0506-0708-090a-0b0c0d0e0f10</ProjectIdentifier>\r\n"
                "<FileIdentifier>a1a2a3a4-b1b2-c1c2-d1d2-d3d4d5d6d7d8</FileIdentifier>\r\n</RawData>\r\n");
}

}  // namespace veyra::pattern::test::raw_data_record_test
