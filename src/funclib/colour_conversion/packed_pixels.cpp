/*
 * Converts runs of packed pixels between display BGRA or BGR, 16-bit XYZ and 8-bit Lab in several
 * byte orders. Between display and Lab, the pixels pass through XYZ16 relative to D50: a transform
 * object handles the display side and the Lab tables the other, in chunks held in stack buffers.
 * The functions taking a count choose a layout and a transform and leave the loop to the shared
 * helpers. The Convert2DBuffer functions clip a rectangle to its buffer and convert it in place,
 * row by row, with those same functions.
 */
#include "funclib/colour_conversion/packed_pixels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "funclib/colour_conversion/colour_guard_p.h"
#include "funclib/colour_conversion/colour_maths_p.h"
#include "funclib/colour_conversion/colour_space.h"
#include "funclib/colour_conversion/display_transforms_p.h"
#include "funclib/colour_conversion/lab_tables_p.h"

using namespace veyra::colour_conversion;

namespace {

// Pixels per chunk. It sizes the stack buffers: 6000 bytes for the XYZ words and 4000 for one
// array of pixel words.
constexpr int kChunk = 1000;

// Byte positions of L, a, b in a layout and its size; -1 for no such byte.
struct Layout {
  int L, a, b, size;
};
constexpr Layout kLab{0, 1, 2, 3};
constexpr Layout kLabX{0, 1, 2, 4};
constexpr Layout kbaLX{2, 1, 0, 4};
constexpr Layout kbaL{2, 1, 0, 3};
constexpr Layout kXbaL{3, 2, 1, 4};

unsigned char clampByte(double v) { return static_cast<unsigned char>(std::clamp(v, 0.0, 255.0)); }

// Writes only the three Lab bytes. In a four-byte layout the X byte of the destination keeps its
// value, which for an in-place conversion is the pixel's former alpha.
void put(const Layout& l, unsigned char* p, const Lab8& v) {
  p[l.L] = v.L;
  p[l.a] = v.a;
  p[l.b] = v.b;
}

// XYZ on the D65 scale to the layout.
void storeXYZ(const Vec3& xyz, const Layout& l, unsigned char* p) {
  const float in[3] = {float(xyz[0]), float(xyz[1]), float(xyz[2])};
  float lab[3];
  XYZToLab(in, lab);
  put(l, p, encodeLab8(lab[0], lab[1], lab[2]));
}

Vec3 decoded(const std::uint16_t* xyz) { return {decodeXYZ16(xyz[0]), decodeXYZ16(xyz[1]), decodeXYZ16(xyz[2])}; }

template <typename F>
void chunks(int count, F f) {
  // A negative count fails with 4600, while zero simply runs no chunk. A count of 2500 calls f
  // with (0, 1000), (1000, 1000) and (2000, 500).
  if (count < 0) conversionFailed(__LINE__);
  for (int done = 0; done < count; done += kChunk) f(done, std::min(kChunk, count - done));
}

// fromD50 says which white the words refer to. D50 words go through the table, whose matrix
// includes the adaptation to D65; D65 words need none and take the direct arithmetic.
void xyz16ToLayout(const unsigned short* src, unsigned char* dst, int count, const Layout& l, bool fromD50) {
  const Xyz50ToLab& fromD50Table = Xyz50ToLab::instance();
  chunks(count, [&](int done, int n) {
    for (int i = 0; i < n; ++i) {
      unsigned char* p = dst + std::size_t(done + i) * l.size;
      if (fromD50)
        put(l, p, fromD50Table(src + 3 * (done + i)));
      else
        storeXYZ(decoded(src + 3 * (done + i)), l, p);
    }
  });
}

// BGRA (4 bytes a pixel) to a packed Lab layout, chunk by chunk; keyOf says whether a
// source word is copied unchanged instead.
template <typename Key>
void bgraToLayout(const unsigned* src, unsigned char* dst, int count, const Layout& l, Key isKey) {
  std::array<std::uint16_t, 3 * kChunk> xyz;
  std::array<unsigned, kChunk> words;
  // Fetched before the loop, so an uninitialised library throws even for a count of zero.
  IICC* t = displayToXyz();
  const Xyz50ToLab& toLab = Xyz50ToLab::instance();
  chunks(count, [&](int done, int n) {
    // The key test and the copying of kept pixels read this private copy, because src and dst may
    // be the same buffer.
    std::memcpy(words.data(), src + done, std::size_t(n) * 4);
    convert(t, format::BGRA_8, words.data(), format::XYZ_16, xyz.data(), n);
    for (int i = 0; i < n; ++i) {
      unsigned char* p = dst + std::size_t(done + i) * l.size;
      if (isKey(words[i])) {
        // Copies four bytes whatever the layout's size, so a real key needs a four-byte layout;
        // the one caller with a key uses kbaLX.
        std::memcpy(p, &words[i], 4);
        continue;
      }
      put(l, p, toLab(&xyz[3 * i]));
    }
  });
}

// Packed Lab to a display format straight into dst (outSize bytes a pixel).
void layoutToDisplay(const unsigned char* src, unsigned char* dst, int count, const Layout& l, int outFormat,
                     int outSize, IICC* t) {
  std::array<std::uint16_t, 3 * kChunk> xyz;
  const LabToXyz50& tables = LabToXyz50::instance();
  chunks(count, [&](int done, int n) {
    // The chunk's Lab bytes are fully read into xyz before the transform writes to dst. That is
    // what lets a four-byte layout be converted in place.
    tables.row(src + std::size_t(done) * l.size, l.size, {l.L, l.a, l.b}, xyz.data(), n);
    convert(t, format::XYZ_16, xyz.data(), outFormat, dst + std::size_t(done) * outSize, n);
  });
}

// baLX to BGRA through a second chunk buffer; combine(source word, converted word).
template <typename Combine>
void baLXToWords(const unsigned char* src, unsigned* dst, int count, Combine combine) {
  std::array<std::uint16_t, 3 * kChunk> xyz;
  std::array<unsigned, kChunk> source, converted;
  IICC* t = xyzToDisplay();
  const LabToXyz50& tables = LabToXyz50::instance();
  chunks(count, [&](int done, int n) {
    // Keeps the original words for combine, which still needs them after dst, possibly the same
    // memory as src, has been written.
    std::memcpy(source.data(), src + std::size_t(done) * 4, std::size_t(n) * 4);
    const auto* bytes = reinterpret_cast<const unsigned char*>(source.data());
    tables.row(bytes, 4, {kbaLX.L, kbaLX.a, kbaLX.b}, xyz.data(), n);
    // The transform leaves the fourth byte, which thus keeps the source's X.
    converted = source;
    convert(t, format::XYZ_16, xyz.data(), format::BGRA_8, converted.data(), n);
    for (int i = 0; i < n; ++i) dst[done + i] = combine(source[i], converted[i]);
  });
}

// Rows of a rectangle of a word buffer, each converted in place by line(ptr, n).
template <typename Line>
void eachRow(unsigned* buf, unsigned width, unsigned height, unsigned x, unsigned y, unsigned w, unsigned h,
             Line line) {
  // Must precede the subtractions below, which are unsigned and would wrap if x or y lay beyond
  // the buffer. A rectangle starting outside is ignored without an error.
  if (x >= width || y >= height) return;
  // Clips instead of failing: width 100, x = 90 and w = 20 convert 10 columns.
  const unsigned cols = std::min(w, width - x);
  const unsigned rows = std::min(h, height - y);
  // width is the row pitch in pixels. The index is widened before the multiplication so that large
  // buffers do not overflow 32 bits.
  for (unsigned r = 0; r < rows; ++r) line(buf + std::size_t(y + r) * width + x, int(cols));
}

bool noKey(unsigned) { return false; }

}  // namespace

// L 0..100 spreads over 0..255 and a, b are offset by 127, with half added before truncation to
// round. For example a = 10 gives 137.5, stored as 137, and L = 100 reaches 255.5 and is held at
// 255.
Lab8 veyra::colour_conversion::encodeLab8(float L, float a, float b) {
  return {clampByte(std::trunc(std::clamp(L * 2.55 + 0.5, 0.0, 255.0))),
          clampByte(std::trunc(std::clamp(a + 127.5, 0.0, 255.0))),
          clampByte(std::trunc(std::clamp(b + 127.5, 0.0, 255.0)))};
}

// Undoes encodeLab8 to within its rounding: byte 127 is neutral, a and b span -127..128, and L
// byte 255 gives 100.
void veyra::colour_conversion::decodeLab8(const Lab8& p, float* lab) {
  lab[0] = float(p.L * 0.3921568627450981);
  lab[1] = float(p.a - 127);
  lab[2] = float(p.b - 127);
}

// Uses the same tables as the run conversions, so a single colour gets the same words as a pixel
// in a buffer.
void veyra::colour_conversion::packedLabToXyz50(const Lab8& p, unsigned short* xyz50) {
  LabToXyz50::instance()(p.L, p.a, p.b, xyz50);
}

Lab8 veyra::colour_conversion::xyz50ToPackedLab(const unsigned short* xyz50) { return Xyz50ToLab::instance()(xyz50); }

void XYZToLab(const unsigned short* src, unsigned char* dst, int count) {
  CROMVIK_GUARDED(xyz16ToLayout(src, dst, count, kLab, false));
}
void XYZToLabX(const unsigned short* src, unsigned char* dst, int count) {
  CROMVIK_GUARDED(xyz16ToLayout(src, dst, count, kLabX, false));
}
void XYZTobaLX(const unsigned short* src, unsigned char* dst, int count) {
  CROMVIK_GUARDED(xyz16ToLayout(src, dst, count, kbaLX, false));
}
// The only XYZ16 to Lab run here whose input is relative to D50, the form in which the display
// transforms deliver it.
void XYZ_D50TobaLX(const unsigned short* src, unsigned char* dst, int count) {
  CROMVIK_GUARDED(xyz16ToLayout(src, dst, count, kbaLX, true));
}

void XYZToBGRA(const unsigned short* src, unsigned char* dst, int count) {
  CROMVIK_GUARDED(std::array<std::uint16_t, 3 * kChunk> xyz; IICC* t = xyzToDisplay();
                  chunks(count, [&](int done, int n) {
                    // The source words are relative to D65 but the display transform expects D50,
                    // so they are adapted into the chunk buffer and src stays untouched.
                    for (int i = 0; i < n; ++i) adapt16(adapt65To50(), src + 3 * (done + i), &xyz[3 * i]);
                    convert(t, format::XYZ_16, xyz.data(), format::BGRA_8, dst + std::size_t(done) * 4, n);
                  }));
}

// Works without chunks because dst itself can hold the intermediate D50 words. The count is
// therefore checked here rather than by chunks().
void BGRAToXYZ(const unsigned* src, unsigned short* dst, int count) {
  CROMVIK_GUARDED(if (count < 0) conversionFailed(__LINE__);
                  convert(displayToXyz(), format::BGRA_8, src, format::XYZ_16, dst, count);
                  for (int i = 0; i < count; ++i) {
                    // adapt16 cannot run with the same input and output, so the triple is copied
                    // out before its adapted values replace it.
                    std::uint16_t in[3] = {dst[3 * i], dst[3 * i + 1], dst[3 * i + 2]};
                    adapt16(adapt50To65(), in, dst + 3 * i);
                  });
}

void BGRATobaLX(const unsigned* src, unsigned char* dst, int count) {
  CROMVIK_GUARDED(bgraToLayout(src, dst, count, kbaLX, noKey));
}
// The key is compared with the whole source word, alpha included; a pixel of the same colour with
// another alpha is converted.
void BGRATobaLX_Ignore1Color(const unsigned* src, unsigned char* dst, int count, unsigned key) {
  CROMVIK_GUARDED(bgraToLayout(src, dst, count, kbaLX, [key](unsigned w) { return w == key; }));
}
void BGRATobaL(const unsigned* src, unsigned char* dst, int count) {
  CROMVIK_GUARDED(bgraToLayout(src, dst, count, kbaL, noKey));
}
void BGRAToXbaL(const unsigned* src, unsigned char* dst, int count) {
  CROMVIK_GUARDED(bgraToLayout(src, dst, count, kXbaL, noKey));
}

// The fourth byte of dst is not written: in place it remains the source's X, while a separate
// buffer keeps whatever it held.
void baLXToBGRA(const unsigned char* src, unsigned* dst, int count) {
  CROMVIK_GUARDED(
      layoutToDisplay(src, reinterpret_cast<unsigned char*>(dst), count, kbaLX, format::BGRA_8, 4, xyzToDisplay()));
}

// Here the key is matched against the unconverted baLX word, X included, so it is not a BGRA
// colour to be looked for in the result.
void baLXToBGRA_Ignore1Color(const unsigned char* src, unsigned* dst, int count, unsigned key) {
  CROMVIK_GUARDED(baLXToWords(src, dst, count, [key](unsigned s, unsigned c) { return s == key ? key : c; }));
}

// Takes the top byte from the source's X even when dst is a separate buffer, where baLXToBGRA
// would leave the old alpha.
void baLXToBGRA_CopyXtoA(const unsigned char* src, unsigned* dst, int count) {
  CROMVIK_GUARDED(
      baLXToWords(src, dst, count, [](unsigned s, unsigned c) { return (s & 0xFF000000u) | (c & 0x00FFFFFFu); }));
}

// A null transform means the display. A caller's own transform is fed D50 XYZ16 and must be able
// to deliver BGR_8.
void baLXToBGR(const unsigned char* src, unsigned char* dst, int count, IICC* transform) {
  CROMVIK_GUARDED(layoutToDisplay(src, dst, count, kbaLX, format::BGR_8, 3, transform ? transform : xyzToDisplay()));
}

// The buffers must not overlap: output takes four bytes a pixel against three of input, so a chunk
// written in place would run over source pixels not yet read.
void LabToBGRA(const unsigned char* src, unsigned* dst, int count) {
  CROMVIK_GUARDED(
      layoutToDisplay(src, reinterpret_cast<unsigned char*>(dst), count, kLab, format::BGRA_8, 4, xyzToDisplay()));
}

// Source and destination are the same row, which works because both pixel forms take four bytes
// and a chunk is read before it is written. Pixels outside the rectangle are untouched.
void Convert2DBufferFrom_baLX_To_BGRA(unsigned* buf, unsigned width, unsigned height, unsigned x, unsigned y,
                                      unsigned w, unsigned h) {
  CROMVIK_GUARDED(eachRow(buf, width, height, x, y, w, h,
                          [](unsigned* p, int n) { baLXToBGRA(reinterpret_cast<unsigned char*>(p), p, n); }));
}

void Convert2DBufferFrom_baLX_To_BGRA_Ignore1Color(unsigned* buf, unsigned width, unsigned height, unsigned x,
                                                   unsigned y, unsigned w, unsigned h, unsigned key) {
  // Pixels equal to the key are written back as the key, so they come through the in-place
  // conversion unchanged.
  CROMVIK_GUARDED(eachRow(buf, width, height, x, y, w, h, [key](unsigned* p, int n) {
    baLXToBGRA_Ignore1Color(reinterpret_cast<unsigned char*>(p), p, n, key);
  }));
}

void Convert2DBufferFrom_baLX_To_BGRA_CopyXtoA(unsigned* buf, unsigned width, unsigned height, unsigned x, unsigned y,
                                               unsigned w, unsigned h) {
  CROMVIK_GUARDED(eachRow(buf, width, height, x, y, w, h,
                          [](unsigned* p, int n) { baLXToBGRA_CopyXtoA(reinterpret_cast<unsigned char*>(p), p, n); }));
}

void Convert2DBufferFrom_BGRA_To_baLX(unsigned* buf, unsigned width, unsigned height, unsigned x, unsigned y,
                                      unsigned w, unsigned h) {
  // The alpha byte survives as X, since the conversion to baLX writes only the three Lab bytes.
  CROMVIK_GUARDED(eachRow(buf, width, height, x, y, w, h,
                          [](unsigned* p, int n) { BGRATobaLX(p, reinterpret_cast<unsigned char*>(p), n); }));
}

void Convert2DBufferFrom_BGRA_To_baLX_Ignore1Color(unsigned* buf, unsigned width, unsigned height, unsigned x,
                                                   unsigned y, unsigned w, unsigned h, unsigned key) {
  CROMVIK_GUARDED(eachRow(buf, width, height, x, y, w, h, [key](unsigned* p, int n) {
    BGRATobaLX_Ignore1Color(p, reinterpret_cast<unsigned char*>(p), n, key);
  }));
}
