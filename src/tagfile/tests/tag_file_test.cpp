// Tag records: the golden bytes, the search, loads and saves, the 3.00 form, and files
// from outside that must not be trusted.
#include <sys/wait.h>
#include <unistd.h>

#include "tagfile/date_and_time.h"
#include "tagfile/header_archiver.h"
#include "testsupport/tag_test_support.h"

namespace tag_file_test {

using namespace tagtest;

namespace {

// Twelve bytes of payload after a 14-byte header make a 26-byte record; the offsets and length
// fields in the tests below count on this size.
const QByteArray kPayload12 = "0123456789AB";

// A design file made of the given records (after the header), opened for reading.
struct DesignFile {
  explicit DesignFile(const QString& name, bool intel = true) : path(veyra::test::freshDir(name) + "/d.ziz") {
    // The byte order is set before opening, so the header and the records that follow agree on it.
    writer.SetIntel(intel);
    writer.Open(path, FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
  }
  // The tag is taken by value because saving may change it, for instance its length; this also
  // lets tests pass temporaries.
  void add(BlobTag tag) { tag.SaveTagObj(&writer, VersionToSave_Current); }
  // The writer is closed first so that its data is in the file before the reader opens it. No
  // record can be added after this call.
  CHeaderBinFileArchiver& reopen() {
    writer.Close();
    reader.Open(path, FileService_File64, CFile::modeRead);
    return reader;
  }
  QString path;
  CHeaderBinFileArchiver writer, reader;
};

}  // namespace

// Records start at byte 112, after the file header. Each holds main ID, sub ID and version in 2
// bytes each, then the length and the payload. Bit 0x4000 in the main ID selects an 8-byte length:
// 16984 is 0x4258 and has it, 600 is 0x0258 and gets a 4-byte length. The headers therefore take
// 14 and 10 bytes.
TEST(TagFile, RecordBytesOfBothForms) {
  DesignFile le("golden_le");
  le.add(BlobTag(16984, 0, 102, kPayload12));
  le.add(BlobTag(600, 0, 100, "xy"));
  le.reopen();
  EXPECT_EQ(readAll(le.path).mid(112),
            hex("5842000066000c00000000000000") + kPayload12 + hex("580200006400 02000000") + "xy");

  DesignFile be("golden_be", false);
  be.add(BlobTag(16984, 0, 102, kPayload12));
  be.reopen();
  EXPECT_EQ(readAll(be.path).mid(112), hex("4258000000660000000000 00000c") + kPayload12);
}

TEST(TagFile, AShortLengthRecordComesBackWithTheFlag) {
  DesignFile f("short_form");
  f.add(BlobTag(600, 3, 100, "xy"));
  auto& a = f.reopen();
  BlobTag t(600, 3, 100);
  a.Seek(112, CFile::begin);
  t.LoadTagObj(&a);
  // Loading sets the flag: 600 + 0x4000 = 16984. The tag length of 14 equals the size of a long
  // header (2 + 2 + 2 + 8), although this record's header takes 10 bytes in the file.
  EXPECT_EQ(t.GetMainID(), 16984);
  EXPECT_EQ(t.GetTagLength(), 14u);
  EXPECT_EQ(t.payload, "xy");
}

TEST(TagFile, LookForFindsFirstMatchOrTellsWhy) {
  DesignFile f("lookfor");
  f.add(BlobTag(16584, 0, 101, "color"));
  f.add(BlobTag(16984, 0, 102, kPayload12));
  f.add(BlobTag(16984, 0, 105, "later"));
  auto& a = f.reopen();
  // In a query, -1 matches any sub ID or version. Error 4132 means that the IDs exist but not in
  // that version, 4131 that no record has those IDs. The third case follows a hit on the last
  // record and still gets 4132, so a search does not simply continue from where the previous one
  // ended.
  const struct {
    short main, sub, version;
    int error;
    short foundVersion;
  } cases[] = {
      {16984, 0, -1, 0, 102},  {16984, -1, 105, 0, 105}, {16984, 0, 103, 4132, 0},
      {17784, 0, -1, 4131, 0}, {16984, 7, -1, 4131, 0},  {600, 0, -1, 4131, 0},  // the length flag counts
  };
  for (const auto& c : cases) {
    BlobTag t(c.main, c.sub, c.version);
    EXPECT_EQ(errorOf([&] { t.LookFor(&a, 0); }), c.error) << c.main << "/" << c.sub << "/" << c.version;
    if (!c.error) {
      EXPECT_EQ(t.GetVersion(), c.foundVersion);
      EXPECT_EQ(t.GetSubID(), 0);
    } else {
      EXPECT_EQ(t.GetVersion(), c.version) << "the query comes back";
      EXPECT_EQ(t.GetSubID(), c.sub);
    }
  }
  BlobTag t(16984, 0, 102);
  // With 1 the archive is left at the start of the record found, here 112 + 14 + 5 = 131, after
  // the "color" record. With 0 it is left behind the header, at 145, ready for the payload.
  t.LookFor(&a, 1);
  EXPECT_EQ(a.GetPosition(), 112u + 14 + 5);
  t.LookFor(&a, 0);
  EXPECT_EQ(a.GetPosition(), 112u + 14 + 5 + 14);

  BlobTag loaded(0, 0, 0);
  // The IDs passed in replace those of the object on success; after a failed search the object
  // keeps its own, as the next lines check.
  loaded.LookForAndLoad(&a, 16984, 0, 105);
  EXPECT_EQ(loaded.payload, "later");
  BlobTag missing(1, 2, 3);
  EXPECT_EQ(errorOf([&] { missing.LookForAndLoad(&a, 17784, 0, -1); }), 4131);
  EXPECT_EQ(missing.GetMainID(), 1);
  EXPECT_EQ(missing.GetVersion(), 3);
}

TEST(TagFile, EmptyChainHasNothing) {
  DesignFile f("empty");
  auto& a = f.reopen();
  BlobTag t(16984, 0, -1);
  EXPECT_EQ(errorOf([&] { t.LookFor(&a, 0); }), 4131);
}

TEST(TagFile, LoadLeavesTheArchiveAfterThePayload) {
  DesignFile f("partial");
  f.add(BlobTag(16984, 0, 102, kPayload12));
  f.add(BlobTag(16984, 10, 102, "next"));
  auto& a = f.reopen();
  a.Seek(112, CFile::begin);
  BlobTag t(16984, 0, 102);
  // The tag reads only 3 of its 12 bytes, but the archive must still end at 138, taken from the
  // announced length. Otherwise the next load would start inside this payload.
  t.readLimit = 3;
  t.LoadTagObj(&a);
  EXPECT_EQ(t.payload, "012");
  EXPECT_EQ(a.GetPosition(), 112u + 14 + 12);
  BlobTag next(16984, 10, 102);
  next.LoadTagObjFrom(&a, 112 + 14 + 12);
  EXPECT_EQ(next.payload, "next");
  EXPECT_EQ(a.GetPosition(), a.GetLength());

  BlobTag wrong(16984, 20, 102);
  // Unlike a failed search, a load that meets the wrong sub ID does not restore the query.
  EXPECT_EQ(errorOf([&] { wrong.LoadTagObjFrom(&a, 112); }), 4134);
  EXPECT_EQ(wrong.GetSubID(), 0) << "the header just read is kept";
}

TEST(TagFile, SaveAtBeyondTheEndAppends) {
  DesignFile f("saveat");
  f.add(BlobTag(16984, 0, 102, "a"));
  BlobTag b(16984, 10, 102, "b");
  // Position 100000 lies past the end, so the record goes directly behind the first one, at 127,
  // and leaves no gap.
  b.SaveTagObjAt(&f.writer, 100000, VersionToSave_Current);
  BlobTag c(16984, 0, 102, "c");
  // Overwriting in place works because both records take 15 bytes; another payload length would no
  // longer lead to the record at 127.
  c.SaveTagObjAt(&f.writer, 112, VersionToSave_Current);  // overwrites the first record in place
  auto& a = f.reopen();
  EXPECT_EQ(a.GetLength(), 112u + 2 * 15);
  BlobTag t(16984, 10, -1);
  t.LookForAndLoad(&a, 16984, 10, -1);
  EXPECT_EQ(t.payload, "b");
  t.LookForAndLoad(&a, 16984, 0, -1);
  EXPECT_EQ(t.payload, "c");
}

TEST(TagFile, Form300) {
  DesignFile f("form300");
  // Two ways to have no 3.00 form: an ID combination without a counterpart, and a tag that
  // declines by itself. Both saves succeed and write nothing.
  BlobTag notInTable(16984, 30, 100, "zz");
  notInTable.SaveTagObj(&f.writer, VersionToSave_3_00);
  BlobTag none(16984, 0, 102, "zz");
  none.form300 = false;
  none.SaveTagObj(&f.writer, VersionToSave_3_00);
  EXPECT_EQ(f.writer.GetLength(), 112u) << "objects without a 3.00 form are left out";
  BlobTag raw(600, 10, 110, "rd");  // the short form is irrelevant: 3.00 records carry 64-bit lengths
  raw.SetMainID(16984);
  raw.SaveTagObj(&f.writer, VersionToSave_3_00);
  BlobTag colorway(17089, 10, 110, "cw");
  colorway.SaveTagObj(&f.writer, VersionToSave_3_00);
  auto& a = f.reopen();
  // The 3.00 form stores its own IDs and version: version 110 becomes 102 (0x66), and main ID
  // 17089 is written as 16984 with version 101 (0x65).
  EXPECT_EQ(readAll(f.path).mid(112),
            hex("58420a0066000200000000000000") + "rd" + hex("58420a0065000200000000000000") + "cw");
  BlobTag back(17089, 10, -1);
  // The first record takes 14 + 2 bytes, hence the 16. A tag asking for 17089 accepts the 3.00
  // record stored under 16984 and takes over that ID.
  back.LoadTagObjFrom(&a, 112 + 16);
  EXPECT_EQ(back.payload, "cw");
  EXPECT_EQ(back.GetMainID(), 16984);
}

TEST(TagFile, VersionRules) {
  BlobTag t(1, 0, 0);
  // The wildcard -1 is the lowest version allowed.
  t.SetVersion(-1);
  EXPECT_EQ(t.GetVersion(), -1);
  EXPECT_EQ(errorOf([&] { t.SetVersion(-2); }), 4130);

  DesignFile f("version");
  // Version 1000 is refused on loading even though the query accepts any version.
  f.add(BlobTag(16984, 0, 1000, "new"));
  auto& a = f.reopen();
  a.Seek(112, CFile::begin);
  BlobTag n(16984, 0, -1);
  EXPECT_EQ(errorOf([&] { n.LoadTagObj(&a); }), 4133);
  EXPECT_EQ(errorOf([&] { n.LoadTagObjFrom(&a, 112); }), 4133);
}

TEST(TagFile, DateAndTimeRecord) {
  DesignFile f("date");
  CDateAndTime d;
  d.SetTime(0);
  const QString text = d.GetString();
  EXPECT_EQ(text.size(), 19);
  d.SaveTagObj(&f.writer, VersionToSave_Current);
  auto& a = f.reopen();
  const QByteArray rec = readAll(f.path).mid(112);
  // The 36 bytes are a 14-byte header and a payload of 22 (0x16): two bytes before the text, 19
  // characters and one byte after it.
  ASSERT_EQ(rec.size(), 36);
  EXPECT_EQ(rec.left(16), hex("004000006400160000000000000000 00"));
  EXPECT_EQ(rec.mid(16, 19), text.toLatin1());
  // It starts with a different format to show that loading replaces it.
  CDateAndTime back(DateAndTimeFormat_Time);
  back.LookForAndLoad(&a, 0x4000, 0, 100);
  EXPECT_EQ(back.GetFormat(), DateAndTimeFormat_YearMonthDayTime);
  EXPECT_EQ(back.GetString(), text);
  EXPECT_EQ(CDateAndTime::Format(0, 9), QString());
  // Time 0 is shown in local time, so west of Greenwich it still falls on the last day of 1969.
  EXPECT_TRUE(CDateAndTime::Format(0, DateAndTimeFormat_DayMonthNameYear).contains("-Jan-1970") ||
              CDateAndTime::Format(0, DateAndTimeFormat_DayMonthNameYear).contains("-Dec-1969"));
}

TEST(TagFile, RecordsReadBackInAnotherProcess) {
  const QString dir = veyra::test::freshDir("crossprocess");
  // Writing in a child process ensures that the reader depends on the files alone, not on state
  // left in memory.
  const pid_t child = fork();
  if (child == 0) {
    for (bool intel : {true, false}) {
      CHeaderBinFileArchiver w;
      w.SetIntel(intel);
      w.Open(dir + (intel ? "/le.ziz" : "/be.ziz"), FileService_File64, CFile::modeCreate | CFile::modeWrite);
      BlobTag(16984, 0, 102, kPayload12).SaveTagObj(&w, VersionToSave_Current);
      // The same tag is saved a second time in its 3.00 form, which the parent finds under version
      // 101.
      BlobTag(16984, 0, 102, kPayload12).SaveTagObj(&w, VersionToSave_3_00);
      w.Close();
    }
    // _exit skips the exit handlers and the rest of the test run, which belong to the parent.
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_EQ(WEXITSTATUS(status), 0);
  for (bool intel : {true, false}) {
    CHeaderBinFileArchiver r;
    r.Open(dir + (intel ? "/le.ziz" : "/be.ziz"), FileService_File64, CFile::modeRead);
    // The reader is never told the byte order, so it has to take it from the file.
    EXPECT_EQ(r.GetIntel(), intel);
    BlobTag current(16984, 0, 102), old(16984, 0, 101);
    current.LookForAndLoad(&r, 16984, 0, 102);
    old.LookForAndLoad(&r, 16984, 0, 101);
    EXPECT_EQ(current.payload, kPayload12);
    EXPECT_EQ(old.payload, kPayload12);
  }
}

// --- files from outside ---

namespace {

// A file of the header followed by raw record bytes, opened for reading.
struct RawFile {
  RawFile(const QString& name, const QByteArray& records) : path(veyra::test::freshDir(name) + "/x.ziz") {
    // "II" and 110 zero bytes make up the 112 bytes of the header; the records given to this
    // helper are little-endian.
    writeAll(path, QByteArray("II") + QByteArray(110, 0) + records);
    a.Open(path, FileService_File64, CFile::modeRead);
    a.Seek(112, CFile::begin);
  }
  QString path;
  CHeaderBinFileArchiver a;
};

}  // namespace

TEST(TagFileUntrusted, LengthBeyondTheFile) {
  const QByteArray longRecord = hex("5842000066000d00000000000000") + kPayload12;  // announces 13, holds 12
  RawFile f("beyond", longRecord);
  BlobTag t(16984, 0, -1);
  EXPECT_EQ(errorOf([&] { t.LoadTagObj(&f.a); }), 4135);
  EXPECT_TRUE(t.payload.isEmpty()) << "nothing was read from the record";
  // Only a record that matches the query is refused for its length. For any other, as in the last
  // check, the search ends as if nothing was found.
  EXPECT_EQ(errorOf([&] { t.LoadTagObjFrom(&f.a, 112); }), 4135);
  EXPECT_EQ(errorOf([&] { t.LookFor(&f.a, 0); }), 4135);
  BlobTag other(16984, 10, -1);
  EXPECT_EQ(errorOf([&] { other.LookFor(&f.a, 0); }), 4131);
}

TEST(TagFileUntrusted, SearchNeverGoesBackwards) {
  // Lengths that, read as signed offsets, point back at the record itself or before the file.
  for (const char* length : {"f2ffffffffffffff", "0000000000000080", "ffffffffffffffff"}) {
    // The second record starts at 138 and its header ends at 152. The first length, read as
    // signed, is -14 and leads back to 138, so a search that followed it would never end.
    RawFile f("backwards", hex("5842000066000c00000000000000") + kPayload12 + hex("58420a006600") + hex(length));
    BlobTag t(16984, 20, -1);
    EXPECT_EQ(errorOf([&] { t.LookFor(&f.a, 0); }), 4131) << length;
  }
}

TEST(TagFileUntrusted, TruncatedHeaders) {
  // Only 7 of the 14 header bytes are present. A load reports the end of the file, while a search
  // treats the fragment as the end of the chain.
  RawFile f("truncated", hex("58420000660004"));
  BlobTag t(16984, 0, -1);
  EXPECT_EQ(errorOf([&] { t.LoadTagObj(&f.a); }), 4164);
  EXPECT_EQ(errorOf([&] { t.LookFor(&f.a, 0); }), 4131);
  EXPECT_EQ(errorOf([&] { t.LoadTagObjFrom(&f.a, 112); }), 4164);
  EXPECT_EQ(errorOf([&] { t.LoadTagObjFrom(&f.a, 500); }), 4164);
}

TEST(TagFileSave, WrittenLengthMustMatchTheAnnouncedOne) {
  DesignFile f("mismatch");
  BlobTag liar(16984, 0, 102, "abc");
  // This makes the tag write one byte less than it announces. Once it is reset, the same object
  // saves without error to the same archive.
  liar.extraBytes = -1;
  EXPECT_EQ(errorOf([&] { liar.SaveTagObj(&f.writer, VersionToSave_Current); }), 4163);
  liar.extraBytes = 0;
  EXPECT_EQ(errorOf([&] { liar.SaveTagObj(&f.writer, VersionToSave_Current); }), 0);
}

TEST(TagFileSave, ShortFormRefusesPayloadsOver4GiB) {
  class Huge : public BlobTag {
   public:
    Huge() : BlobTag(600, 0, 100) {}
    std::uint64_t GetSavedBytes() override {
      // 0x100000000 is one more than a 4-byte length can hold. Only the number is set, so no such
      // payload has to exist, and the archive staying empty shows that the refusal comes before
      // the header is written.
      SetLength(0x100000000ull);
      return GetLength();
    }
  } huge;
  CBinFileArchiver a;
  a.Open("mem", FileService_Memory, 0);
  EXPECT_EQ(errorOf([&] { huge.SaveTag(&a); }), 4163);
  EXPECT_EQ(a.GetLength(), 0u);
}

}  // namespace tag_file_test
