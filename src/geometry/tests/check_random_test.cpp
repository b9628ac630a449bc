// The check over deterministic random buffers of every kind: whatever the bytes, the
// check reads nothing outside the buffer, and with repair leaves a valid line of the
// same length that the codec decodes.
#include <gtest/gtest.h>

#include <random>

#include "geometry/tests/line_fixture.h"
#include "geometry/tests/line_reference.h"

namespace check_random_test {

using namespace veyra::test::lines;

template <class T>
class CheckRandom : public ::testing::Test {};
using Widths = ::testing::Types<std::uint8_t, std::uint16_t, std::uint32_t>;
TYPED_TEST_SUITE(CheckRandom, Widths);

TYPED_TEST(CheckRandom, AnyBufferBecomesAValidLineOfTheSameLength) {
  using T = TypeParam;
  using F = veyra::lines::CompressedForm<T>;
  std::mt19937 rng(2024);
  auto set = makeSet(sizeof(T), 1);
  auto line = lineOf(set.Get(), 0);
  std::vector<char> table(sizeof(T) == 1 ? 256 : 65536);
  for (auto& e : table) e = static_cast<char>(rng() % 8 != 0);
  table[0] = 1;  // the repair value
  for (int round = 0; round < 3000; ++round) {
    const unsigned used = 1 + rng() % 64;
    std::vector<T> elems(used);
    for (auto& e : elems) {
      const unsigned r = rng() % 8;
      e = r == 0 ? T{0} : r == 1 ? F::literalFlag : r < 5 ? static_cast<T>(rng() % 9) : static_cast<T>(rng());
      if (r == 5) e = static_cast<T>(F::literalFlag | (rng() % 12));
    }
    const unsigned n = 1 + rng() % 80;
    setRaw(line.Get(), elems, n, static_cast<char>(rng() % 2));
    if (rng() % 6 == 0) line->SetAllocSize(rng() % used);  // claims less room than it uses
    unsigned mem = 0, size = 0, rle = 0;
    std::uint64_t illegal = 0;
    char* t = rng() % 2 ? table.data() : nullptr;
    line->Check(static_cast<char>(rng() % 2), 0, &mem, &size, &rle, &illegal, t);
    ASSERT_EQ(line->Check(1, 1, &mem, &size, &rle, &illegal, t), S_OK);

    unsigned u = 0, got = 0, alloc = 0;
    char c = 0;
    line->GetUsedSize(&u);
    line->GetUncompressedSize(&got);
    line->GetAllocSize(&alloc);
    line->IsCompressed(&c);
    ASSERT_EQ(got, n) << round;
    ASSERT_LE(u, alloc) << round;
    if (c) {
      ASSERT_TRUE(isValidLine(bytesOf<T>(line.Get()).data(), u, n)) << round;
    } else {
      ASSERT_EQ(u, n) << round;
    }
    std::vector<T> px(n);
    ASSERT_EQ(line->GetUncompressedPart(0, px.data(), 0, n), S_OK);
    unsigned mem2 = 0, size2 = 0, rle2 = 0;
    std::uint64_t illegal2 = 0;
    ASSERT_EQ(line->Check(0, 0, &mem2, &size2, &rle2, &illegal2, t), S_OK)
        << round << " error " << lastError(line.Get());
  }
}

}  // namespace check_random_test
