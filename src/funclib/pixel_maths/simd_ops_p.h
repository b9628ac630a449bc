/*
 * Gives row kernels three interchangeable vector types with matching static functions, so that one
 * template taking Sse2, Avx2 or Avx512 as its parameter can be compiled at each width. A kernel
 * loads bytes, widens them to 16 or 32 bits, computes, narrows and stores, with kBytes telling it
 * how far to advance. The types hold no state, and their loads and stores accept unaligned
 * addresses. Nothing in the types tests the processor; haveAvx2 and haveAvx512bw are re-exported
 * for a caller to ask before it enters a wider kernel.
 */
#pragma once
// The vector operations the grey and colour row kernels are written in, once for SSE2 (16 bytes),
// AVX2 (32 bytes) and AVX-512 (64 bytes). Every operation stays inside 128-bit lanes, so a widen
// followed by a narrow of the same lane puts the elements back in their order.
#include <cstdint>

#include "platform/cpu_features.h"

#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
// Defined only where the simd namespace exists, so code that names these types has to test it
// first.
#define VEYRA_NUMBREL_SIMD 1

namespace veyra::pixel_maths::simd {

#define VEYRA_SSE2_OP static inline __attribute__((always_inline))
// The baseline form, which needs no target attribute because the surrounding #if already demands
// SSE2. It has no loadQuarterWiden, so a template that calls that function cannot be instantiated
// with this type.
struct Sse2 {
  using V = __m128i;
  static constexpr unsigned kBytes = 16;
  VEYRA_SSE2_OP V load(const void* p) { return _mm_loadu_si128(static_cast<const V*>(p)); }
  VEYRA_SSE2_OP void store(void* p, V v) { _mm_storeu_si128(static_cast<V*>(p), v); }
  // kBytes / 2 bytes widened to 16-bit elements.
  VEYRA_SSE2_OP V loadHalfWiden(const std::uint8_t* p) {
    // Reads exactly 8 bytes, so near the end of a row only those 8 have to be readable, not 16.
    // Interleaving with zero puts a zero byte above each one: 200 becomes 0x00C8.
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const V*>(p)), _mm_setzero_si128());
  }
  VEYRA_SSE2_OP V zero() { return _mm_setzero_si128(); }
  VEYRA_SSE2_OP V set8(int v) { return _mm_set1_epi8(static_cast<char>(v)); }
  VEYRA_SSE2_OP V set16(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
  VEYRA_SSE2_OP V set32(int v) { return _mm_set1_epi32(v); }
  VEYRA_SSE2_OP V lo8(V v) { return _mm_unpacklo_epi8(v, zero()); }
  VEYRA_SSE2_OP V hi8(V v) { return _mm_unpackhi_epi8(v, zero()); }
  // The inputs count as signed 16-bit values and saturate to 0..255: 300 gives 255, while 0x8000
  // and above count as negative and give 0. The elements of a fill the low half of each lane and
  // those of b the high half, matching the split made by lo8 and hi8.
  VEYRA_SSE2_OP V narrow16(V a, V b) { return _mm_packus_epi16(a, b); }
  // Each group of four 16-bit lanes takes the value of its fourth.
  VEYRA_SSE2_OP V spread4(V v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF); }
  VEYRA_SSE2_OP V lo16(V a, V b) { return _mm_unpacklo_epi16(a, b); }
  VEYRA_SSE2_OP V hi16(V a, V b) { return _mm_unpackhi_epi16(a, b); }
  // 32-bit elements 0..65535 to 16 bits: sign-extended low halves pack without saturating.
  VEYRA_SSE2_OP V narrow32(V a, V b) {
    // SSE2 has no pack to unsigned 16 bits, hence the detour through signed: 40000 turns into
    // -25536, fits the signed pack and comes out with the bits of 40000 again. Above 65535 only
    // the low 16 bits survive here, whereas narrow32 of the wider types saturates, so kernels must
    // stay in range to agree at every width.
    return _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(a, 16), 16), _mm_srai_epi32(_mm_slli_epi32(b, 16), 16));
  }
  VEYRA_SSE2_OP V add16(V a, V b) { return _mm_add_epi16(a, b); }
  // Wraps modulo 65536: 5 - 9 gives 65532, which gt16 then reads as -4. subs16 is the form that
  // stops at 0.
  VEYRA_SSE2_OP V sub16(V a, V b) { return _mm_sub_epi16(a, b); }
  VEYRA_SSE2_OP V mullo16(V a, V b) { return _mm_mullo_epi16(a, b); }
  // The upper 16 bits of the unsigned product; mullo16 has the lower ones. lo16 and hi16 of
  // (mullo16, mulhi16) join them into full 32-bit products: 300 * 300 gives 24464 and 1, that is
  // 24464 + 65536 = 90000.
  VEYRA_SSE2_OP V mulhi16(V a, V b) { return _mm_mulhi_epu16(a, b); }
  VEYRA_SSE2_OP V subs16(V a, V b) { return _mm_subs_epu16(a, b); }
  template <int N>
  VEYRA_SSE2_OP V shr16(V a) {
    // A logical shift that brings in zeros, so 0x8000 shifted by 1 is 0x4000 and no sign is
    // carried along.
    return _mm_srli_epi16(a, N);
  }
  VEYRA_SSE2_OP V eq8(V a, V b) { return _mm_cmpeq_epi8(a, b); }
  VEYRA_SSE2_OP V eq16(V a, V b) { return _mm_cmpeq_epi16(a, b); }
  // Signed comparison: 40000 counts as -25536 and is not greater than 1, so unsigned operands must
  // stay at or below 32767. A true lane is all ones, ready to select with and_ and andnot.
  VEYRA_SSE2_OP V gt16(V a, V b) { return _mm_cmpgt_epi16(a, b); }
  VEYRA_SSE2_OP V add32(V a, V b) { return _mm_add_epi32(a, b); }
  VEYRA_SSE2_OP V sub32(V a, V b) { return _mm_sub_epi32(a, b); }
  template <int N>
  VEYRA_SSE2_OP V shl32(V a) {
    return _mm_slli_epi32(a, N);
  }
  template <int N>
  VEYRA_SSE2_OP V shr32(V a) {
    return _mm_srli_epi32(a, N);
  }
  VEYRA_SSE2_OP V gt32(V a, V b) { return _mm_cmpgt_epi32(a, b); }
  VEYRA_SSE2_OP V and_(V a, V b) { return _mm_and_si128(a, b); }
  VEYRA_SSE2_OP V andnot(V a, V b) { return _mm_andnot_si128(a, b); }  // ~a & b
  VEYRA_SSE2_OP V or_(V a, V b) { return _mm_or_si128(a, b); }
  VEYRA_SSE2_OP V xor_(V a, V b) { return _mm_xor_si128(a, b); }
};
#undef VEYRA_SSE2_OP

// Built for AVX2 only: called from functions of that target (see the row kernels).
#define VEYRA_AVX2_OP [[gnu::target("avx2"), gnu::always_inline]] static inline
// Each function carries the avx2 target and is forced inline, so calling one from a function
// without that target fails to compile. Unpacks and packs treat the register as two separate
// lanes: lo8 takes bytes 0-7 and 16-23, hi8 takes bytes 8-15 and 24-31.
struct Avx2 {
  using V = __m256i;
  static constexpr unsigned kBytes = 32;
  VEYRA_AVX2_OP V load(const void* p) { return _mm256_loadu_si256(static_cast<const V*>(p)); }
  VEYRA_AVX2_OP void store(void* p, V v) { _mm256_storeu_si256(static_cast<V*>(p), v); }
  VEYRA_AVX2_OP V loadHalfWiden(const std::uint8_t* p) {
    // Fills the elements in memory order across both lanes, unlike lo8. narrow16 of two
    // consecutive loads of this kind therefore leaves the bytes in the order 0-7, 16-23, 8-15,
    // 24-31, while narrow16 of lo8 and hi8 restores the order of the register they split.
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  }
  // kBytes / 4 bytes widened to 32-bit elements.
  VEYRA_AVX2_OP V loadQuarterWiden(const std::uint8_t* p) {
    return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
  }
  VEYRA_AVX2_OP V zero() { return _mm256_setzero_si256(); }
  VEYRA_AVX2_OP V set8(int v) { return _mm256_set1_epi8(static_cast<char>(v)); }
  VEYRA_AVX2_OP V set16(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
  VEYRA_AVX2_OP V set32(int v) { return _mm256_set1_epi32(v); }
  VEYRA_AVX2_OP V lo8(V v) { return _mm256_unpacklo_epi8(v, zero()); }
  VEYRA_AVX2_OP V hi8(V v) { return _mm256_unpackhi_epi8(v, zero()); }
  VEYRA_AVX2_OP V narrow16(V a, V b) { return _mm256_packus_epi16(a, b); }
  VEYRA_AVX2_OP V spread4(V v) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, 0xFF), 0xFF); }
  VEYRA_AVX2_OP V lo16(V a, V b) { return _mm256_unpacklo_epi16(a, b); }
  VEYRA_AVX2_OP V hi16(V a, V b) { return _mm256_unpackhi_epi16(a, b); }
  // Saturates signed 32-bit input to 0..65535: 70000 gives 65535 and a negative element gives 0.
  VEYRA_AVX2_OP V narrow32(V a, V b) { return _mm256_packus_epi32(a, b); }
  VEYRA_AVX2_OP V add16(V a, V b) { return _mm256_add_epi16(a, b); }
  VEYRA_AVX2_OP V sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
  VEYRA_AVX2_OP V mullo16(V a, V b) { return _mm256_mullo_epi16(a, b); }
  VEYRA_AVX2_OP V mulhi16(V a, V b) { return _mm256_mulhi_epu16(a, b); }
  VEYRA_AVX2_OP V subs16(V a, V b) { return _mm256_subs_epu16(a, b); }
  template <int N>
  VEYRA_AVX2_OP V shr16(V a) {
    return _mm256_srli_epi16(a, N);
  }
  VEYRA_AVX2_OP V eq8(V a, V b) { return _mm256_cmpeq_epi8(a, b); }
  VEYRA_AVX2_OP V eq16(V a, V b) { return _mm256_cmpeq_epi16(a, b); }
  VEYRA_AVX2_OP V gt16(V a, V b) { return _mm256_cmpgt_epi16(a, b); }
  VEYRA_AVX2_OP V add32(V a, V b) { return _mm256_add_epi32(a, b); }
  VEYRA_AVX2_OP V sub32(V a, V b) { return _mm256_sub_epi32(a, b); }
  template <int N>
  VEYRA_AVX2_OP V shl32(V a) {
    return _mm256_slli_epi32(a, N);
  }
  template <int N>
  VEYRA_AVX2_OP V shr32(V a) {
    return _mm256_srli_epi32(a, N);
  }
  VEYRA_AVX2_OP V gt32(V a, V b) { return _mm256_cmpgt_epi32(a, b); }
  VEYRA_AVX2_OP V and_(V a, V b) { return _mm256_and_si256(a, b); }
  VEYRA_AVX2_OP V andnot(V a, V b) { return _mm256_andnot_si256(a, b); }
  VEYRA_AVX2_OP V or_(V a, V b) { return _mm256_or_si256(a, b); }
  VEYRA_AVX2_OP V xor_(V a, V b) { return _mm256_xor_si256(a, b); }
};
#undef VEYRA_AVX2_OP

// Built for AVX-512 F and BW only, like Avx2; comparisons come back as vectors of all-ones
// lanes, so the kernels read the same as with the narrower forms. A few operations take
// their zero-masked form with every lane set: GCC 12's unmasked ones read an undefined
// register it warns of.
#define VEYRA_AVX512_OP [[gnu::target("avx512f,avx512bw"), gnu::always_inline]] static inline
struct Avx512 {
  using V = __m512i;
  static constexpr unsigned kBytes = 64;
  // One bit for each of the sixteen 32-bit lanes, so a zero-masked form given kAll clears nothing
  // and equals the plain operation.
  static constexpr __mmask16 kAll = 0xFFFF;
  VEYRA_AVX512_OP V load(const void* p) { return _mm512_loadu_si512(p); }
  VEYRA_AVX512_OP void store(void* p, V v) { _mm512_storeu_si512(p, v); }
  VEYRA_AVX512_OP V loadHalfWiden(const std::uint8_t* p) {
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    return _mm512_cvtepu8_epi16(b);
  }
  VEYRA_AVX512_OP V loadQuarterWiden(const std::uint8_t* p) {
    return _mm512_maskz_cvtepu8_epi32(kAll, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  }
  VEYRA_AVX512_OP V zero() { return _mm512_setzero_si512(); }
  VEYRA_AVX512_OP V set8(int v) { return _mm512_set1_epi8(static_cast<char>(v)); }
  VEYRA_AVX512_OP V set16(int v) { return _mm512_set1_epi16(static_cast<short>(v)); }
  VEYRA_AVX512_OP V set32(int v) { return _mm512_set1_epi32(v); }
  VEYRA_AVX512_OP V lo8(V v) { return _mm512_unpacklo_epi8(v, zero()); }
  VEYRA_AVX512_OP V hi8(V v) { return _mm512_unpackhi_epi8(v, zero()); }
  VEYRA_AVX512_OP V narrow16(V a, V b) { return _mm512_packus_epi16(a, b); }
  VEYRA_AVX512_OP V spread4(V v) { return _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(v, 0xFF), 0xFF); }
  VEYRA_AVX512_OP V lo16(V a, V b) { return _mm512_unpacklo_epi16(a, b); }
  VEYRA_AVX512_OP V hi16(V a, V b) { return _mm512_unpackhi_epi16(a, b); }
  VEYRA_AVX512_OP V narrow32(V a, V b) { return _mm512_packus_epi32(a, b); }
  VEYRA_AVX512_OP V add16(V a, V b) { return _mm512_add_epi16(a, b); }
  VEYRA_AVX512_OP V sub16(V a, V b) { return _mm512_sub_epi16(a, b); }
  VEYRA_AVX512_OP V mullo16(V a, V b) { return _mm512_mullo_epi16(a, b); }
  VEYRA_AVX512_OP V mulhi16(V a, V b) { return _mm512_mulhi_epu16(a, b); }
  VEYRA_AVX512_OP V subs16(V a, V b) { return _mm512_subs_epu16(a, b); }
  template <int N>
  VEYRA_AVX512_OP V shr16(V a) {
    return _mm512_srli_epi16(a, N);
  }
  // AVX-512 compares yield one mask bit per element; movm spreads each bit over its whole byte, so
  // the result can go into and_ and andnot as with the other types.
  VEYRA_AVX512_OP V eq8(V a, V b) { return _mm512_movm_epi8(_mm512_cmpeq_epi8_mask(a, b)); }
  VEYRA_AVX512_OP V eq16(V a, V b) { return _mm512_movm_epi16(_mm512_cmpeq_epi16_mask(a, b)); }
  VEYRA_AVX512_OP V gt16(V a, V b) { return _mm512_movm_epi16(_mm512_cmpgt_epi16_mask(a, b)); }
  VEYRA_AVX512_OP V add32(V a, V b) { return _mm512_add_epi32(a, b); }
  VEYRA_AVX512_OP V sub32(V a, V b) { return _mm512_sub_epi32(a, b); }
  template <int N>
  VEYRA_AVX512_OP V shl32(V a) {
    return _mm512_maskz_slli_epi32(kAll, a, N);
  }
  template <int N>
  VEYRA_AVX512_OP V shr32(V a) {
    return _mm512_maskz_srli_epi32(kAll, a, N);
  }
  VEYRA_AVX512_OP V gt32(V a, V b) {
    // The 32-bit movm belongs to AVX-512 DQ, which this target does not enable, so the mask
    // chooses between -1 and zero instead.
    return _mm512_maskz_mov_epi32(_mm512_cmpgt_epi32_mask(a, b), _mm512_set1_epi32(-1));
  }
  VEYRA_AVX512_OP V and_(V a, V b) { return _mm512_and_si512(a, b); }
  VEYRA_AVX512_OP V andnot(V a, V b) { return _mm512_maskz_andnot_epi32(kAll, a, b); }
  VEYRA_AVX512_OP V or_(V a, V b) { return _mm512_or_si512(a, b); }
  VEYRA_AVX512_OP V xor_(V a, V b) { return _mm512_xor_si512(a, b); }
};
#undef VEYRA_AVX512_OP

using veyra::haveAvx2;
using veyra::haveAvx512bw;

}  // namespace veyra::pixel_maths::simd
#endif
