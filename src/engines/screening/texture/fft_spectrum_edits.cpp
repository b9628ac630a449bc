// What works on a held spectrum: its picture, the band and sector filters, the threshold,
// circular spots, masks and the statistics of the displayed magnitude.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engines/screening/error_numbers.h"
#include "fft_transform_p.h"

namespace veyra::screening::texture {

namespace {

// Angles in double (u and v are floats): the same on every machine's libm and numpy.
constexpr double kTurn = 6.283185307179586;
constexpr double kPi = 3.141592653589793;
constexpr double kHalfPiF = 1.5707963705062866;  // pi / 2 as a float

// Into [0, 2 pi]: whole turns taken off, 2 pi itself kept.
double intoTurn(double a) {
  // trunc rounds towards zero, so one more turn is added to get above 0: for -7 the quotient
  // truncates to -1, two turns are added and the result is about 5.57.
  if (a < 0.0) return a + kTurn * (1.0 - std::trunc(a / kTurn));
  if (a > kTurn) return a - kTurn * std::trunc(a / kTurn);
  return a;
}

// The arctangent covers only half a turn, so the signs of u and v choose the rest: (-1, -1) gives
// pi / 4 + pi. The vertical axis is handled first to avoid dividing by zero.
double angleOf(float u, float v) {
  if (u == 0.0f) return v > 0.0f ? kPi / 2 : 3 * kPi / 2;
  const double t = std::atan(static_cast<double>(v) / u);
  if (u < 0.0f) return t + kPi;
  return v < 0.0f ? t + kTurn : t;
}

// When lo is above hi, the sector runs through angle 0: bounds 6.0 and 0.3 take in both 6.1 and
// 0.2. Equal bounds select nothing.
bool inSector(double angle, double lo, double hi) {
  if (lo < hi) return angle > lo && angle < hi;
  if (lo > hi) return angle >= lo || angle <= hi;
  return false;
}

// Tells whether the coefficient at radius r is to be zeroed, not kept. With cutoff 0.5 and
// bandwidth 0.2, the pass band clears everything outside about 0.4 to 0.6 and the stop band clears
// what lies inside. An unknown filter type clears nothing.
bool clears(const _EFrequencyAreaFilterParam& f, float r) {
  const float c = f.flCutoffFrequency, h = f.flBandWidth / 2.0f;
  switch (f.eSelectedFilter) {
    case EFilterType_LowPass: return r >= c;
    case EFilterType_HighPass: return r <= c;
    case EFilterType_PassBand: return r <= c - h || r >= c + h;
    case EFilterType_StopBand: return r > c - h && r < c + h;
    default: return false;
  }
}

}  // namespace

// Collects pointers to the lines of the held areas, so what the edits write through them changes
// the spectrum itself. Returns false when no spectrum is held.
bool FftVariant::spectrum(Spectrum* s) const {
  if (!re_ || !im_) return false;
  const AreaShape shape = shapeOf(re_.Get());
  s->width = shape.width;
  s->height = shape.height;
  s->re = linesOf<float>(re_.Get(), shape.width);
  s->im = linesOf<float>(im_.Get(), shape.width);
  return true;
}

// The displayed value is the width times the modulus, truncated and limited to the pixel format's
// maximum: width 512 with parts 0.03 and 0.04 gives 25. The negated comparison also sends NaN to
// the maximum.
int FftVariant::magnitude(float re, float im, unsigned int width) const {
  const auto v = static_cast<float>(width * std::sqrt(static_cast<double>(re) * re + static_cast<double>(im) * im));
  const int max = px_->magnitudeMax();
  if (!(v < static_cast<float>(max))) return max;
  return static_cast<int>(v);
}

// The marks are laid out as line * height + position, and the caller must fill them in that order.
void FftVariant::clearWhere(const std::vector<std::uint8_t>& marks, const Spectrum& s) {
  for (unsigned int i = 0; i < s.width; ++i)
    for (unsigned int j = 0; j < s.height; ++j)
      if (marks[std::size_t{i} * s.height + j]) s.re[i][j] = s.im[i][j] = 0.0f;
}

HRESULT FftVariant::MagnitudeToBitmapArea(IArea* u_pDstArea) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pDstArea);
  Spectrum s;
  if (!spectrum(&s)) return E_FAIL;
  const AreaShape dst = shapeOf(u_pDstArea);
  requireSquare(dst);
  if (dst.width != s.height || dst.height != s.width || bytesPerPixelOf(dst.type) != px_->bytesPerPixel())
    return E_FAIL;
  for (unsigned int j = 0; j < s.height; ++j) {
    void* line = nullptr;
    VEYRA_CHECK(u_pDstArea->GetLine(j, &line), u_pDstArea);
    for (unsigned int i = 0; i < s.width; ++i) {
      // The picture is the spectrum turned and mirrored: pixel i of picture line j shows position
      // j of spectrum line width - 1 - i. LocalFilter and MaskApply use the same mapping, so all
      // three must change together.
      const unsigned int from = s.width - 1 - i;
      px_->writeMagnitude(line, i, magnitude(s.re[from][j], s.im[from][j], s.width));
    }
  }
  VEYRA_COM_CATCH(errors_)
  return S_OK;
}

HRESULT FftVariant::FrequencyAreaFilter(_EFrequencyAreaFilterParam* u_peFrequencyAreaFilterParam,
                                        int u_inNbrOfFilterParam) {
  VEYRA_COM_TRY
  Spectrum s;
  if (!spectrum(&s)) return E_FAIL;
  if (u_inNbrOfFilterParam <= 0) return S_OK;
  VEYRA_REQUIRE_IN(u_peFrequencyAreaFilterParam);
  std::vector<std::uint8_t> marks(std::size_t{s.width} * s.height, 0);
  const unsigned int zeroLine = s.width / 2 - 1, zeroPixel = s.height / 2;
  for (unsigned int i = 0; i < s.width; ++i) {
    for (unsigned int j = 0; j < s.height; ++j) {
      if (i == zeroLine && j == zeroPixel) continue;
      // The i + 1 matches that shift and makes u exactly 0 on the zero line. For 512 lines, u runs
      // from about -0.996 to 1, whereas v starts at -1 and stays below 1.
      const float u = 2.0f * static_cast<float>(i + 1) / static_cast<float>(s.width) - 1.0f;
      const float v = 2.0f * static_cast<float>(j) / static_cast<float>(s.height) - 1.0f;
      const float r = std::sqrt(u * u + v * v);
      const double alpha = intoTurn(angleOf(u, v) - kHalfPiF);
      // beta points the opposite way. Testing both makes a sector act on a frequency and its
      // negative together, which belong to the same wave in a real picture.
      const double beta = intoTurn(alpha - kPi);
      for (int f = 0; f < u_inNbrOfFilterParam; ++f) {
        const _EFrequencyAreaFilterParam& p = u_peFrequencyAreaFilterParam[f];
        const double lo = intoTurn(p.flAnglePosition - p.flAngleWidth / 2.0f);
        const double hi = intoTurn(p.flAnglePosition + p.flAngleWidth / 2.0f);
        if (!inSector(alpha, lo, hi) && !inSector(beta, lo, hi)) continue;
        // Marks add up over the filters: one filter that clears a coefficient is enough, and
        // another that would pass it does not bring it back.
        if (clears(p, r)) marks[std::size_t{i} * s.height + j] = 1;
      }
    }
  }
  clearWhere(marks, s);
  VEYRA_COM_CATCH(errors_)
  return S_OK;
}

HRESULT FftVariant::ApplyThresholdOnFrequencyArea(unsigned short u_usThreshold) {
  VEYRA_COM_TRY
  Spectrum s;
  if (!spectrum(&s)) return E_FAIL;
  // The comparison uses the displayed magnitude, which is capped. A threshold of 0 clears nothing,
  // and one above the format's maximum clears the whole spectrum, zero frequency included.
  for (unsigned int i = 0; i < s.width; ++i)
    for (unsigned int j = 0; j < s.height; ++j)
      if (magnitude(s.re[i][j], s.im[i][j], s.width) < u_usThreshold) s.re[i][j] = s.im[i][j] = 0.0f;
  VEYRA_COM_CATCH(errors_)
  return S_OK;
}

HRESULT FftVariant::LocalFilter(_LocalFilterParam* u_sFilterParam, int ParamNumber) {
  VEYRA_COM_TRY
  Spectrum s;
  if (!spectrum(&s)) return E_FAIL;
  if (ParamNumber <= 0) return S_OK;
  VEYRA_REQUIRE_IN(u_sFilterParam);
  for (int f = 0; f < ParamNumber; ++f) {
    const _LocalFilterParam& p = u_sFilterParam[f];
    if (p.dbX == 0.0 && p.dbY == 0.0) continue;  // the centre is never cleared this way
    for (unsigned int a = 0; a < s.width; ++a) {
      // Spot positions are in picture coordinates from -1 to 1: dbY is measured along the pixel
      // index a and dbX along the picture line j. The opposite spot at (-dbX, -dbY) is not cleared
      // along with it and needs its own parameter.
      const double dy = 2.0 * a / s.width - 1.0 - p.dbY;
      for (unsigned int j = 0; j < s.height; ++j) {
        const double dx = 2.0 * j / s.height - 1.0 - p.dbX;
        if (std::sqrt(dy * dy + dx * dx) <= p.dbRadius) s.re[s.width - 1 - a][j] = s.im[s.width - 1 - a][j] = 0.0f;
      }
    }
  }
  VEYRA_COM_CATCH(errors_)
  return S_OK;
}

// Mask line j, pixel a marks the frequency shown at picture line j, pixel a.
HRESULT FftVariant::MaskApply(IArea* u_pMaskArea) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pMaskArea);
  Spectrum s;
  if (!spectrum(&s)) return E_FAIL;
  const AreaShape mask = shapeOf(u_pMaskArea);
  requireSquare(mask);
  // The mask needs one byte a pixel and the picture's turned shape. Just the value 1 marks a
  // pixel; 255, for instance, leaves the coefficient alone.
  if (bytesPerPixelOf(mask.type) != 1 || mask.width != s.height || mask.height != s.width) return E_FAIL;
  const std::vector<std::uint8_t*> lines = linesOf<std::uint8_t>(u_pMaskArea, mask.width);
  for (unsigned int a = 0; a < s.width; ++a)
    for (unsigned int j = 0; j < s.height; ++j)
      if (lines[j][a] == 1) s.re[s.width - 1 - a][j] = s.im[s.width - 1 - a][j] = 0.0f;
  VEYRA_COM_CATCH(errors_)
  return S_OK;
}

// The type selects the mean (0), the mean absolute deviation (1), its square root (2), the minimum
// (3) or the maximum (4) of the displayed magnitudes.
HRESULT FftVariant::MagnitudeStatCalc(unsigned char u_ucCalcType, double* u_dbResult) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_dbResult);
  Spectrum s;
  if (!spectrum(&s) || u_ucCalcType > 4) return E_FAIL;
  const double count = static_cast<double>(s.width) * s.height;
  auto forEach = [&](auto&& f) {
    for (unsigned int i = 0; i < s.width; ++i)
      for (unsigned int j = 0; j < s.height; ++j) f(magnitude(s.re[i][j], s.im[i][j], s.width));
  };
  double sum = 0.0;
  // The starting values are the opposite ends of what magnitude can return, so the first
  // coefficient replaces them or equals them.
  int lo = px_->magnitudeMax(), hi = 0;
  forEach([&](int v) {
    sum += v;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  });
  const double mean = sum / count;
  double result = u_ucCalcType == 0 ? mean : u_ucCalcType == 3 ? lo : hi;
  if (u_ucCalcType == 1 || u_ucCalcType == 2) {
    double deviation = 0.0;
    // A second walk is needed because the mean must be known first. Each difference is truncated
    // to a whole number before it is added: 13 against a mean of 10.6 counts as 2.
    forEach([&](int v) { deviation += std::abs(static_cast<long long>(v - mean)); });
    result = deviation / count;
    if (u_ucCalcType == 2) result = std::sqrt(result);
  }
  *u_dbResult = result;
  VEYRA_COM_CATCH(errors_)
  return S_OK;
}

}  // namespace veyra::screening::texture
