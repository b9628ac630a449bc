// The stored form of the note and the line: golden bytes of both layouts, the chunk chain,
// and payloads whose counts and sizes the file cannot hold.
#include <gtest/gtest.h>

#include "plugins/edit/annotations/ann_line.h"
#include "plugins/edit/annotations/ann_note.h"
#include "plugins/edit/annotations/annotation_classes.h"
#include "testsupport/annotation_fakes.h"
#include "testsupport/record_bytes.h"
#include "testsupport/test_design.h"

namespace veyra::annotations {
namespace {

using test::Owned;

using veyra::test::Bytes;

class AnnotationTag : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { veyra::test::prepareDesignProcess(); }
};

Bytes& classId(Bytes& b, const CLSID& id) {
  b.u32(id.Data1).u16(id.Data2).u16(id.Data3);
  for (const auto byte : id.Data4) b.v(std::uint8_t(byte));
  return b;
}

// The header chunk and the annotation chunk of the current layout.
Bytes chunks(const CLSID& id, std::array<std::int32_t, 4> rect) {
  Bytes b(true);
  classId(b, id).u16(120).u16(10).u32(52).u32(3).u64(0);
  for (const std::int32_t v : rect) b.v(v);
  b.u16(120).u16(40).u32(8);
  return b;
}

Bytes chunks300(const CLSID& id, std::array<std::int32_t, 4> rect) {
  Bytes b(true);
  classId(b, id).u32(100).u32(3).u64(0);
  for (const std::int32_t v : rect) b.v(v);
  b.u32(100);
  return b;
}

QByteArray payloadOf(CTagFileObject& o, _EVersionToSave version) {
  const QByteArray record = veyra::test::written(true, [&](CBinFileArchiver* a) { o.SaveTagObj(a, version); });
  return record.mid(14);  // main id, sub id, version, 64-bit length
}

QByteArray record(short sub, short version, const QByteArray& payload) {
  Bytes b(true);
  b.head(21884, sub, version, static_cast<std::uint64_t>(payload.size())).raw(payload);
  return b.data();
}

Bytes lineBody(std::array<std::int32_t, 4> bounds, std::uint32_t n) {
  Bytes b(true);
  for (const std::int32_t v : bounds) b.v(v);
  b.u32(n);
  return b;
}

void threeVertices(CVeyraAnnLine* line) { line->setVertices({10, 30, 50}, {20, 40, 25}, 4.0, 4.0, RoundMode_CenterFP); }

constexpr std::array<std::int32_t, 4> kLineBounds{7, 17, 53, 43};

QByteArray goldenLine() {
  Bytes body = lineBody(kLineBounds, 3);
  body.u32(10).u32(30).u32(50).u32(20).u32(40).u32(25).f64(4.0).f64(4.0).u32(RoundMode_CenterFP);
  return chunks(CLSID_VeyraAnnLine, kLineBounds).raw(body.data()).data();
}

QByteArray goldenNote() {
  Bytes body(true);
  body.u32(100).u32(200).u32(30).u32(20).u32(2).utf16("Hi", 2).v(std::uint8_t(1));
  return chunks(CLSID_VeyraAnnNote, {100, 200, 129, 219}).raw(body.data()).data();
}

TEST_F(AnnotationTag, ALineOfThreeVerticesWritesItsGoldenBytesInBothLayouts) {
  Owned<CVeyraAnnLine> line;
  threeVertices(line.obj);
  EXPECT_EQ(line->bounds(), kLineBounds);
  const QByteArray current = payloadOf(*line.obj, VersionToSave_Current);
  EXPECT_EQ(current.size(), 124);
  EXPECT_EQ(current.toHex(), goldenLine().toHex());
  const QByteArray older = payloadOf(*line.obj, VersionToSave_3_00);
  EXPECT_EQ(older.size(), 116);
  EXPECT_EQ(older.toHex(), chunks300(CLSID_VeyraAnnLine, kLineBounds).raw(goldenLine().mid(60)).data().toHex());
}

TEST_F(AnnotationTag, ANoteHiWritesItsGoldenBytesInBothLayouts) {
  Owned<CVeyraAnnNote> note;
  note->setNote(100, 200, 30, 20, QStringLiteral("Hi"), true);
  const QByteArray current = payloadOf(*note.obj, VersionToSave_Current);
  EXPECT_EQ(current.size(), 85);
  EXPECT_EQ(current.toHex(), goldenNote().toHex());
  const QByteArray older = payloadOf(*note.obj, VersionToSave_3_00);
  EXPECT_EQ(older.size(), 77);
  EXPECT_EQ(older.toHex(),
            chunks300(CLSID_VeyraAnnNote, {100, 200, 129, 219}).raw(goldenNote().mid(60)).data().toHex());
}

TEST_F(AnnotationTag, BothLayoutsLoadToEqualObjects) {
  for (const bool older : {false, true}) {
    SCOPED_TRACE(older ? "3.00" : "current");
    Owned<CVeyraAnnLine> line;
    const QByteArray body = goldenLine().mid(60);
    const QByteArray payload =
        (older ? chunks300(CLSID_VeyraAnnLine, {0, 0, 0, 0}) : chunks(CLSID_VeyraAnnLine, {0, 0, 0, 0}))
            .raw(body)
            .data();
    ASSERT_EQ(veyra::test::loadError(*line.obj, record(20, 101, payload), true), 0);
    // The bounds and the object rectangle are computed anew from the points.
    EXPECT_EQ(line->bounds(), kLineBounds);
    EXPECT_EQ(payloadOf(*line.obj, VersionToSave_Current).toHex(), goldenLine().toHex());
    EXPECT_EQ(line->GetVersion(), 101);

    Owned<CVeyraAnnNote> note;
    const QByteArray noteBody = goldenNote().mid(60);
    const QByteArray notePayload =
        (older ? chunks300(CLSID_VeyraAnnNote, {100, 200, 129, 219}) : chunks(CLSID_VeyraAnnNote, {100, 200, 129, 219}))
            .raw(noteBody)
            .data();
    ASSERT_EQ(veyra::test::loadError(*note.obj, record(10, 100, notePayload), true), 0);
    EXPECT_EQ(note->note().text, QStringLiteral("Hi"));
    EXPECT_EQ(note->note().right, 129);
    EXPECT_EQ(note->note().top, 219);
    EXPECT_EQ(payloadOf(*note.obj, VersionToSave_Current).toHex(), goldenNote().toHex());
  }
}

// Foreign chunks (sub ids other than 10) in front of the header chunk: the first counts its
// length from the class id, every further one from its own start.
QByteArray withForeignChunks(int foreign) {
  Bytes b(true);
  classId(b, CLSID_VeyraAnnLine).u16(77).u16(55).u32(16 + 8 + 4).u32(0xDEAD);
  for (int i = 1; i < foreign; ++i) b.u16(i).u16(11 + i % 7).u32(8 + 4).u32(0xBEEF);
  b.u16(1).u16(10).u32(8 + 28).u32(3).u64(0);
  for (const std::int32_t v : kLineBounds) b.v(v);
  b.u16(5).u16(41).u32(8).u16(120).u16(40).u32(8 + 2).u16(0);
  b.raw(goldenLine().mid(60));
  return record(20, 101, b.data());
}

TEST_F(AnnotationTag, TheChainFindsTheHeaderAfter99ForeignChunksAndNotAfter100) {
  Owned<CVeyraAnnLine> line;
  EXPECT_EQ(veyra::test::loadError(*line.obj, withForeignChunks(1), true), 0);
  EXPECT_EQ(line->bounds(), kLineBounds);
  Owned<CVeyraAnnLine> far;
  EXPECT_EQ(veyra::test::loadError(*far.obj, withForeignChunks(99), true), 0);
  EXPECT_EQ(payloadOf(*far.obj, VersionToSave_Current).toHex(), goldenLine().toHex());
  Owned<CVeyraAnnLine> tooFar;
  EXPECT_EQ(veyra::test::loadError(*tooFar.obj, withForeignChunks(100), true), 4136);
}

TEST_F(AnnotationTag, CountsSizesAndLengthsTheFileCannotHoldAre4136) {
  struct Case {
    const char* name;
    QByteArray record;
    bool note;
  };
  Bytes hugeLine = chunks(CLSID_VeyraAnnLine, kLineBounds);
  hugeLine.raw(lineBody(kLineBounds, 0xFFFFFFFF).data()).f64(4.0).f64(4.0).u32(0);
  Bytes shortLine = chunks(CLSID_VeyraAnnLine, kLineBounds);
  shortLine.raw(lineBody(kLineBounds, 3).data()).u32(1).u32(2).u32(3);
  Bytes negativeText = chunks(CLSID_VeyraAnnNote, {});
  negativeText.u32(0).u32(0).u32(5).u32(5).u32(0xFFFFFFFE).utf16("Hi", 2).v(std::uint8_t(0));
  Bytes wideNote = chunks(CLSID_VeyraAnnNote, {});
  wideNote.u32(0x7FFFFFF0).u32(0).u32(0x20).u32(5).u32(0).v(std::uint8_t(0));
  Bytes shortChunk(true);
  classId(shortChunk, CLSID_VeyraAnnLine).u16(120).u16(7).u32(16 + 8 + 4).u32(0).u16(120).u16(9).u32(4).u32(0);
  shortChunk.raw(goldenLine().mid(24));
  Bytes shortHeader(true);
  classId(shortHeader, CLSID_VeyraAnnLine).u16(120).u16(10).u32(4).raw(goldenLine().mid(24));
  const Case cases[] = {
      {"0xFFFFFFFF points", record(20, 101, hugeLine.data()), false},
      {"fewer coordinates than points", record(20, 101, shortLine.data()), false},
      {"a negative text length", record(10, 100, negativeText.data()), true},
      {"a width beyond 32 bits", record(10, 100, wideNote.data()), true},
      {"a chained chunk shorter than its header", record(20, 101, shortChunk.data()), false},
      {"a header chunk shorter than its header", record(20, 101, shortHeader.data()), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.note) {
      Owned<CVeyraAnnNote> note;
      EXPECT_EQ(veyra::test::loadError(*note.obj, c.record, true), 4136);
    } else {
      Owned<CVeyraAnnLine> line;
      EXPECT_EQ(veyra::test::loadError(*line.obj, c.record, true), 4136);
    }
  }
}

TEST_F(AnnotationTag, ANoteWithoutTextStoresALengthOfZeroAndLoadsBackEmpty) {
  Owned<CVeyraAnnNote> note;
  note->setNote(1, 2, 3, 4, QString(), false);
  const QByteArray payload = payloadOf(*note.obj, VersionToSave_Current);
  ASSERT_EQ(payload.size(), 81);
  EXPECT_EQ(payload.mid(76, 4).toHex(), QByteArray("00000000"));
  Owned<CVeyraAnnNote> back;
  ASSERT_EQ(veyra::test::loadError(*back.obj, record(10, 100, payload), true), 0);
  EXPECT_TRUE(back->note().text.isEmpty());
  EXPECT_FALSE(back->note().transparent);
}

}  // namespace
}  // namespace veyra::annotations
