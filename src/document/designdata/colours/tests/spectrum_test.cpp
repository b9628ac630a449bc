// The spectrum record: kept bit for bit, and a count that runs past its body is refused.
#include <gtest/gtest.h>

#include "document/designdata/colours/spectrum.h"
#include "document/designdata/error_numbers.h"
#include "framework/veyra_exception.h"
#include "testsupport/record_bytes.h"

namespace spectrum_test {

using veyra::designdata::CSpectrum;
using veyra::test::Bytes;

namespace {

int loadError(const QByteArray& bytes, bool intel, CSpectrum* s) {
  int error = 0;
  veyra::test::reading(bytes, intel, [&](CBinFileArchiver* a) {
    try {
      s->LoadTagObjFrom(a, 0);
    } catch (const CVeyraException& e) {
      error = e.errNumber();
    }
  });
  return error;
}

}  // namespace

TEST(Spectrum, SamplesSurviveARoundTripInBothByteOrdersAndBothSaveFormsAgree) {
  for (bool intel : {true, false}) {
    SCOPED_TRACE(intel);
    Bytes body(intel);
    body.u16(0xBEEF).u16(2).i16(-380).v(std::int32_t(-7)).i16(700).v(std::int32_t(123456));
    const QByteArray stored = Bytes(intel).head(16534, 20, 100, 16).raw(body.data()).data();
    CSpectrum s;
    ASSERT_EQ(loadError(stored, intel, &s), 0);
    EXPECT_EQ(s.header(), 0xBEEF);
    EXPECT_EQ(s.keys(), (std::vector<std::int16_t>{-380, 700}));
    EXPECT_EQ(s.values(), (std::vector<std::int32_t>{-7, 123456}));
    EXPECT_EQ(veyra::test::written(intel, [&](CBinFileArchiver* a) { s.SaveTagObj(a, VersionToSave_Current); }),
              stored);
    // The 3.00 head is the same record with its 64-bit length.
    EXPECT_EQ(veyra::test::written(intel, [&](CBinFileArchiver* a) { s.SaveTagObj(a, VersionToSave_3_00); }), stored);
  }
}

TEST(Spectrum, AnEmptySpectrumHasAFourByteBody) {
  CSpectrum s;
  const QByteArray stored = Bytes(true).head(16534, 20, 100, 4).u16(9).u16(0).data();
  ASSERT_EQ(loadError(stored, true, &s), 0);
  EXPECT_TRUE(s.keys().empty());
  EXPECT_EQ(s.GetSavedBytes(), 4u);
}

TEST(Spectrum, ACountBeyondTheBodyIsRefusedWithoutReadingTheNextRecord) {
  // The count says 3 samples, the body holds one; the bytes after it belong to another tag.
  Bytes b(true);
  b.head(16534, 20, 100, 10).u16(0).u16(3).i16(1).v(std::int32_t(2)).raw(QByteArray(12, '\x55'));
  CSpectrum s;
  EXPECT_EQ(loadError(b.data(), true, &s), veyra::designdata::err::CountBeyondRecord);
  EXPECT_TRUE(s.keys().empty());
}

}  // namespace spectrum_test
