/*
 * Replaces a Little CMS transform by a matrix and lookup tables measured from it. The two builders
 * check flags, formats and profiles, then fill the matrix, offset and tables by running a few
 * probe colours and full ramps through transforms to or from copies of the profiles with straight
 * curves. The result goes through run() and is compared with the exact transform, and a link that
 * strays too far is dropped, so the caller gets either a checked link or null. After that the
 * tables are just read: run() picks the direction, and on x86-64 a vector form when the pixel
 * layout and the CPU allow it.
 */
#include "colour/icc/shaper_link_p.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "colour/icc/profile_tags_p.h"
#include "platform/cpu_features.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define VEYRA_LINK_AVX512 1
#endif

namespace veyra::icc {
namespace {

// The probes must see the full pipeline: an optimised transform could be replaced by a resampled
// or reduced-precision one, and the tables would then carry its error.
constexpr cmsUInt32Number kMeasureFlags = cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE;
// Flags that keep a transform a matrix and curves (or that only tune precalculation).
constexpr cmsUInt32Number kLinearFlags = cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE | cmsFLAGS_BLACKPOINTCOMPENSATION |
                                         cmsFLAGS_HIGHRESPRECALC | cmsFLAGS_LOWRESPRECALC |
                                         cmsFLAGS_NOWHITEONWHITEFIXUP;

// unique_ptr calls this for a non-null handle alone, so a transform that could not be created
// needs no separate handling before an early return.
struct TransformFree {
  void operator()(void* t) const { cmsDeleteTransform(t); }
};
using Transform = std::unique_ptr<void, TransformFree>;

// Places of R, G, B as Little CMS packs a 3-channel format with at most one extra byte.
std::optional<ChannelPlaces> placesOf(cmsUInt32Number f) {
  // The mask keeps the low 21 bits of the format word, up to the colour space field. A bit above
  // them, such as the float flag, asks for something the plain byte offsets below can't express,
  // so the format is refused.
  if (T_COLORSPACE(f) != PT_RGB || T_CHANNELS(f) != 3 || T_PLANAR(f) || T_ENDIAN16(f) || T_FLAVOR(f) || T_FLOAT(f) ||
      T_EXTRA(f) > 1 || (f & ~0x1FFFFFu) != 0)
    return std::nullopt;
  const int bytes = int(T_BYTES(f));
  const int extra = int(T_EXTRA(f));
  const bool doSwap = T_DOSWAP(f), swapFirst = T_SWAPFIRST(f);
  // Swap-first without an extra channel rotates the colours themselves instead of moving the extra
  // one, which the offset formula below does not cover.
  if ((bytes != 1 && bytes != 2) || (swapFirst && extra == 0)) return std::nullopt;
  ChannelPlaces p;
  p.bytes = bytes;
  p.stride = (3 + extra) * bytes;
  // The extra channel comes first when exactly one of the two swaps is set. With both set and one
  // extra byte (BGRA) base is 0 and the offsets of R, G, B are 2, 1, 0; with the channel swap
  // alone (ABGR) base is 1 and they are 3, 2, 1.
  const int base = (doSwap != swapFirst) ? extra * bytes : 0;
  for (int k = 0; k < 3; ++k) p.offset[doSwap ? 2 - k : k] = base + k * bytes;
  return p;
}

// Little CMS prefers a lookup-table tag to the matrix and curves when a profile has both. Such a
// profile has to be refused, since straightening its curves in linearCopy would then not show the
// math the real transform uses.
bool plainMatrixShaper(cmsHPROFILE p) {
  if (cmsGetColorSpace(p) != cmsSigRgbData || !cmsIsMatrixShaper(p)) return false;
  const cmsTagSignature luts[] = {cmsSigAToB0Tag, cmsSigAToB1Tag, cmsSigAToB2Tag, cmsSigBToA0Tag, cmsSigBToA1Tag,
                                  cmsSigBToA2Tag, cmsSigDToB0Tag, cmsSigDToB1Tag, cmsSigDToB2Tag, cmsSigDToB3Tag,
                                  cmsSigBToD0Tag, cmsSigBToD1Tag, cmsSigBToD2Tag, cmsSigBToD3Tag};
  return std::none_of(std::begin(luts), std::end(luts), [p](auto t) { return cmsIsTag(p, t); });
}

// The profile with straight (gamma 1) curves: the same colorants, so a transform to or
// from it shows the linear values the real profile's curves are applied to.
ProfilePtr linearCopy(cmsContext ctx, cmsHPROFILE p) {
  // The first save, without a buffer, reports the size; the second fills the buffer. Going through
  // memory gives a separate profile, so the caller's own handle keeps its curves when the tags are
  // overwritten below.
  cmsUInt32Number size = 0;
  if (!cmsSaveProfileToMem(p, nullptr, &size) || size == 0) return nullptr;
  std::vector<char> mem(size);
  if (!cmsSaveProfileToMem(p, mem.data(), &size)) return nullptr;
  ProfilePtr copy(cmsOpenProfileFromMemTHR(ctx, mem.data(), size));
  cmsToneCurve* straight = cmsBuildGamma(ctx, 1.0);
  if (!copy || !straight) {
    if (straight) cmsFreeToneCurve(straight);
    return nullptr;
  }
  bool ok = true;
  // The write stands before the && so that it runs for all three tags even after one has failed.
  // One failure is enough to drop the copy, because a curve left in place would be counted twice:
  // in the matrix and in the tables.
  for (auto tag : {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag})
    ok = cmsWriteTag(copy.get(), tag, straight) && ok;
  cmsFreeToneCurve(straight);
  return ok ? std::move(copy) : nullptr;
}

// The matrix and offset (in `scale` output units) of an affine map from its outputs at a
// point in[0] and at one step along each input axis (in[1], in[2], in[3]).
template <class In>
void fitAffine(const In (&in)[4][3], const double (&out)[4][3], double step, double scale,
               std::array<std::array<float, 3>, 3>& matrix, std::array<float, 3>& offset) {
  // in[k + 1] must differ from in[0] on axis k alone, by exactly step. For example, an output
  // going from 0.20 to 0.23 over a step of 1500 with scale 65535 gives the coefficient 0.03 / 1500
  // * 65535 = 1.3107.
  for (int c = 0; c < 3; ++c) {
    double sum = 0;
    for (int k = 0; k < 3; ++k) {
      matrix[c][k] = float((out[k + 1][c] - out[0][c]) / step * scale);
      // The sum uses the coefficient already rounded to float, so the offset absorbs that rounding
      // at the base point and the map meets the measured value there.
      sum += double(matrix[c][k]) * in[0][k];
    }
    offset[c] = float(out[0][c] * scale - sum);
  }
}

// 8-bit pixels of the given places at every step-th level of each channel (from 0).
std::vector<unsigned char> levelGrid(const ChannelPlaces& places, int step) {
  // A step that divides 255 makes the grid reach the top level as well: 17 gives 16 levels a
  // channel and 4096 pixels, 15 gives 18 levels and 5832 pixels. One byte is written per channel,
  // so the places must be of an 8-bit format.
  std::vector<unsigned char> in;
  for (int r = 0; r < 256; r += step)
    for (int g = 0; g < 256; g += step)
      for (int b = 0; b < 256; b += step) {
        const std::size_t at = in.size();
        in.resize(at + std::size_t(places.stride), 0);
        in[at + std::size_t(places.offset[0])] = std::uint8_t(r);
        in[at + std::size_t(places.offset[1])] = std::uint8_t(g);
        in[at + std::size_t(places.offset[2])] = std::uint8_t(b);
      }
  return in;
}

unsigned char to8(std::uint16_t v) {  // Little CMS's own 16 to 8 bit rounding
  // This divides by 257 and rounds to nearest without a division: 128 gives 0, 129 gives 1 and
  // 65535 gives 255. Even for 65535 the sum stays below 2^32, so the unsigned arithmetic does not
  // wrap.
  return static_cast<unsigned char>(((std::uint32_t(v) * 65281u + 8388608u) >> 24) & 0xFFu);
}

// Rounded and clamped to a word without branches, which random pixels would mispredict.
std::uint16_t toWord(float v) { return std::uint16_t(std::min(std::max(v + 0.5f, 0.f), 65535.f)); }

}  // namespace

// The caller says through xyzIsSource which side is XYZ; the format of that side must be
// TYPE_XYZ_16, and the profile of the other side is the one tested for being a matrix-shaper.
std::unique_ptr<ShaperLink> ShaperLink::tryBuild(cmsContext ctx, cmsHPROFILE src, cmsHPROFILE dst, bool xyzIsSource,
                                                 cmsUInt32Number inFormat, cmsUInt32Number outFormat,
                                                 cmsUInt32Number intent, cmsUInt32Number flags) {
  // A flag outside the list may ask for more than a matrix and curves can give, so it ends the
  // attempt. The same goes for intents numbered above the four ICC ones.
  if ((flags & ~kLinearFlags) != 0 || intent > INTENT_ABSOLUTE_COLORIMETRIC) return nullptr;
  const cmsUInt32Number xyzFormat = xyzIsSource ? inFormat : outFormat;
  const cmsUInt32Number deviceFormat = xyzIsSource ? outFormat : inFormat;
  const auto places = placesOf(deviceFormat);
  // A 16-bit device format is accepted as output but not as input: curve_ has an entry for each
  // 16-bit index and can hold 16-bit results, while linear_ has just 256 entries, one for each
  // 8-bit level.
  if (xyzFormat != TYPE_XYZ_16 || !places || (!xyzIsSource && places->bytes != 1)) return nullptr;
  if (!plainMatrixShaper(xyzIsSource ? dst : src)) return nullptr;
  std::unique_ptr<ShaperLink> link(new ShaperLink);
  link->xyzIsSource_ = xyzIsSource;
  link->inFormat_ = inFormat;
  link->outFormat_ = outFormat;
  // The places have to be set before measure(), as measureCurves reads the channel size to choose
  // the table it fills. The comparison comes last because it calls run(), which needs the finished
  // tables.
  link->device_ = *places;
  if (!link->measure(ctx, src, dst, intent, flags)) return nullptr;
  if (!link->agreesWithLcms(ctx, src, dst, intent, flags)) return nullptr;
  return link;
}

bool ShaperLink::measure(cmsContext ctx, cmsHPROFILE src, cmsHPROFILE dst, cmsUInt32Number intent,
                         cmsUInt32Number flags) {
  const cmsHPROFILE device = xyzIsSource_ ? dst : src;
  const ProfilePtr linear = linearCopy(ctx, device);
  if (!linear) return false;
  // Black point compensation changes the matrix and offset, so it must be present while they are
  // measured. The curve measurements leave it out, since they should show nothing but the curves.
  const cmsUInt32Number keep = flags & cmsFLAGS_BLACKPOINTCOMPENSATION;
  if (xyzIsSource_) {
    // Linear RGB of a mid grey and of steps along X, Y and Z: the matrix and offset.
    Transform m(cmsCreateTransformTHR(ctx, src, TYPE_XYZ_16, linear.get(), TYPE_RGB_DBL, intent, keep | kMeasureFlags));
    if (!m) return false;
    constexpr float kStep = 1500;
    // Each row after the first moves one component by 1500 from the grey, which is the step handed
    // to fitAffine. These are XYZ16 units, where 32768 stands for 1.0, so the grey's Y of 6554 is
    // 0.2.
    const std::uint16_t in[4][3] = {{6318, 6554, 5406}, {7818, 6554, 5406}, {6318, 8054, 5406}, {6318, 6554, 6906}};
    double rgb[4][3];
    cmsDoTransform(m.get(), in, rgb, 4);
    fitAffine(in, rgb, kStep, 65535, matrix_, offset_);
    return measureCurves(ctx, linear.get(), dst);
  }
  // Device to XYZ: the linear value of each level, then the matrix in XYZ16 units.
  Transform m(cmsCreateTransformTHR(ctx, linear.get(), TYPE_RGB_DBL, dst, TYPE_XYZ_DBL, intent, keep | kMeasureFlags));
  if (!m || !measureLinear(ctx, src, linear.get())) return false;
  constexpr double kStep = 0.1;
  const double in[4][3] = {{0.2, 0.2, 0.2}, {0.3, 0.2, 0.2}, {0.2, 0.3, 0.2}, {0.2, 0.2, 0.3}};
  cmsCIEXYZ xyz[4];
  cmsDoTransform(m.get(), in, xyz, 4);
  const auto comp = [&](int p, int j) { return j == 0 ? xyz[p].X : j == 1 ? xyz[p].Y : xyz[p].Z; };
  for (int j = 0; j < 3; ++j) {
    double sum = 0;
    for (int k = 0; k < 3; ++k) {
      // Here the outputs arrive as cmsCIEXYZ structs, so the fit of fitAffine is done through
      // comp(). A Y that rises from 0.200 to 0.272 over the step of 0.1 gives 0.072 / 0.1 * 32768,
      // about 23593 XYZ16 units for a full channel.
      matrix_[j][k] = float((comp(k + 1, j) - comp(0, j)) / kStep * 32768);
      sum += double(matrix_[j][k]) * in[0][k];
    }
    offset_[j] = float(comp(0, j) * 32768 - sum);
  }
  return true;
}

// The linear value of each 8-bit level of the device profile's curves.
bool ShaperLink::measureLinear(cmsContext ctx, cmsHPROFILE src, cmsHPROFILE linear) {
  // Both profiles have the same colorants, so their matrices cancel and what is left is each
  // channel's own curve. That is why one grey ramp can measure the three channels at once. With a
  // plain gamma 2 curve, level 128 would give (128 / 255)^2, about 0.252.
  Transform l(
      cmsCreateTransformTHR(ctx, src, TYPE_RGB_8, linear, TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC, kMeasureFlags));
  if (!l) return false;
  unsigned char levels[3 * 256];
  for (int v = 0; v < 256; ++v) levels[3 * v] = levels[3 * v + 1] = levels[3 * v + 2] = std::uint8_t(v);
  std::vector<double> lin(3 * 256);
  cmsDoTransform(l.get(), levels, lin.data(), 256);
  for (int k = 0; k < 3; ++k)
    for (int v = 0; v < 256; ++v) linear_[k][std::size_t(v)] = float(lin[3 * std::size_t(v) + k]);
  return true;
}

// The device value of every linear level, through the real profile's curves.
bool ShaperLink::measureCurves(cmsContext ctx, cmsHPROFILE linear, cmsHPROFILE dst) {
  // The counterpart of measureLinear: the straight profile is now the source, so the real profile
  // applies its curves in the inverse direction. The input is 16-bit because the tables are
  // indexed by the word that toWord makes from a linear value.
  Transform c(
      cmsCreateTransformTHR(ctx, linear, TYPE_RGB_16, dst, TYPE_RGB_16, INTENT_RELATIVE_COLORIMETRIC, kMeasureFlags));
  if (!c) return false;
  std::vector<std::uint16_t> ramp(3 * 65536), out(3 * 65536);
  for (std::size_t v = 0; v < 65536; ++v) ramp[3 * v] = ramp[3 * v + 1] = ramp[3 * v + 2] = std::uint16_t(v);
  cmsDoTransform(c.get(), ramp.data(), out.data(), 65536);
  for (int k = 0; k < 3; ++k) {
    curve_[k].resize(65536);
    // The transform answers in 16 bits even for an 8-bit link, and to8 then rounds as Little CMS
    // would on 8-bit output. These values fit a byte, so copying them to curve8_ loses nothing.
    for (std::size_t v = 0; v < 65536; ++v) curve_[k][v] = device_.bytes == 1 ? to8(out[3 * v + k]) : out[3 * v + k];
    if (device_.bytes == 1) {
      curve8_[k].assign(curve_[k].begin(), curve_[k].end());
      curve8_[k].resize(65536 + 3, 0);
    }
  }
  return true;
}

// Works as tryBuild does, but with two sets of places: source_ for reading and device_ for
// writing. between_ must be set before the comparison, as run() looks at it first.
std::unique_ptr<ShaperLink> ShaperLink::tryBuildBetween(cmsContext ctx, cmsHPROFILE src, cmsHPROFILE dst,
                                                        cmsUInt32Number inFormat, cmsUInt32Number outFormat,
                                                        cmsUInt32Number intent, cmsUInt32Number flags) {
  if ((flags & ~kLinearFlags) != 0 || intent > INTENT_ABSOLUTE_COLORIMETRIC) return nullptr;
  const auto in = placesOf(inFormat), out = placesOf(outFormat);
  if (!in || !out || in->bytes != 1 || out->bytes != 1) return nullptr;
  if (!plainMatrixShaper(src) || !plainMatrixShaper(dst)) return nullptr;
  std::unique_ptr<ShaperLink> link(new ShaperLink);
  link->between_ = true;
  link->xyzIsSource_ = false;
  link->inFormat_ = inFormat;
  link->outFormat_ = outFormat;
  link->source_ = *in;
  link->device_ = *out;
  if (!link->measureBetween(ctx, src, dst, intent, flags)) return nullptr;
  Transform exact(cmsCreateTransformTHR(ctx, src, inFormat, dst, outFormat, intent, flags | kMeasureFlags));
  if (!exact || !link->agreesBetween(exact.get())) return nullptr;
  return link;
}

// The source's linear values, the matrix from them to the destination's linear RGB (in
// 1/65535 steps) from a mid grey and a step along each channel, the destination's curves.
bool ShaperLink::measureBetween(cmsContext ctx, cmsHPROFILE src, cmsHPROFILE dst, cmsUInt32Number intent,
                                cmsUInt32Number flags) {
  // The colour conversion is split in three: source levels to linear through measureLinear, linear
  // to linear through the matrix, and linear to destination levels through measureCurves. Only the
  // matrix depends on the intent and on black point compensation.
  const ProfilePtr from = linearCopy(ctx, src), to = linearCopy(ctx, dst);
  if (!from || !to || !measureLinear(ctx, src, from.get()) || !measureCurves(ctx, to.get(), dst)) return false;
  // Swapping with an empty vector gives the memory back, which clear() need not do: 65536 words
  // for each of three channels, 393216 bytes in all. It must come after measureCurves, which fills
  // curve8_ from these tables.
  for (auto& c : curve_) std::vector<std::uint16_t>().swap(c);  // 8-bit output reads curve8_ alone
  const cmsUInt32Number keep = flags & cmsFLAGS_BLACKPOINTCOMPENSATION;
  Transform m(
      cmsCreateTransformTHR(ctx, from.get(), TYPE_RGB_DBL, to.get(), TYPE_RGB_DBL, intent, keep | kMeasureFlags));
  if (!m) return false;
  constexpr double kStep = 0.1;
  const double in[4][3] = {{0.2, 0.2, 0.2}, {0.3, 0.2, 0.2}, {0.2, 0.3, 0.2}, {0.2, 0.2, 0.3}};
  double rgb[4][3];
  cmsDoTransform(m.get(), in, rgb, 4);
  fitAffine(in, rgb, kStep, 65535, matrix_, offset_);
  return true;
}

// Every seventeenth level of each channel, within one level of Little CMS's exact transform.
bool ShaperLink::agreesBetween(cmsHTRANSFORM exact) const {
  const std::vector<unsigned char> in = levelGrid(source_, 17);
  const std::size_t n = in.size() / std::size_t(source_.stride);
  std::vector<unsigned char> ours(n * std::size_t(device_.stride)), theirs(ours.size());
  // run() takes the same path here as it will for the caller's pixels on this CPU, so a vector
  // form is checked along with the measured tables. The extra byte is left out of the comparison,
  // because run() does not write it.
  run(in.data(), ours.data(), n);
  cmsDoTransform(exact, in.data(), theirs.data(), cmsUInt32Number(n));
  for (std::size_t i = 0; i < n; ++i)
    for (int k = 0; k < 3; ++k) {
      const std::size_t at = i * std::size_t(device_.stride) + std::size_t(device_.offset[k]);
      if (std::abs(int(ours[at]) - int(theirs[at])) > 1) return false;
    }
  return true;
}

bool ShaperLink::agreesWithLcms(cmsContext ctx, cmsHPROFILE src, cmsHPROFILE dst, cmsUInt32Number intent,
                                cmsUInt32Number flags) const {
  Transform exact(cmsCreateTransformTHR(ctx, src, inFormat_, dst, outFormat_, intent, flags | kMeasureFlags));
  if (!exact) return false;
  if (xyzIsSource_) {
    // The ten levels make 1000 triples, many of them outside the device's range, so the clamping
    // is compared too. In the sixteen-pixel form that is 62 full blocks and one of 8 pixels, which
    // also exercises the partial masks.
    const std::uint16_t levels[] = {0, 300, 1500, 4000, 9000, 16000, 24000, 32768, 45000, 65535};
    std::vector<std::uint16_t> in;
    for (auto x : levels)
      for (auto y : levels)
        for (auto z : levels) in.insert(in.end(), {x, y, z});
    const std::size_t n = in.size() / 3;
    std::vector<unsigned char> ours(n * std::size_t(device_.stride)), theirs(ours.size());
    run(in.data(), ours.data(), n);
    cmsDoTransform(exact.get(), in.data(), theirs.data(), cmsUInt32Number(n));
    for (std::size_t i = 0; i < n; ++i)
      for (int k = 0; k < 3; ++k) {
        const unsigned char* a = &ours[i * std::size_t(device_.stride) + std::size_t(device_.offset[k])];
        const unsigned char* b = &theirs[i * std::size_t(device_.stride) + std::size_t(device_.offset[k])];
        int va = a[0], vb = b[0], tolerance = 1;
        if (device_.bytes == 2) {
          std::uint16_t wa, wb;
          std::memcpy(&wa, a, 2), std::memcpy(&wb, b, 2);
          // One 8-bit level is 65535 / 255 = 257 steps of 16 bits, so both depths are held to the
          // same visible tolerance.
          va = wa, vb = wb, tolerance = 257;
        }
        if (std::abs(va - vb) > tolerance) return false;
      }
    return true;
  }
  const std::vector<unsigned char> in = levelGrid(device_, 15);
  const std::size_t n = in.size() / std::size_t(device_.stride);
  std::vector<std::uint16_t> ours(3 * n), theirs(3 * n);
  run(in.data(), ours.data(), n);
  cmsDoTransform(exact.get(), in.data(), theirs.data(), cmsUInt32Number(n));
  // The tolerance is in XYZ16 units: 2 / 32768 is about 0.00006 of full luminance.
  for (std::size_t i = 0; i < 3 * n; ++i)
    if (std::abs(int(ours[i]) - int(theirs[i])) > 2) return false;
  return true;
}

void ShaperLink::run(const void* src, void* dst, std::size_t count) const {
  // This test must come first: a device-to-device link has xyzIsSource_ false and would otherwise
  // be run as device to XYZ.
  if (between_) {
    const auto* in = static_cast<const unsigned char*>(src);
    auto* out = static_cast<unsigned char*>(dst);
#if defined(__x86_64__)
    if (source_.stride == 4 && device_.stride == 4 && haveAvx2()) return between8Avx2(in, out, count);
#endif
    return between8(in, out, count);
  }
  if (xyzIsSource_)
    toDevice(static_cast<const std::uint16_t*>(src), static_cast<unsigned char*>(dst), count);
  else
    toXyz(static_cast<const unsigned char*>(src), static_cast<std::uint16_t*>(dst), count);
}

// toDevice8 is called directly because run() would go through toDevice, which may choose the
// AVX-512 form. The cases left to run(), 16-bit device output and device to XYZ, are scalar there
// already.
void ShaperLink::runPortable(const void* src, void* dst, std::size_t count) const {
  if (between_)
    between8(static_cast<const unsigned char*>(src), static_cast<unsigned char*>(dst), count);
  else if (xyzIsSource_ && device_.bytes == 1)
    toDevice8(static_cast<const std::uint16_t*>(src), static_cast<unsigned char*>(dst), count);
  else
    run(src, dst, count);
}

void ShaperLink::toDevice8(const std::uint16_t* xyz, unsigned char* out, std::size_t count) const {
  // Locals, not members: stores through a byte pointer would make the compiler reload
  // every member for every pixel.
  const float m00 = matrix_[0][0], m01 = matrix_[0][1], m02 = matrix_[0][2], f0 = offset_[0];
  const float m10 = matrix_[1][0], m11 = matrix_[1][1], m12 = matrix_[1][2], f1 = offset_[1];
  const float m20 = matrix_[2][0], m21 = matrix_[2][1], m22 = matrix_[2][2], f2 = offset_[2];
  const std::size_t stride = std::size_t(device_.stride);
  const std::uint8_t *c0 = curve8_[0].data(), *c1 = curve8_[1].data(), *c2 = curve8_[2].data();
  const int o0 = device_.offset[0], o1 = device_.offset[1], o2 = device_.offset[2];
  for (std::size_t i = 0; i < count; ++i, xyz += 3, out += stride) {
    const float x = xyz[0], y = xyz[1], z = xyz[2];
    const std::uint8_t r = c0[toWord(m00 * x + m01 * y + m02 * z + f0)];
    const std::uint8_t g = c1[toWord(m10 * x + m11 * y + m12 * z + f1)];
    const std::uint8_t b = c2[toWord(m20 * x + m21 * y + m22 * z + f2)];
    out[o0] = r, out[o1] = g, out[o2] = b;
  }
}

#if defined(VEYRA_LINK_AVX512)
// GCC 12's AVX-512 headers start some results from an undefined register and then warn.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#define VEYRA_AVX512 [[gnu::target("avx512f,avx512bw"), gnu::always_inline]] inline
namespace {
// toWord of sixteen values.
VEYRA_AVX512 __m512i words16(__m512 v) {
  // Adding 0.5 and truncating rounds to nearest: 99.6 becomes 100, -3 becomes 0 and 70000 becomes
  // 65535. The clamp must come before the result is used as an index, since the gather does not
  // check its bounds.
  return _mm512_cvttps_epi32(_mm512_min_ps(_mm512_max_ps(_mm512_add_ps(v, _mm512_set1_ps(0.5f)), _mm512_setzero_ps()),
                                           _mm512_set1_ps(65535.f)));
}
// One row of the matrix and its offset, in the scalar form's order.
struct RowOf {
  __m512 a, b, c, f;
};
VEYRA_AVX512 RowOf rowOf(const std::array<float, 3>& m, float f) {
  return {_mm512_set1_ps(m[0]), _mm512_set1_ps(m[1]), _mm512_set1_ps(m[2]), _mm512_set1_ps(f)};
}
VEYRA_AVX512 __m512 apply(const RowOf& r, __m512 x, __m512 y, __m512 z) {
  // The products are added in the order toDevice8 uses. Float addition is not associative, so
  // another order could round differently and land on a neighbouring table entry.
  return _mm512_add_ps(
      _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(r.a, x), _mm512_mul_ps(r.b, y)), _mm512_mul_ps(r.c, z)), r.f);
}
// The table's byte at each of sixteen levels, moved to byte `place` of its word.
VEYRA_AVX512 __m512i level(const std::uint8_t* table, __m512i at, int place) {
  // The gather reads four bytes from each index, and on this little-endian platform the wanted one
  // is the lowest, hence the mask. Index 65535 reads bytes 65535 to 65538, the last three being
  // the padding of curve8_.
  const __m512i v = _mm512_and_si512(_mm512_i32gather_epi32(at, table, 1), _mm512_set1_epi32(0xFF));
  return _mm512_sll_epi32(v, _mm_cvtsi32_si128(8 * place));
}
}  // namespace
#undef VEYRA_AVX512

// toDevice8 for four-byte pixels, sixteen at a time: the same float steps in the same
// order (so the same bytes), the levels gathered from the tables, and a byte-masked store
// that leaves the extra byte alone. The last pixels take masked loads and stores, which
// touch nothing past the buffers.
[[gnu::target("avx512f,avx512bw")]] void ShaperLink::toDevice8Avx512(const std::uint16_t* xyz, unsigned char* out,
                                                                     std::size_t count) const {
  // Needs 8-bit channels, four-byte pixels and a CPU with AVX-512F and BW; toDevice tests all of
  // this before calling.
  const RowOf r0 = rowOf(matrix_[0], offset_[0]), r1 = rowOf(matrix_[1], offset_[1]),
              r2 = rowOf(matrix_[2], offset_[2]);
  const std::uint8_t *c0 = curve8_[0].data(), *c1 = curve8_[1].data(), *c2 = curve8_[2].data();
  const int o0 = device_.offset[0], o1 = device_.offset[1], o2 = device_.offset[2];
  // Word places of X and Y (one register) and of Z of sixteen pixels in 48 words.
  alignas(64) std::uint16_t xyIdx[32], zIdx[32] = {};
  // In the two-register permute, indices 0 to 31 pick from the first register and 32 to 63 from
  // the second. The X of pixel 11 is word 33, so it comes from word 1 of the second. The upper
  // half of zIdx is just filler, as only the lower half of that result is used.
  for (int j = 0; j < 16; ++j) {
    xyIdx[j] = std::uint16_t(3 * j);
    xyIdx[16 + j] = std::uint16_t(3 * j + 1);
    zIdx[j] = std::uint16_t(3 * j + 2);
  }
  const __m512i xyPick = _mm512_load_si512(xyIdx), zPick = _mm512_load_si512(zIdx);
  // One bit for each colour byte of a pixel, repeated for all sixteen pixels. Offsets 2, 1, 0 give
  // binary 0111, so the mask is 7 in each hexadecimal digit and the fourth byte is not stored.
  const std::uint64_t nibble = (1u << o0) | (1u << o1) | (1u << o2);
  const __mmask64 channels = _cvtu64_mask64(nibble * 0x1111111111111111ull);
  for (std::size_t i = 0; i < count; i += 16) {
    const std::size_t n = std::min<std::size_t>(16, count - i), words = 3 * n;
    const std::uint16_t* in = xyz + 3 * i;
    // With 12 pixels left there are 36 words: lo is full and hi has its lowest 4 bits set. The
    // full and empty cases are split off because shifting a 32-bit value by 32 is undefined, and
    // words - 32 would wrap below 32 words.
    const __mmask32 lo = _cvtu32_mask32(words >= 32 ? ~0u : (1u << words) - 1);
    const __mmask32 hi = _cvtu32_mask32(words <= 32 ? 0u : (1u << (words - 32)) - 1);
    const __m512i a = _mm512_maskz_loadu_epi16(lo, in), b = _mm512_maskz_loadu_epi16(hi, in + 32);
    const __m512i xy = _mm512_permutex2var_epi16(a, xyPick, b);
    const __m512i zw = _mm512_permutex2var_epi16(a, zPick, b);
    // The words are widened without sign, so 65535 does not turn negative, and a float holds any
    // 16-bit integer exactly.
    const __m512 x = _mm512_cvtepi32_ps(_mm512_cvtepu16_epi32(_mm512_castsi512_si256(xy)));
    const __m512 y = _mm512_cvtepi32_ps(_mm512_cvtepu16_epi32(_mm512_extracti64x4_epi64(xy, 1)));
    const __m512 z = _mm512_cvtepi32_ps(_mm512_cvtepu16_epi32(_mm512_castsi512_si256(zw)));
    const __m512i px = _mm512_or_si512(
        _mm512_or_si512(level(c0, words16(apply(r0, x, y, z)), o0), level(c1, words16(apply(r1, x, y, z)), o1)),
        level(c2, words16(apply(r2, x, y, z)), o2));
    // Four mask bits for each pixel left: 5 pixels give the lowest 20 bits. A full block is
    // handled apart, as a shift by 64 would be undefined.
    const __mmask64 bytes = _cvtu64_mask64(n == 16 ? ~0ull : (1ull << (4 * n)) - 1);
    _mm512_mask_storeu_epi8(out + 4 * i, _kand_mask64(channels, bytes), px);
  }
}
#pragma GCC diagnostic pop
#endif

void ShaperLink::toDevice(const std::uint16_t* xyz, unsigned char* out, std::size_t count) const {
#if defined(VEYRA_LINK_AVX512)
  // The vector store assumes four-byte pixels; three-byte ones go to toDevice8, which steps by the
  // stride.
  if (device_.bytes == 1 && device_.stride == 4 && haveAvx512bw()) return toDevice8Avx512(xyz, out, count);
#endif
  if (device_.bytes == 1) return toDevice8(xyz, out, count);
  const auto& m = matrix_;
  const std::size_t stride = std::size_t(device_.stride);
  for (std::size_t i = 0; i < count; ++i, xyz += 3, out += stride) {
    const float x = xyz[0], y = xyz[1], z = xyz[2];
    for (int k = 0; k < 3; ++k) {
      const float v = m[k][0] * x + m[k][1] * y + m[k][2] * z + offset_[k];
      const std::uint16_t d = curve_[k][toWord(v)];
      // The offset counts bytes, and the caller's buffer need not be aligned for words, so a
      // 16-bit value is copied in rather than stored through a word pointer.
      unsigned char* p = out + device_.offset[k];
      if (device_.bytes == 1)
        *p = static_cast<unsigned char>(d);
      else
        std::memcpy(p, &d, 2);
    }
  }
}

void ShaperLink::between8(const unsigned char* in, unsigned char* out, std::size_t count) const {
  const float m00 = matrix_[0][0], m01 = matrix_[0][1], m02 = matrix_[0][2], f0 = offset_[0];
  const float m10 = matrix_[1][0], m11 = matrix_[1][1], m12 = matrix_[1][2], f1 = offset_[1];
  const float m20 = matrix_[2][0], m21 = matrix_[2][1], m22 = matrix_[2][2], f2 = offset_[2];
  const float *l0 = linear_[0].data(), *l1 = linear_[1].data(), *l2 = linear_[2].data();
  const std::uint8_t *c0 = curve8_[0].data(), *c1 = curve8_[1].data(), *c2 = curve8_[2].data();
  const std::size_t from = std::size_t(source_.stride), to = std::size_t(device_.stride);
  const int s0 = source_.offset[0], s1 = source_.offset[1], s2 = source_.offset[2];
  const int o0 = device_.offset[0], o1 = device_.offset[1], o2 = device_.offset[2];
  for (std::size_t i = 0; i < count; ++i, in += from, out += to) {
    // All three channels are read before the first one is written. This order lets the conversion
    // run in place when both strides are equal, even if the channels are swapped between the
    // formats.
    const float r = l0[in[s0]], g = l1[in[s1]], b = l2[in[s2]];
    const std::uint8_t x = c0[toWord(m00 * r + m01 * g + m02 * b + f0)];
    const std::uint8_t y = c1[toWord(m10 * r + m11 * g + m12 * b + f1)];
    const std::uint8_t z = c2[toWord(m20 * r + m21 * g + m22 * b + f2)];
    out[o0] = x, out[o1] = y, out[o2] = z;
  }
}

#if defined(__x86_64__)
namespace {
#define VEYRA_AVX2 [[gnu::target("avx2"), gnu::always_inline]] inline
// toWord of eight values, as the scalar form rounds and clamps them.
VEYRA_AVX2 __m256i words8(__m256 v) {
  return _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(_mm256_add_ps(v, _mm256_set1_ps(0.5f)), _mm256_setzero_ps()),
                                           _mm256_set1_ps(65535.f)));
}
// m0 * r + m1 * g + m2 * b + f in the scalar form's order (no fused steps), so the same floats.
VEYRA_AVX2 __m256 row8(const std::array<float, 3>& m, float f, __m256 r, __m256 g, __m256 b) {
  // The target here is avx2 without fma, so each product is rounded on its own before it is added.
  return _mm256_add_ps(
      _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(m[0]), r), _mm256_mul_ps(_mm256_set1_ps(m[1]), g)),
                    _mm256_mul_ps(_mm256_set1_ps(m[2]), b)),
      _mm256_set1_ps(f));
}
// Byte `place` of each of eight four-byte pixels.
VEYRA_AVX2 __m256i byte8(__m256i px, int place) {
  // The mask leaves 0 to 255, which keeps the gathers from the 256-entry linear tables within
  // bounds.
  return _mm256_and_si256(_mm256_srl_epi32(px, _mm_cvtsi32_si128(8 * place)), _mm256_set1_epi32(0xFF));
}
// The table's byte at each of eight levels, moved to byte `place` of its word.
VEYRA_AVX2 __m256i level8(const std::uint8_t* table, __m256i at, int place) {
  // The intrinsic asks for an int pointer, but scale 1 makes the indices count bytes, so the table
  // is still addressed one entry at a time.
  const __m256i v =
      _mm256_and_si256(_mm256_i32gather_epi32(reinterpret_cast<const int*>(table), at, 1), _mm256_set1_epi32(0xFF));
  return _mm256_sll_epi32(v, _mm_cvtsi32_si128(8 * place));
}
#undef VEYRA_AVX2
}  // namespace

// between8 for four-byte pixels, eight at a time: levels and curve values gathered from the
// tables, the extra byte of each output pixel kept. The last pixels go the scalar way.
[[gnu::target("avx2")]] void ShaperLink::between8Avx2(const unsigned char* in, unsigned char* out,
                                                      std::size_t count) const {
  const int s0 = source_.offset[0], s1 = source_.offset[1], s2 = source_.offset[2];
  const int o0 = device_.offset[0], o1 = device_.offset[1], o2 = device_.offset[2];
  const float *l0 = linear_[0].data(), *l1 = linear_[1].data(), *l2 = linear_[2].data();
  const std::uint8_t *c0 = curve8_[0].data(), *c1 = curve8_[1].data(), *c2 = curve8_[2].data();
  // Offsets 2, 1, 0 cover 0x00FFFFFF, so keep is 0xFF000000: the old fourth byte survives the AND,
  // and the new colours are ORed into the cleared places.
  const __m256i keep = _mm256_set1_epi32(~int((0xFFu << (8 * o0)) | (0xFFu << (8 * o1)) | (0xFFu << (8 * o2))));
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    // The whole block is loaded before anything is stored, so in and out may be the same buffer
    // here too.
    const __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 4 * i));
    const __m256 r = _mm256_i32gather_ps(l0, byte8(px, s0), 4);
    const __m256 g = _mm256_i32gather_ps(l1, byte8(px, s1), 4);
    const __m256 b = _mm256_i32gather_ps(l2, byte8(px, s2), 4);
    const __m256i colours =
        _mm256_or_si256(_mm256_or_si256(level8(c0, words8(row8(matrix_[0], offset_[0], r, g, b)), o0),
                                        level8(c1, words8(row8(matrix_[1], offset_[1], r, g, b)), o1)),
                        level8(c2, words8(row8(matrix_[2], offset_[2], r, g, b)), o2));
    __m256i* to = reinterpret_cast<__m256i*>(out + 4 * i);
    _mm256_storeu_si256(to, _mm256_or_si256(_mm256_and_si256(_mm256_loadu_si256(to), keep), colours));
  }
  // Takes the 0 to 7 pixels left over: with a count of 19, two blocks are done and 3 pixels
  // remain. A full block here would read and write past the end of the buffers.
  between8(in + 4 * i, out + 4 * i, count - i);
}
#endif

// Each channel byte indexes its table of linear values, which is why tryBuild accepts 8-bit device
// input alone. The matrix already gives XYZ16 units, so toWord has just to round and clamp; its
// top value, 65535, stands for slightly less than 2.0.
void ShaperLink::toXyz(const unsigned char* in, std::uint16_t* xyz, std::size_t count) const {
  const auto& m = matrix_;
  const std::size_t stride = std::size_t(device_.stride);
  for (std::size_t i = 0; i < count; ++i, in += stride, xyz += 3) {
    const float r = linear_[0][in[device_.offset[0]]];
    const float g = linear_[1][in[device_.offset[1]]];
    const float b = linear_[2][in[device_.offset[2]]];
    for (int j = 0; j < 3; ++j) xyz[j] = toWord(m[j][0] * r + m[j][1] * g + m[j][2] * b + offset_[j]);
  }
}

}  // namespace veyra::icc
