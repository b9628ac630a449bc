// The two passes of the forward and the inverse transform, over line ranges. The rows of
// the second passes are gathered a block at a time, so each line's pixels of a block are
// read as one run rather than one cache line a value.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engines/screening/error_numbers.h"
#include "fft_transform_p.h"
#include "platform/cpu_features.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace veyra::screening::texture {

namespace {

// A full block is four tiles of eight rows, so gatherTiles leaves no rows over from it. Just the
// last block of a range can be shorter: 70 rows are gathered as 32, 32 and 6.
constexpr unsigned int kBlock = 32;  // rows a gather takes from each line

// The range [begin, begin + count) within limit, summed without wrapping.
void checkRange(unsigned int begin, unsigned int count, unsigned int limit) {
  // In 32 bits, begin 4294967295 with count 2 would add up to 1 and pass. The passes loop to begin
  // + count in unsigned arithmetic and rely on this test having been made. A count of 0 with begin
  // equal to limit is accepted and does no work.
  if (std::uint64_t{begin} + count > limit) VEYRA_THROW(err::LinesOutOfRange);
}

// The rows first, first + step, ... (n of them, step 1 or -1) of the lines into out, the b-th
// at b * stride. The stride is the width plus one cache line, so the rows of a block do not
// fall on one cache set (4 KiB apart).
std::size_t rowStride(std::size_t w) { return w + 16; }

// Fills buffer rows b0 to n - 1 for the lines from l0 on, so it serves both as the whole gather
// and for the edges that gatherTiles leaves. Nothing here checks the row numbers; the caller must
// keep them within the line.
void gatherPlain(const std::vector<float*>& lines, std::size_t l0, unsigned int first, int step, unsigned int b0,
                 unsigned int n, float* out) {
  // The stride comes from the full number of lines even when l0 skips some, so an edge lands in
  // the same layout as the tiles beside it.
  const std::size_t w = lines.size(), stride = rowStride(w);
  for (std::size_t l = l0; l < w; ++l) {
    const float* line = lines[l];
    // The row number is worked out in signed 64 bits because step may be -1: first 9 and b 2 give
    // row 7.
    for (unsigned int b = b0; b < n; ++b) out[b * stride + l] = line[first + std::int64_t{step} * b];
  }
}

#if defined(__x86_64__)
// Tiles of 8 lines by 8 rows turned in registers: each line is read as runs of 8 values and
// each row written as runs of 8, where the plain loop writes one value per row and line.
[[gnu::target("avx")]] void gatherTiles(const std::vector<float*>& lines, unsigned int first, int step, unsigned int n,
                                        float* out) {
  // w is the part of the lines that whole tiles cover, while the stride still counts all the
  // lines. With 20 lines, w is 16 and the stride is 36.
  const std::size_t w = lines.size() / 8 * 8, stride = rowStride(lines.size());
  const unsigned int tiles = n / 8 * 8;
  for (std::size_t l0 = 0; l0 < w; l0 += 8) {
    for (unsigned int e0 = 0; e0 < tiles; e0 += 8) {
      // The lowest of the tile's eight rows; row lowest + j is the tile's b-th.
      const std::int64_t lowest = step > 0 ? std::int64_t{first} + e0 : std::int64_t{first} - e0 - 7;
      __m256 r[8];
      // The eight values at lowest are read in rising row order whatever the step, so r[k] holds
      // rows lowest to lowest + 7 of line l0 + k. A falling step is dealt with when the rows are
      // stored.
      for (int k = 0; k < 8; ++k) r[k] = _mm256_loadu_ps(lines[l0 + k] + lowest);
      __m256 t[8];
      for (int k = 0; k < 4; ++k) {
        // Pairs up neighbouring lines. With a and b as the first two lines, t[0] becomes a0 b0 a1
        // b1 | a4 b4 a5 b5 and t[1] becomes a2 b2 a3 b3 | a6 b6 a7 b7; the bar parts the 128-bit
        // halves, which these instructions do not cross.
        t[2 * k] = _mm256_unpacklo_ps(r[2 * k], r[2 * k + 1]);
        t[2 * k + 1] = _mm256_unpackhi_ps(r[2 * k], r[2 * k + 1]);
      }
      __m256 u[8];
      for (int k = 0; k < 2; ++k) {
        // Joins the pairs into fours: u[0] is a0 b0 c0 d0 | a4 b4 c4 d4, and u[1] to u[3] hold
        // rows 1|5, 2|6 and 3|7. u[4] to u[7] hold the same rows for the tile's other four lines.
        u[4 * k] = _mm256_shuffle_ps(t[4 * k], t[4 * k + 2], _MM_SHUFFLE(1, 0, 1, 0));
        u[4 * k + 1] = _mm256_shuffle_ps(t[4 * k], t[4 * k + 2], _MM_SHUFFLE(3, 2, 3, 2));
        u[4 * k + 2] = _mm256_shuffle_ps(t[4 * k + 1], t[4 * k + 3], _MM_SHUFFLE(1, 0, 1, 0));
        u[4 * k + 3] = _mm256_shuffle_ps(t[4 * k + 1], t[4 * k + 3], _MM_SHUFFLE(3, 2, 3, 2));
      }
      for (int j = 0; j < 8; ++j) {
        // Rows 0 to 3 of the tile lie in the low halves (0x20) and rows 4 to 7 in the high halves
        // (0x31), so the last step joins matching halves of the two groups of four lines.
        const __m256 row =
            j < 4 ? _mm256_permute2f128_ps(u[j], u[j + 4], 0x20) : _mm256_permute2f128_ps(u[j - 4], u[j], 0x31);
        // With a falling step the lowest row belongs at the end of the tile. For first 100 and e0
        // 8, lowest is 85, and j 0 goes to b 15, which is row 100 - 15.
        const unsigned int b = step > 0 ? e0 + unsigned(j) : e0 + 7 - unsigned(j);
        _mm256_storeu_ps(out + b * stride + l0, row);
      }
    }
  }
  // What the tiles leave: the rows past the last whole tile, the lines past the last 8.
  if (tiles < n) gatherPlain(lines, 0, first, step, tiles, n, out);
  if (w < lines.size()) gatherPlain(lines, w, first, step, 0, tiles, out);
}
#endif

void gatherRows(const std::vector<float*>& lines, unsigned int first, int step, unsigned int n, float* out) {
#if defined(__x86_64__)
  // gatherTiles is compiled for AVX on its own, so it may be entered only after this check at run
  // time; a processor with AVX2 also has AVX. Both routes give the same values in the same layout.
  if (haveAvx2()) return gatherTiles(lines, first, step, n, out);
#endif
  gatherPlain(lines, 0, first, step, 0, n, out);
}

}  // namespace

// Turns each source line into floats and transforms it into the line of the same number in the two
// temporaries. The conversion buffer belongs to the call and line l writes only line l, so calls
// over separate ranges do not write to each other's lines.
void FftVariant::forwardLines(IArea* src, IArea* tmpRe, IArea* tmpIm, unsigned int begin, unsigned int count) {
  const AreaShape s = shapeOf(src);
  std::vector<float> in(s.height);
  for (unsigned int l = begin; l < begin + count; ++l) {
    void* pixels = nullptr;
    void* re = nullptr;
    void* im = nullptr;
    VEYRA_CHECK(src->GetLine(l, &pixels), src);
    VEYRA_CHECK(tmpRe->GetLine(l, &re), tmpRe);
    VEYRA_CHECK(tmpIm->GetLine(l, &im), tmpIm);
    px_->read(pixels, in.data(), s.height);
    // The final 0 asks for the scaled transform, here by 1 / height. forwardRows adds 1 / width,
    // so the spectrum carries the whole factor and the inverse passes apply none.
    VEYRA_CHECK(ops_.DFTRealToComplex(in.data(), static_cast<float*>(re), static_cast<float*>(im),
                                      static_cast<int>(s.height), 0),
                &ops_);
  }
}

// Row r of the result is row H - 1 - r of the first pass, across the lines.
void FftVariant::forwardRows(IArea* tmpRe, IArea* tmpIm, IArea* re, IArea* im, unsigned int begin, unsigned int count) {
  const AreaShape s = shapeOf(tmpRe);
  const std::vector<float*> srcRe = linesOf<float>(tmpRe, s.width), srcIm = linesOf<float>(tmpIm, s.width);
  // Each buffer holds a block of rows at the padded stride: for a width of 1024 that is 32 * 1040
  // = 33280 floats.
  std::vector<float> rowsRe(std::size_t{kBlock} * rowStride(s.width)), rowsIm(rowsRe.size());
  for (unsigned int r0 = begin; r0 < begin + count; r0 += kBlock) {
    const unsigned int n = std::min(kBlock, begin + count - r0);
    // Buffer row b comes from first-pass row H - 1 - (r0 + b). With H 512 and r0 32, the block
    // runs from row 479 down to 448. r0 must stay below the height, or the unsigned subtraction
    // wraps.
    gatherRows(srcRe, s.height - 1 - r0, -1, n, rowsRe.data());
    gatherRows(srcIm, s.height - 1 - r0, -1, n, rowsIm.data());
    for (unsigned int b = 0; b < n; ++b) {
      void* outRe = nullptr;
      void* outIm = nullptr;
      // The result is turned: the output line number is a row of the first pass, and its pixels
      // run across the first pass's lines. This fits areas of the source's shape because that
      // shape is square.
      VEYRA_CHECK(re->GetLine(r0 + b, &outRe), re);
      VEYRA_CHECK(im->GetLine(r0 + b, &outIm), im);
      VEYRA_CHECK(
          ops_.DFTComplexToComplex(rowsRe.data() + std::size_t{b} * rowStride(s.width),
                                   rowsIm.data() + std::size_t{b} * rowStride(s.width), static_cast<float*>(outRe),
                                   static_cast<float*>(outIm), static_cast<int>(s.width), 0),
          &ops_);
    }
  }
}

// First inverse pass, from the held spectrum into the temporaries. The spectrum is only read, so
// it can be edited and inverted again. The final 1 leaves out the scaling, which the forward
// passes have already applied.
void FftVariant::inverseLines(IArea* re, IArea* im, IArea* tmpRe, IArea* tmpIm, unsigned int begin,
                              unsigned int count) {
  const AreaShape s = shapeOf(re);
  for (unsigned int l = begin; l < begin + count; ++l) {
    void* inRe = nullptr;
    void* inIm = nullptr;
    void* outRe = nullptr;
    void* outIm = nullptr;
    VEYRA_CHECK(re->GetLine(l, &inRe), re);
    VEYRA_CHECK(im->GetLine(l, &inIm), im);
    VEYRA_CHECK(tmpRe->GetLine(l, &outRe), tmpRe);
    VEYRA_CHECK(tmpIm->GetLine(l, &outIm), tmpIm);
    VEYRA_CHECK(
        ops_.DFTComplexToComplex(static_cast<float*>(inRe), static_cast<float*>(inIm), static_cast<float*>(outRe),
                                 static_cast<float*>(outIm), static_cast<int>(s.height), 1),
        &ops_);
  }
}

// Row r across the lines, its values in reverse order, into destination line r.
void FftVariant::inverseRows(IArea* tmpRe, IArea* tmpIm, IArea* dst, unsigned int begin, unsigned int count) {
  const AreaShape s = shapeOf(tmpRe);
  const std::vector<float*> srcRe = linesOf<float>(tmpRe, s.width), srcIm = linesOf<float>(tmpIm, s.width);
  std::vector<float> rowsRe(std::size_t{kBlock} * rowStride(s.width)), rowsIm(rowsRe.size());
  std::vector<float> revRe(s.width), revIm(s.width), outRe(s.width), outIm(s.width);
  for (unsigned int r0 = begin; r0 < begin + count; r0 += kBlock) {
    const unsigned int n = std::min(kBlock, begin + count - r0);
    // The rows are taken in rising order here, unlike in forwardRows; the flip is undone within
    // each row instead.
    gatherRows(srcRe, r0, 1, n, rowsRe.data());
    gatherRows(srcIm, r0, 1, n, rowsIm.data());
    for (unsigned int b = 0; b < n; ++b) {
      const float* rowRe = rowsRe.data() + std::size_t{b} * rowStride(s.width);
      const float* rowIm = rowsIm.data() + std::size_t{b} * rowStride(s.width);
      // forwardRows put first-pass row H - 1 - r into spectrum line r, so value i of this row
      // belongs to frequency position H - 1 - i. Without the reversal the last transform would run
      // over mirrored frequencies.
      std::reverse_copy(rowRe, rowRe + s.width, revRe.begin());
      std::reverse_copy(rowIm, rowIm + s.width, revIm.begin());
      // The imaginary result is computed because the transform requires both outputs; just the
      // real part goes into the picture.
      VEYRA_CHECK(ops_.DFTComplexToComplex(revRe.data(), revIm.data(), outRe.data(), outIm.data(),
                                           static_cast<int>(s.width), 1),
                  &ops_);
      void* line = nullptr;
      VEYRA_CHECK(dst->GetLine(r0 + b, &line), dst);
      px_->writeReal(line, outRe.data(), s.width);
    }
  }
}

// Sets up the threaded route: the caller's two areas become the held spectrum and two work areas
// are made for the first pass. It has to succeed before MultiThreadsFft or MultiThreadsFftInv can
// run.
HRESULT FftVariant::MultiThreadsFftInit(IArea* u_pSrcArea, IArea* u_pRealArea, IArea* u_pImagArea) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pSrcArea);
  VEYRA_REQUIRE_IN(u_pRealArea);
  VEYRA_REQUIRE_IN(u_pImagArea);
  const AreaShape src = shapeOf(u_pSrcArea);
  requireSquare(src);
  for (IArea* a : {u_pRealArea, u_pImagArea}) {
    const AreaShape s = shapeOf(a);
    // Four bytes a pixel are required because the passes write floats straight into these lines.
    if (s.width != src.width || s.height != src.height || bytesPerPixelOf(s.type) != 4) VEYRA_THROW(err::AreaNotSquare);
  }
  // Both work areas are made before any member changes, so if this throws, the earlier state stays
  // whole.
  ComPtr<IArea> w1 = makeArea(src.width, src.height, 4), w2 = makeArea(src.width, src.height, 4);
  re_ = u_pRealArea;
  im_ = u_pImagArea;
  work1_ = std::move(w1);
  work2_ = std::move(w2);
  VEYRA_COM_CATCH(errors_)
  return S_OK;
}

// Does one range of one pass. Every horizontal range must be finished before a vertical one
// starts, because each row gathers a value from all the lines of the work areas. A direction other
// than these two does nothing and returns S_OK.
HRESULT FftVariant::MultiThreadsFft(IArea* u_pSrcArea, unsigned int u_uiLineBegin, unsigned int u_uiNbrOfLines,
                                    _EFftScanDirection u_eScanDirection) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pSrcArea);
  if (!work1_ || !re_) return E_FAIL;
  const AreaShape src = shapeOf(u_pSrcArea), work = shapeOf(work1_.Get());
  if (src.width != work.width || src.height != work.height || bytesPerPixelOf(src.type) != px_->bytesPerPixel())
    VEYRA_THROW(err::AreaNotSquare);
  if (u_eScanDirection == eFftHorizontalScan) {
    // The horizontal pass counts lines, of which there are width; the vertical pass counts rows,
    // of which there are height.
    checkRange(u_uiLineBegin, u_uiNbrOfLines, src.width);
    forwardLines(u_pSrcArea, work1_.Get(), work2_.Get(), u_uiLineBegin, u_uiNbrOfLines);
  } else if (u_eScanDirection == eFftVerticalScan) {
    checkRange(u_uiLineBegin, u_uiNbrOfLines, src.height);
    forwardRows(work1_.Get(), work2_.Get(), re_.Get(), im_.Get(), u_uiLineBegin, u_uiNbrOfLines);
  }
  VEYRA_COM_CATCH(errors_)
  return S_OK;
}

// The inverse in ranges, with the same rule as MultiThreadsFft: all horizontal ranges first, then
// the vertical ones.
HRESULT FftVariant::MultiThreadsFftInv(IArea* u_pDstArea, unsigned int u_uiLineBegin, unsigned int u_uiNbrOfLines,
                                       _EFftScanDirection u_eScanDirection) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pDstArea);
  if (!work1_ || !re_) return E_FAIL;
  const AreaShape dst = shapeOf(u_pDstArea), work = shapeOf(work1_.Get());
  if (dst.width != work.height || dst.height != work.width || bytesPerPixelOf(dst.type) != px_->bytesPerPixel())
    VEYRA_THROW(err::AreaNotSquare);
  if (u_eScanDirection == eFftHorizontalScan) {
    checkRange(u_uiLineBegin, u_uiNbrOfLines, dst.width);
    // The first inverse pass overwrites the same work areas that the forward passes use, so a
    // forward and an inverse transform must not overlap on one object.
    inverseLines(re_.Get(), im_.Get(), work1_.Get(), work2_.Get(), u_uiLineBegin, u_uiNbrOfLines);
  } else if (u_eScanDirection == eFftVerticalScan) {
    checkRange(u_uiLineBegin, u_uiNbrOfLines, dst.height);
    inverseRows(work1_.Get(), work2_.Get(), u_pDstArea, u_uiLineBegin, u_uiNbrOfLines);
  }
  VEYRA_COM_CATCH(errors_)
  return S_OK;
}

HRESULT FftVariant::FFT(IArea* u_pScrArea) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pScrArea);
  const AreaShape src = shapeOf(u_pScrArea);
  requireSquare(src);
  if (bytesPerPixelOf(src.type) != px_->bytesPerPixel()) VEYRA_THROW(err::AreaNotSquare);
  // The old spectrum is let go before the new areas are made. If a later step fails, none is held,
  // and the calls that need one return E_FAIL.
  re_.Reset();
  im_.Reset();
  TemporaryArea tmpRe(src.width, src.height), tmpIm(src.width, src.height);
  ComPtr<IArea> re = makeArea(src.width, src.height, 4), im = makeArea(src.width, src.height, 4);
  forwardLines(u_pScrArea, tmpRe.get(), tmpIm.get(), 0, src.width);
  forwardRows(tmpRe.get(), tmpIm.get(), re.Get(), im.Get(), 0, src.height);
  // The results are stored only once both passes are through, so a half-filled spectrum is never
  // kept by this method.
  re_ = std::move(re);
  im_ = std::move(im);
  VEYRA_COM_CATCH(errors_)
  return S_OK;
}

HRESULT FftVariant::FftInv(IArea* u_pDstArea) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pDstArea);
  if (!re_) return E_FAIL;
  const AreaShape dst = shapeOf(u_pDstArea), spec = shapeOf(re_.Get());
  requireSquare(dst);
  // Width and height are compared crosswise because the spectrum lies turned against the picture.
  if (spec.width != dst.height || spec.height != dst.width) return E_FAIL;
  if (bytesPerPixelOf(dst.type) != px_->bytesPerPixel()) return E_FAIL;
  TemporaryArea tmpRe(spec.width, spec.height), tmpIm(spec.width, spec.height);
  inverseLines(re_.Get(), im_.Get(), tmpRe.get(), tmpIm.get(), 0, spec.width);
  inverseRows(tmpRe.get(), tmpIm.get(), u_pDstArea, 0, spec.height);
  VEYRA_COM_CATCH(errors_)
  return S_OK;
}

}  // namespace veyra::screening::texture
