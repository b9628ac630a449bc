// Stored payloads of tags this installation cannot read: kept byte for byte, with only the
// next-object offset rewritten in the file's byte order.
#include <gtest/gtest.h>

#include "tagfile/error_numbers.h"
#include "tagfile/stored_payload.h"
#include "testsupport/record_bytes.h"
#include "testsupport/tag_test_support.h"

namespace stored_payload_test {

using veyra::tagfile::StoredPayload;
using veyra::test::Bytes;

namespace {

// Eight bytes of head, the offset, four bytes of tail.
QByteArray payload(bool intel, std::uint64_t next) {
  Bytes b(intel);
  b.raw(QByteArray("HEADHEAD")).u64(next).raw(QByteArray("TAIL"));
  return b.data();
}

}  // namespace

TEST(StoredPayload, KeepsItsBytesAndWritesTheNewNextOffsetInTheFilesByteOrder) {
  for (bool intel : {true, false}) {
    SCOPED_TRACE(intel);
    StoredPayload p(8, 16);
    veyra::test::reading(payload(intel, 0x0102030405060708ull), intel, [&](CBinFileArchiver* a) { p.load(a, 20); });
    EXPECT_EQ(p.next(), 0x0102030405060708ull);
    EXPECT_EQ(p.size(), 20u);
    p.setNext(0x1122334455667788ull);
    EXPECT_EQ(veyra::test::written(intel, [&](CBinFileArchiver* a) { p.save(a); }),
              payload(intel, 0x1122334455667788ull));
  }
}

TEST(StoredPayload, PayloadsThatCannotBeChainedOrEndEarlyAreRefused) {
  const QByteArray bytes = payload(true, 5);
  struct Case {
    const char* what;
    std::uint64_t length;
    int error;
  } cases[] = {
      {"shorter than the frame", 15, veyra::tagfile::err::TagBeyondFile},
      {"longer than the file", 40, veyra::tagfile::err::EndOfFile},
  };
  for (const Case& k : cases) {
    StoredPayload p(8, 16);
    veyra::test::reading(bytes, true, [&](CBinFileArchiver* a) {
      EXPECT_EQ(tagtest::errorOf([&] { p.load(a, k.length); }), k.error) << k.what;
    });
    EXPECT_EQ(p.size(), 0u) << k.what;  // nothing taken over
  }
}

}  // namespace stored_payload_test
