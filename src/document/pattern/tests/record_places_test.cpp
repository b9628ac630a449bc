// The places the open's walk keeps: each the record a look-up from the chain's start finds.
#include <gtest/gtest.h>

#include "document/pattern/record_places_p.h"
#include "tagfile/header_archiver.h"
#include "testsupport/tag_test_support.h"

using veyra::pattern::RecordId;
using veyra::pattern::RecordPlaces;

namespace {

// Where a look-up from the chain's start stands before the record it finds; kNone when it
// finds none.
std::uint64_t lookedUp(CBinFileArchiver& a, RecordId id) {
  tagtest::BlobTag t(id.mainID, id.subID, -1);
  try {
    t.LookFor(&a, 1);
  } catch (const CVeyraException&) {
    return RecordPlaces::kNone;
  }
  return a.GetPosition();
}

struct File {
  QString path = veyra::test::freshDir(QStringLiteral("record_places")) + QStringLiteral("/d.ziz");
  CHeaderBinFileArchiver writer, reader;
  File() { writer.Open(path, FileService_File64, CFile::modeCreate | CFile::modeReadWrite); }
  void add(short mainID, short subID, short version, const QByteArray& payload) {
    tagtest::BlobTag(mainID, subID, version, payload).SaveTagObj(&writer, VersionToSave_Current);
  }
  CHeaderBinFileArchiver& reopen() {
    writer.Close();
    reader.Open(path, FileService_File64, CFile::modeRead);
    return reader;
  }
};

}  // namespace

TEST(RecordPlaces, EachPartIsTheRecordTheLookUpFinds) {
  File f;
  f.add(16584, 0, 101, "colour");
  f.add(16984, 20, 102, "comments");            // the same main id as the raw data, another sub id
  f.add(16984, 0, 102, QByteArray(5000, 'r'));  // beyond the first read block
  f.add(16904, 7, 500, "header");
  f.add(16984, 0, 103, "a later raw data");  // the first of two is the one loaded
  f.add(600, 0, 100, "short form");          // stored without the wide flag
  CHeaderBinFileArchiver& a = f.reopen();
  RecordPlaces places;
  ASSERT_TRUE(places.walk(&a, a.GetOffsetToFirstTag()));
  EXPECT_EQ(a.GetPosition(), a.GetOffsetToFirstTag());
  const RecordId ids[] = {{16584, 0}, {16984, 20}, {16984, 0},  {16904, -1}, {16904, 7},
                          {16904, 8}, {21384, 0},  {16984, -1}, {600, 0},    {16984, 1}};
  for (const RecordId& id : ids) {
    SCOPED_TRACE(testing::Message() << id.mainID << "/" << id.subID);
    const std::optional<std::uint64_t> at = places.find(&a, id);
    ASSERT_TRUE(at.has_value());
    EXPECT_EQ(*at, lookedUp(a, id));
  }
  EXPECT_NE(*places.find(&a, {16984, 0}), RecordPlaces::kNone);
  EXPECT_EQ(*places.find(&a, {21384, 0}), RecordPlaces::kNone);
}

TEST(RecordPlaces, LeavesToTheLookUpWhatItMustJudge) {
  File f;
  f.add(16584, 0, 1000, "a version this program cannot read");
  f.add(16984, 0, 102, "raw");
  CHeaderBinFileArchiver& a = f.reopen();
  RecordPlaces places;
  ASSERT_TRUE(places.walk(&a, a.GetOffsetToFirstTag()));
  EXPECT_FALSE(places.find(&a, {16584, 0}).has_value());
  EXPECT_TRUE(places.find(&a, {16984, 0}).has_value());
  CBinFileArchiver other;
  EXPECT_FALSE(places.find(&other, {16984, 0}).has_value());  // never walked
  places.clear();
  EXPECT_FALSE(places.find(&a, {16984, 0}).has_value());
}

TEST(RecordPlaces, ACutChainKeepsNoPlaces) {
  File f;
  f.add(16584, 0, 101, "colour");
  f.add(16984, 0, 102, QByteArray(64, 'r'));
  f.writer.SetLength(f.writer.GetLength() - 10);
  CHeaderBinFileArchiver& a = f.reopen();
  RecordPlaces places;
  EXPECT_FALSE(places.walk(&a, a.GetOffsetToFirstTag()));
  EXPECT_FALSE(places.find(&a, {16584, 0}).has_value());
}
