// The evaluation of one screen's line: per pixel its dots and its marks (covers, inks) by
// table, the zeros counted. The AVX2 form takes 32 pixels a step: the marks from a bit table
// by byte shuffles, the dots by gathers.
#include <algorithm>

#include "platform/cpu_features.h"
#include "ui/items/open_area/open_area_scan.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace veyra::open_area {
namespace {

struct LineSums {
  std::uint64_t zeros = 0, dots = 0;
};

// Takes the line from pixel `from` on, so it serves as the tail after the vector steps or, from 0,
// as the whole line.
LineSums addScalar(const LineEvaluation::Lookup& l, const unsigned char* pixels, unsigned int from, unsigned int length,
                   unsigned char* marks) {
  LineSums s;
  for (unsigned int y = from; y < length; ++y) {
    const unsigned char v = pixels[y];
    s.dots += l.dots[v];
    s.zeros += v == 0;
    // Or-ed in, so the marks that other screens left on this pixel stay.
    marks[y] |= l.marks[v];
  }
  return s;
}

#if defined(__x86_64__)
// The bits of the inking values: bit v & 7 of byte v >> 3.
struct InkBits {
  alignas(32) unsigned char bytes[32] = {};
  explicit InkBits(const LineEvaluation::Lookup& l) {
    for (int v = 0; v < 256; ++v)
      if (l.marks[std::size_t(v)] & 2) bytes[v >> 3] |= static_cast<unsigned char>(1u << (v & 7));
  }
};

// Handles whole blocks of 32 pixels and reports in `done` where it stopped; the caller must finish
// the rest. May only run where the processor has AVX2.
[[gnu::target("avx2")]] LineSums addAvx2(const LineEvaluation::Lookup& l, const unsigned char* pixels,
                                         unsigned int length, unsigned char* marks, unsigned int* done) {
  const InkBits ink(l);
  // The byte shuffle looks up within each 128-bit half, so both halves need the same 16 table
  // bytes.
  const __m256i lowTable = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(ink.bytes)));
  const __m256i highTable =
      _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(ink.bytes + 16)));
  const __m256i bitOf = _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32,
                                         64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
  const __m256i zero = _mm256_setzero_si256(), seven = _mm256_set1_epi8(7), fifteen = _mm256_set1_epi8(15);
  const __m256i thirtyOne = _mm256_set1_epi8(31), one = _mm256_set1_epi8(1), two = _mm256_set1_epi8(2);
  // The gather reads 4-byte entries, so the dots table must hold 32-bit values.
  const int* dots = reinterpret_cast<const int*>(l.dots.data());
  LineSums s;
  __m256i acc = _mm256_setzero_si256();
  unsigned int y = 0, inAcc = 0;
  for (; y + 32 <= length; y += 32) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + y));
    const __m256i isZero = _mm256_cmpeq_epi8(v, zero);
    s.zeros += unsigned(__builtin_popcount(unsigned(_mm256_movemask_epi8(isZero))));
    // There is no shift for single bytes: the 16-bit shift drags in bits of the neighbouring byte,
    // which the mask removes.
    const __m256i index = _mm256_and_si256(_mm256_srli_epi16(v, 3), thirtyOne);
    // The shuffle uses the index's low four bits, and the compare picks the table half. For v =
    // 200 the index is 25, so entry 9 of the high table, byte 25, is taken and bit 200 & 7 = 0
    // tested.
    const __m256i byte = _mm256_blendv_epi8(_mm256_shuffle_epi8(lowTable, index), _mm256_shuffle_epi8(highTable, index),
                                            _mm256_cmpgt_epi8(index, fifteen));
    const __m256i bit = _mm256_shuffle_epi8(bitOf, _mm256_and_si256(v, seven));
    const __m256i inks = _mm256_cmpeq_epi8(_mm256_and_si256(byte, bit), bit);
    // Bit 0 comes from the pixel being nonzero, not from the table; the table must set it for the
    // same values, or this form and the scalar one disagree.
    const __m256i mark = _mm256_or_si256(_mm256_andnot_si256(isZero, one), _mm256_and_si256(inks, two));
    __m256i* at = reinterpret_cast<__m256i*>(marks + y);
    _mm256_storeu_si256(at, _mm256_or_si256(_mm256_loadu_si256(at), mark));
    for (int k = 0; k < 32; k += 8) {
      const __m256i i32 = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixels + y + k)));
      acc = _mm256_add_epi32(acc, _mm256_i32gather_epi32(dots, i32, 4));
    }
    // Each lane gains at most 4 × 4095 a step: emptied long before it could overflow.
    if (++inAcc == 65536) {
      // 65536 steps × 16380 = 1,073,479,680, still below 2^32.
      alignas(32) std::uint32_t lanes[8];
      _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), acc);
      for (std::uint32_t lane : lanes) s.dots += lane;
      acc = _mm256_setzero_si256();
      inAcc = 0;
    }
  }
  // What gathered since the last emptying is still in the lanes.
  alignas(32) std::uint32_t lanes[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), acc);
  for (std::uint32_t lane : lanes) s.dots += lane;
  *done = y;
  return s;
}
#endif

}  // namespace

// Adds the line's nonzero pixels to `count` and its dots to `dots`; neither is reset here. The
// marks buffer must already hold `length` bytes.
void LineEvaluation::add(const Lookup& lookup, const unsigned char* pixels, unsigned int length, std::uint64_t* count,
                         std::uint64_t* dots) {
  unsigned char* marks = marks_.data();
  LineSums s;
  // Stays 0 without AVX2, which sends the whole line through the scalar form. With it, a line of
  // 100 pixels splits into 96 and 4.
  unsigned int done = 0;
#if defined(__x86_64__)
  if (haveAvx2()) s = addAvx2(lookup, pixels, length, marks, &done);
#endif
  const LineSums rest = addScalar(lookup, pixels, done, length, marks);
  *count += length - (s.zeros + rest.zeros);
  *dots += s.dots + rest.dots;
}

}  // namespace veyra::open_area
