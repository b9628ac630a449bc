// The transform library against the sums that define it: the centred transforms of any
// length (odd ones through the table, even ones through FFTW) and the fast transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "framework/interfaces/fft_operations.h"
#include "platform/class_table.h"
#include "platform/com_ptr.h"

namespace fft_operations_test {

namespace {

ComPtr<IFFTOperations> ops() { return createInstance<IFFTOperations>(CLSID_FFTOperations); }

// The seed makes a line repeatable, and the uneven range gives it a mean near 77.5, so the middle
// frequency carries a clear signal.
std::vector<float> randomLine(int n, unsigned seed) {
  std::mt19937 g(seed);
  std::uniform_real_distribution<float> d(-100.0f, 255.0f);
  std::vector<float> v(static_cast<std::size_t>(n));
  for (auto& x : v) x = d(g);
  return v;
}

// The centred sums in double: positions and frequencies from N / -2 to -(N / -2) - 1.
void centredSums(const std::vector<float>& re, const std::vector<float>* im, int n, bool scale,
                 std::vector<double>& outRe, std::vector<double>& outIm) {
  // Twice b points are summed: for n = 5, 5 / -2 is -2, b is 2 and positions run from -2 to 1,
  // four of the five inputs. The angle step below still divides by 5.
  const int b = -(n / -2);
  const double theta = static_cast<float>((1.0 / n) * 6.283185307179586);
  outRe.assign(2 * b, 0.0);
  outIm.assign(2 * b, 0.0);
  for (int i = 0; i < 2 * b; ++i)
    for (int p = 0; p < 2 * b; ++p) {
      const double phi = static_cast<double>((p - b) * (i - b)) * theta;
      const double x = re[p], y = im ? (*im)[p] : 0.0;
      // Both sine terms carry a plus sign, where the usual complex transform gives them opposite
      // signs. For even n this form undoes itself: applied twice, the cross terms cancel and the
      // squares add up to n times the input.
      outRe[i] += x * std::cos(phi) + y * std::sin(phi);
      outIm[i] += (im ? y * std::cos(phi) : 0.0) + x * std::sin(phi);
    }
  if (scale)
    for (int i = 0; i < 2 * b; ++i) outRe[i] /= n, outIm[i] /= n;
}

double largest(const std::vector<double>& a, const std::vector<double>& b) {
  double m = 1.0;
  for (std::size_t i = 0; i < a.size(); ++i) m = std::max(m, std::hypot(a[i], b[i]));
  return m;
}

}  // namespace

TEST(FFTOperations, CentredTransformsEqualTheirSumsForOddAndEvenLengths) {
  ComPtr<IFFTOperations> f = ops();
  for (int n : {2, 4, 5, 6, 7, 8, 9, 64, 100, 101}) {
    for (char invert : {char{0}, char{1}}) {
      SCOPED_TRACE(testing::Message() << "N " << n << " flag " << int(invert));
      const std::vector<float> re = randomLine(n, n), im = randomLine(n, n + 1);
      std::vector<double> wantRe, wantIm;
      // Odd lengths write one output fewer; the last stays as it was.
      std::vector<float> outRe(n, 12345.0f), outIm(n, 12345.0f);
      // Flag 0 is the direction divided by n; flag 1 leaves the sums unscaled.
      centredSums(re, nullptr, n, invert == 0, wantRe, wantIm);
      ASSERT_EQ(f->DFTRealToComplex(const_cast<float*>(re.data()), outRe.data(), outIm.data(), n, invert), S_OK);
      // The bound grows with the length and the spectrum: for n = 100 it is 2e-4 of the largest
      // modulus.
      double tol = 2e-6 * n * largest(wantRe, wantIm);
      for (std::size_t i = 0; i < wantRe.size(); ++i) {
        ASSERT_NEAR(outRe[i], wantRe[i], tol) << i;
        ASSERT_NEAR(outIm[i], wantIm[i], tol) << i;
      }
      if (n % 2) {
        EXPECT_EQ(outRe[n - 1], 12345.0f);
      }
      centredSums(re, &im, n, invert == 0, wantRe, wantIm);
      ASSERT_EQ(f->DFTComplexToComplex(const_cast<float*>(re.data()), const_cast<float*>(im.data()), outRe.data(),
                                       outIm.data(), n, invert),
                S_OK);
      tol = 2e-6 * n * largest(wantRe, wantIm);
      for (std::size_t i = 0; i < wantRe.size(); ++i) {
        ASSERT_NEAR(outRe[i], wantRe[i], tol) << i;
        ASSERT_NEAR(outIm[i], wantIm[i], tol) << i;
      }
    }
  }
}

// Odd lengths sum N - 1 points with the angle of N, which no transform inverts.
TEST(FFTOperations, TheComplexTransformOfEvenLengthsInvertsItselfAndTheMeanSitsAtTheMiddle) {
  ComPtr<IFFTOperations> f = ops();
  for (int n : {8, 256}) {
    std::vector<float> re = randomLine(n, 3), im = randomLine(n, 4), fr(n), fi(n), br(n), bi(n);
    ASSERT_EQ(f->DFTComplexToComplex(re.data(), im.data(), fr.data(), fi.data(), n, 0), S_OK);
    // The division by n happens once, in the flag 0 call, so the pair returns the input itself and
    // not n times it.
    ASSERT_EQ(f->DFTComplexToComplex(fr.data(), fi.data(), br.data(), bi.data(), n, 1), S_OK);
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(br[i], re[i], 1e-3f) << n << " " << i;
      EXPECT_NEAR(bi[i], im[i], 1e-3f) << n << " " << i;
    }
    ASSERT_EQ(f->DFTRealToComplex(re.data(), fr.data(), fi.data(), n, 0), S_OK);
    double mean = 0;
    for (float x : re) mean += x;
    // Frequency 0 lies at index n / 2, where each cosine is 1, so the scaled sum is the mean.
    EXPECT_NEAR(fr[n / 2], mean / n, 1e-3);
  }
}

TEST(FFTOperations, NoLengthWritesNothing) {
  ComPtr<IFFTOperations> f = ops();
  float in = 1, re = 7, im = 7;
  for (int n : {0, -4}) {
    EXPECT_EQ(f->DFTRealToComplex(&in, &re, &im, n, 0), S_OK);
    EXPECT_EQ(f->DFTComplexToComplex(&in, &in, &re, &im, n, 0), S_OK);
  }
  EXPECT_EQ(re, 7.0f);
  EXPECT_EQ(im, 7.0f);
}

TEST(FFTOperations, FastTransformsFollowTheirDefinitionsAndInvertTimesN) {
  ComPtr<IFFTOperations> f = ops();
  for (int n : {4, 8, 64, 1 << 17}) {
    SCOPED_TRACE(n);
    std::mt19937 g(static_cast<unsigned>(n));
    std::uniform_real_distribution<double> d(-1.0, 1.0);
    std::vector<double> re(n), im(n);
    for (int i = 0; i < n; ++i) re[i] = d(g), im[i] = d(g);
    std::vector<double> fr = re, fi = im, r = re;
    ASSERT_EQ(f->FFT(fr.data(), fi.data(), n), S_OK);
    ASSERT_EQ(f->RealFFT(r.data(), n), S_OK);
    // The defining sums take n squared steps, so only lengths up to 64 are compared with them; 1
    // << 17 is checked by its round trip alone.
    if (n <= 64) {
      for (int k = 0; k < n; ++k) {
        std::complex<double> x, xr;
        for (int m = 0; m < n; ++m) {
          const std::complex<double> e = std::polar(1.0, -6.283185307179586 * m * k / n);
          x += std::complex<double>(re[m], im[m]) * e;
          xr += re[m] * e;
        }
        EXPECT_NEAR(fr[k], x.real(), 1e-9);
        EXPECT_NEAR(fi[k], x.imag(), 1e-9);
        // RealFFT packs the spectrum into n values: for n = 8, slots 0 to 4 hold the real parts of
        // bins 0 to 4, and slots 5 to 7 the imaginary parts of bins 5 to 7, which are those of
        // bins 3 to 1 negated.
        EXPECT_NEAR(r[k], k <= n / 2 ? xr.real() : xr.imag(), 1e-9) << k;
      }
    }
    ASSERT_EQ(f->InvFFT(fr.data(), fi.data(), n), S_OK);
    ASSERT_EQ(f->RealInvFFT(r.data(), n), S_OK);
    // For 1 << 17 the step is 2048, which samples 64 places; up to length 64 the step is 1. The
    // inverses do not divide, hence the factor n.
    for (int i = 0; i < n; i += std::max(1, n / 64)) {
      EXPECT_NEAR(fr[i], n * re[i], 1e-6 * n);
      EXPECT_NEAR(fi[i], n * im[i], 1e-6 * n);
      EXPECT_NEAR(r[i], n * re[i], 1e-6 * n);
    }
  }
  std::vector<double> constant(16, 2.5);
  ASSERT_EQ(f->RealFFT(constant.data(), 16), S_OK);
  // A constant has only bin 0, the plain sum 16 * 2.5 = 40, as the forward direction does not
  // scale.
  EXPECT_DOUBLE_EQ(constant[0], 40.0);
  for (int i = 1; i < 16; ++i) EXPECT_NEAR(constant[i], 0.0, 1e-12);
}

TEST(FFTOperations, FastTransformsRefuseLengthsThatAreNoPowerOfTwoFromFour) {
  ComPtr<IFFTOperations> f = ops();
  // Sized for the longest refused length, so a call that ran by mistake would stay inside the
  // buffers. The list includes 2, a power of two that is too short, and 1 << 18, one that is too
  // long.
  std::vector<double> re(1 << 18), im(1 << 18);
  for (int n : {0, 2, 3, 6, 12, 1 << 18}) {
    EXPECT_EQ(f->FFT(re.data(), im.data(), n), E_INVALIDARG) << n;
    EXPECT_EQ(f->InvFFT(re.data(), im.data(), n), E_INVALIDARG) << n;
    EXPECT_EQ(f->RealFFT(re.data(), n), E_INVALIDARG) << n;
    EXPECT_EQ(f->RealInvFFT(re.data(), n), E_INVALIDARG) << n;
  }
}

}  // namespace fft_operations_test
