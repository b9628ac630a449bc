// Validation and repair of one pixel line. The check reads only elements the buffer
// holds (the alloc size bounds every walk), so any damaged record is answered safely.
#include <algorithm>
#include <cstring>

#include "error_numbers.h"
#include "line_codec.h"
#include "line_heap.h"
#include "pixel_line.h"
#include "segment_walk.h"

namespace veyra::lines {

template <class T>
struct CPixelLine<T>::CheckState {
  bool core, repair;
  unsigned int *memErr, *sizeErr, *rleErr;
  std::uint64_t* illegal;
  const char* table;
  std::uint64_t readable;  // elements that may be read

  // Counts an illegal value and gives its repaired form. Every 32-bit value is a colour a
  // picture may hold, its top byte included, so the 32-bit lines have none.
  bool legal(T& v) const {
    bool ok;
    if constexpr (sizeof(T) == 4)
      ok = true;
    else if constexpr (sizeof(T) == 2)
      ok = table ? table[v] != 0 : v <= 4095;
    else
      ok = !table || table[v] != 0;
    if (ok) return true;
    ++*illegal;
    if (repair) v = T{0};
    return false;
  }
  void pixels(T* p, std::uint64_t n) const {
    if constexpr (sizeof(T) == 4) return;
    for (std::uint64_t i = 0; i < n; ++i) legal(p[i]);
  }
  // A fault ends the check unless it is repaired or only counted.
  void fault(unsigned int* counter, int err) const {
    ++*counter;
    if (!repair && !core) VEYRA_THROW(err);
  }
};

template <class T>
void CPixelLine<T>::rebuild(std::uint64_t newUsed, T fillValue) {
  const std::uint32_t c = allocSizeFor(newUsed);
  T* fresh = allocElements<T>(c);
  const std::uint64_t keep = std::min<std::uint64_t>(readable(), newUsed);
  if (keep) std::memcpy(fresh, buffer_, keep * sizeof(T));
  std::fill(fresh + keep, fresh + newUsed, fillValue);
  replaceBuffer(fresh, c);
  used_ = static_cast<std::uint32_t>(newUsed);
}

template <class T>
void CPixelLine<T>::checkSegments(CheckState& st) {
  const std::uint64_t U = std::min<std::uint64_t>(used_, st.readable), N = uncompressed_;
  constexpr std::uint64_t none = ~std::uint64_t{0};
  std::uint64_t off = 0, count = 0, prevCount = 0, lastGood = none;
  bool overrun = false, zero = false;
  while (count < N && off < U) {
    const Piece<T> p = pieceAt(buffer_ + off, count);
    if (p.count == 0) {
      zero = true;
      break;
    }
    if (off + p.length() > U) {
      overrun = true;
      break;
    }
    lastGood = off;
    prevCount = count;
    count = p.end();
    off += p.length();
  }
  const std::uint64_t E = off;
  auto lastValue = [&] {
    const Piece<T> g = pieceAt(buffer_ + lastGood, 0);
    return g.run ? *g.data : g.data[g.count - 1];
  };
  auto refill = [&](std::uint64_t cut, std::uint64_t kept) {
    if (lastGood == none) {
      fill(0);
      return;
    }
    const T v = lastValue();
    used_ = static_cast<std::uint32_t>(cut);
    uncompressed_ = static_cast<std::uint32_t>(kept);
    appendPixels(&v, N - kept, true);
  };
  const bool fault = overrun || count < N || zero || count > N || E < U;
  if (fault) {
    st.fault(st.rleErr, err::RunLength);
    if (st.repair) {
      if (overrun)
        refill(lastGood == none ? 0 : lastGood, prevCount);
      else if (count < N || zero)
        refill(E, count);
      else if (count > N)
        refill(lastGood, prevCount);
      else
        used_ = static_cast<std::uint32_t>(E);
    }
  }
  // The pixel test over the segments as they are now.
  const std::uint64_t U2 = st.repair ? used_ : U;
  if (formOf(buffer_, U2) == LineForm::Uniform) {
    if (U2 >= 2) st.legal(buffer_[1]);
    return;
  }
  for (std::uint64_t o = 0; o < U2;) {
    const Piece<T> p = pieceAt(buffer_ + o, 0);
    if (p.count == 0) break;
    const std::uint64_t len = std::min<std::uint64_t>(p.length(), U2 - o);
    st.pixels(buffer_ + o + 1, len - 1);
    o += len;
  }
}

template <class T>
HRESULT CPixelLine<T>::Check(char u_boCore, char u_boRepair, unsigned int* u_puiMemErr, unsigned int* u_puiSizeErr,
                             unsigned int* u_puiRLEErr, std::uint64_t* u_pui64IllegalPixel,
                             char* u_pboValidPixelTable) {
  VEYRA_COM_TRY
  using F = CompressedForm<T>;
  VEYRA_REQUIRE_OUT(u_puiMemErr);
  VEYRA_REQUIRE_OUT(u_puiSizeErr);
  VEYRA_REQUIRE_OUT(u_puiRLEErr);
  VEYRA_REQUIRE_OUT(u_pui64IllegalPixel);
  CheckState st{u_boCore != 0, u_boRepair != 0,     u_puiMemErr,          u_puiSizeErr,
                u_puiRLEErr,   u_pui64IllegalPixel, u_pboValidPixelTable, 0};
  const std::uint64_t noted = *u_pui64IllegalPixel;
  forgetSound();  // the check may repair: the next operation looks again
  if (used_ == 0) {
    if (uncompressed_ == 0) return S_OK;
    VEYRA_THROW(err::Size);
  }
  if (uncompressed_ == 0) VEYRA_THROW(err::Size);

  // A line without a buffer or with less room than it uses: a memory fault. The repair
  // keeps what the buffer holds and clears the rest; without repair only what the buffer
  // holds is read.
  st.readable = buffer_ ? alloc_ : 0;
  if (!buffer_ || alloc_ < used_) {
    st.fault(u_puiMemErr, err::Memory);
    if (st.repair) {
      if (!buffer_) {
        alloc_ = 0;
        fill(0);
      } else {
        const std::uint32_t keep = alloc_;
        const std::uint32_t u = used_;
        used_ = keep;
        rebuild(u, 0);
      }
      st.readable = alloc_;
    }
  }
  if (st.readable == 0) return S_OK;

  const std::uint64_t N = uncompressed_;
  if (!compressed_) {
    if (used_ != N) {
      ++*u_puiSizeErr;
      if (st.repair) {
        rebuild(N, buffer_[std::min<std::uint64_t>(used_, st.readable) - 1]);
        st.readable = alloc_;  // the pixel test covers the whole rebuilt line
      }
      if (!st.core) VEYRA_THROW(err::Size);
    }
    st.pixels(buffer_, std::min<std::uint64_t>(used_, st.readable));
  } else if (buffer_[0] == 0) {
    if (st.readable >= 2) st.legal(buffer_[1]);
    if (used_ != 2) {
      st.fault(u_puiRLEErr, err::RunLength);
      if (st.repair) {
        expand(2, true, false);
        buffer_[1] = 0;
        used_ = 2;
      }
    }
  } else if (buffer_[0] == F::literalFlag) {
    if (used_ != N + 1) {
      ++*u_puiRLEErr;
      if (st.repair) rebuild(N + 1, 0);
      if (!st.core) VEYRA_THROW(err::RunLength);
    }
    const std::uint64_t n = std::min<std::uint64_t>(used_, st.repair ? alloc_ : st.readable);
    st.pixels(buffer_ + 1, n - 1);
  } else {
    if (st.repair) st.readable = alloc_;
    checkSegments(st);
  }
  if (st.repair) return S_OK;
  if (*u_pui64IllegalPixel != noted && !st.core) VEYRA_THROW(err::IllegalPixel);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

#define VEYRA_LINE_CHECK_INSTANTIATE(T) \
  template HRESULT CPixelLine<T>::Check(char, char, unsigned int*, unsigned int*, unsigned int*, std::uint64_t*, char*);

VEYRA_LINE_CHECK_INSTANTIATE(std::uint8_t)
VEYRA_LINE_CHECK_INSTANTIATE(std::uint16_t)
VEYRA_LINE_CHECK_INSTANTIATE(std::uint32_t)

}  // namespace veyra::lines
