// The dialog state's five buffers: the layout the job archive and the undo storage share, and a
// buffer too short for its tables refused whole.
#include <gtest/gtest.h>

#include <cstring>

#include "job_bytes.h"
#include "plugins/colorinfo/dialog_state_p.h"

namespace veyra::colorinfo::test {
namespace {

QByteArray packed(const JobTrailer& s) {
  QByteArray all;
  for (unsigned int i = 0; i < dialogstate::kBuffers; ++i) {
    const std::vector<unsigned char> b = dialogstate::Pack(s, i);
    EXPECT_EQ(b.size(), dialogstate::BufferSize(i)) << "buffer " << i;
    Bytes count;
    count.i32(static_cast<int>(b.size()));
    all += count.bytes() + QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
  }
  return all;
}

// The buffers laid end to end with their counts are the trailer the recorder writes after a
// job (written here by the test's own byte writer), points block with its 8 zero bytes; every
// buffer unpacked gives the state back.
TEST(DialogState, BuffersHaveTheTrailersLayoutAndGiveTheStateBack) {
  const JobTrailer s = distinctState(1);
  EXPECT_EQ(packed(s), trailerBytes(s));
  const std::vector<unsigned char> points = dialogstate::Pack(s, 1);
  ASSERT_EQ(points.size(), 328u);
  EXPECT_EQ(std::vector<unsigned char>(points.end() - 8, points.end()), std::vector<unsigned char>(8, 0));

  JobTrailer back;
  for (unsigned int i = 0; i < dialogstate::kBuffers; ++i) {
    const std::vector<unsigned char> b = dialogstate::Pack(s, i);
    EXPECT_TRUE(dialogstate::Unpack(back, i, b.data(), b.size())) << "buffer " << i;
  }
  EXPECT_EQ(packed(back), packed(s));
  // The points without the 8 bytes after them are enough.
  JobTrailer fromShortPoints;
  EXPECT_TRUE(dialogstate::Unpack(fromShortPoints, 1, points.data(), 320));
  EXPECT_EQ(fromShortPoints.points[3][9].y, s.points[3][9].y);
}

TEST(DialogState, ABufferShortOfItsTablesOrBeyondTheFiveChangesNothing) {
  const JobTrailer s = distinctState(1);
  for (unsigned int i = 0; i < dialogstate::kBuffers; ++i) {
    const std::vector<unsigned char> b = dialogstate::Pack(s, i);
    JobTrailer state;
    const QByteArray was = packed(state);
    const std::size_t shortBy = i == 1 ? 9 : 1;
    EXPECT_FALSE(dialogstate::Unpack(state, i, b.data(), b.size() - shortBy)) << "buffer " << i;
    EXPECT_FALSE(dialogstate::Unpack(state, i, nullptr, b.size())) << "buffer " << i;
    EXPECT_EQ(packed(state), was) << "buffer " << i;
  }
  JobTrailer state;
  const unsigned char bytes[64] = {1};
  EXPECT_FALSE(dialogstate::Unpack(state, dialogstate::kBuffers, bytes, sizeof bytes));
  EXPECT_TRUE(dialogstate::Pack(state, dialogstate::kBuffers).empty());
}

}  // namespace
}  // namespace veyra::colorinfo::test
