// The printer colour model on the samples of a real RGB profile, and on small synthetic
// sample sets where they show a fault.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>

#include "../lab_encoding_p.h"
#include "colour/icc/error_numbers.h"
#include "colour/icc/printer_model.h"
#include "framework/veyra_exception.h"
#include "funclib/colour_conversion/colour_space.h"
#include "icc_fixtures.h"

namespace veyra::icc {
namespace printer_model_test {
namespace {

const PrinterModel& adobeModel() {
  static const auto values = test::profileSamples();
  static const auto model = PrinterModel::Build(values.data(), kValueCount);
  return *model;
}

// A printer whose lightness stays between 60 and 70 and whose colours are faint.
std::vector<double> paleSamples() {
  std::vector<double> v(kValueCount);
  for (int c3 = 0; c3 < kGridSteps; ++c3)
    for (int c2 = 0; c2 < kGridSteps; ++c2)
      for (int c1 = 0; c1 < kGridSteps; ++c1) {
        double* s = &v[sampleNumber(c1, c2, c3) * kValuesPerSample];
        s[0] = kGridLevels[c1], s[1] = kGridLevels[c2], s[2] = kGridLevels[c3];
        s[3] = 60 + 10 * s[0] / 255, s[4] = s[1] / 255 * 20 - 10, s[5] = s[2] / 255 * 20 - 10;
      }
  return v;
}

int buildError(const std::vector<double>* values, int count) {
  try {
    PrinterModel::Build(values ? values->data() : nullptr, count);
  } catch (const CVeyraException& e) {
    return e.errNumber();
  }
  return 0;
}

TEST(PrinterModelBuild, RefusesDataThatIsNotTheDeviceGrid) {
  const auto good = test::profileSamples();
  auto offGrid = good, twice = good, notFinite = good;
  offGrid[6 * 5 + 1] = 27;                              // channel 2 of sample 5 between levels
  std::copy_n(good.begin(), 3, twice.begin() + 6 * 7);  // sample 7 at sample 0's grid point
  notFinite[6 * 9 + 4] = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* name;
    const std::vector<double>* values;
    int count, error;
  } cases[] = {
      {"null", nullptr, kValueCount, CVeyraException::NullPointer},
      {"short count", &good, kValueCount - 6, err::ProfileNotReadable},
      {"off the levels", &offGrid, kValueCount, err::ProfileNotReadable},
      {"grid point twice", &twice, kValueCount, err::ProfileNotReadable},
      {"NaN Lab", &notFinite, kValueCount, err::ProfileNotReadable},
      {"good", &good, kValueCount, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(buildError(c.values, c.count), c.error) << c.name;
}

TEST(PrinterModelLookup, EdgeCasesGiveTheirDeviceColourAndGamutAnswer) {
  const PrinterModel& model = adobeModel();
  const auto sample = test::profileSamples();
  const double* s = &sample[sampleNumber(3, 7, 2) * kValuesPerSample];  // device (84, 196, 56)
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* name;
    std::array<float, 3> lab;
    std::array<float, 3> device;  // negative: not checked
    bool outOfGamut;
  } cases[] = {
      {"L 99 is white", {99, 0, 0}, {255, 255, 255}, true},
      {"L 1 is black", {1, 5, 5}, {0, 0, 0}, true},
      {"huge L clamps to white", {1e30f, 0, 0}, {255, 255, 255}, true},
      {"negative L clamps to black", {-50, 0, 0}, {0, 0, 0}, true},
      {"measured sample", {float(s[3]), float(s[4]), float(s[5])}, {84, 196, 56}, false},
      {"NaN", {nan, 0, 0}, {-1, -1, -1}, true},
      {"infinite a", {50, inf, 0}, {-1, -1, -1}, true},
  };
  for (const auto& c : cases) {
    const DeviceAnswer answer = model.LabToDevice(c.lab.data());
    if (c.device[0] >= 0) {
      EXPECT_EQ(answer.device, c.device) << c.name;
    }
    for (float v : answer.device) EXPECT_TRUE(v >= 0 && v <= 255) << c.name;
    EXPECT_EQ(model.IsOutOfGamut(c.lab.data(), 0.0), c.outOfGamut) << c.name;
  }
}

TEST(PrinterModelLookup, DeviceToLabInterpolatesAndCapsTheRange) {
  const PrinterModel& model = adobeModel();
  const auto& top = model.at(10, 10, 10).lab;
  const auto& corner = model.at(10, 2, 1).lab;  // channel 1 = 28, 2 = 56, 3 = 255
  const auto& a = model.at(0, 0, 0).lab;
  const auto& b = model.at(0, 0, 1).lab;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    std::array<float, 3> device;
    std::array<double, 3> lab;
  } cases[] = {
      {{256, 0, 0}, {100, 0, 0}},
      {{-1, 10, 10}, {0.5, 0, 0}},
      {{1e30f, 0, 0}, {100, 0, 0}},
      {{nan, 0, 0}, {0.5, 0, 0}},
      {{255.9f, 255, 255}, {top[0], top[1], top[2]}},
      {{28, 56, 255}, {corner[0], corner[1], corner[2]}},
      {{14, 0, 0}, {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2}},
  };
  for (const auto& c : cases) {
    const auto lab = model.DeviceToLab(c.device.data());
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(lab[k], c.lab[k], 1e-3) << c.device[0] << " " << c.device[1];
  }
}

TEST(PrinterModelLookup, InGamutColoursComeBackWithinTwoDeltaE) {
  const PrinterModel& model = adobeModel();
  std::mt19937 random(7);
  std::uniform_real_distribution<float> level(20, 235);
  for (int n = 0; n < 300; ++n) {
    const float device[3] = {level(random), level(random), level(random)};
    const auto target = model.DeviceToLab(device);
    if (target[0] <= 1 || target[0] >= 99) continue;
    const DeviceAnswer answer = model.LabToDevice(target.data());
    const auto back = model.DeviceToLab(answer.device.data());
    EXPECT_LT(DeltaE(target.data(), back.data()), 2.0) << device[0] << " " << device[1] << " " << device[2];
    EXPECT_FALSE(answer.extreme);
  }
}

TEST(PrinterModelLookup, GamutThresholdIsAColourDifference) {
  const PrinterModel& model = adobeModel();
  // A colour the printer reproduces between 1.1 and 1.9 units away: its squared distance
  // and the distance itself fall on different sides of the threshold.
  std::mt19937 random(11);
  std::uniform_real_distribution<float> ab(-90, 90), L(10, 90);
  for (int n = 0; n < 20000; ++n) {
    const float lab[3] = {L(random), ab(random), ab(random)};
    const DeviceAnswer answer = model.LabToDevice(lab);
    const double d = DeltaE(lab, answer.reproduced.data());
    if (answer.extreme || d < 1.1 || d > 1.9) continue;
    EXPECT_FALSE(model.IsOutOfGamut(lab, d * 1.01));
    EXPECT_TRUE(model.IsOutOfGamut(lab, d * 0.99));
    return;
  }
  FAIL() << "no colour reproduced between 1.1 and 1.9 units away";
}

// The gamut question answers what the colour's own device answer gives (its quick answer
// for colours far from every cell included), over a grid of the Lab range as a profile's
// gamut table asks it, for thresholds below and above the nearest sample's reach.
TEST(PrinterModelLookup, TheGamutAnswerIsTheDeviceAnswersOverTheLabRange) {
  const PrinterModel& model = adobeModel();
  const auto pale = PrinterModel::Build(paleSamples().data(), kValueCount);
  const int n = std::getenv("VEYRA_GAMUT_GRID") ? std::atoi(std::getenv("VEYRA_GAMUT_GRID")) : 11;
  for (const PrinterModel* m : {&model, static_cast<const PrinterModel*>(pale.get())})
    for (const double deltaE : {0.5, 2.0, 6.0}) {
      int differ = 0;
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
          for (int k = 0; k < n; ++k) {
            const float lab[3] = {float(100.0 * i / (n - 1)), float(-128 + 255.0 * j / (n - 1)),
                                  float(-128 + 255.0 * k / (n - 1))};
            const DeviceAnswer answer = m->LabToDevice(lab);
            const bool out = answer.extreme || DeltaE(lab, answer.reproduced.data()) > deltaE;
            differ += m->IsOutOfGamut(lab, deltaE) != out;
          }
      EXPECT_EQ(differ, 0) << deltaE;
    }
}

TEST(PrinterModelLookup, ColoursOutsideEveryCellAreMappedTowardMidGrey) {
  const auto values = paleSamples();
  const auto pale = PrinterModel::Build(values.data(), kValueCount);
  // Lightness 30 is below every cell, also after any step toward 50.
  const float dark[3] = {30, 0, 0};
  EXPECT_EQ(pale->LabToDevice(dark).device, (std::array<float, 3>{128, 128, 128}));
  // Too light and colourful, but its way toward lightness 50 and grey crosses the cells:
  // the bisection keeps the last point inside (a = 30 x 0.3125).
  const float vivid[3] = {90, 30, 0};
  const DeviceAnswer answer = pale->LabToDevice(vivid);
  EXPECT_NE(answer.device, (std::array<float, 3>{128, 128, 128}));
  EXPECT_NEAR(answer.reproduced[0], 62.5f, 1.0f);
  EXPECT_NEAR(answer.reproduced[1], 9.375f, 1.0f);
  EXPECT_TRUE(pale->IsOutOfGamut(vivid, 2.0));
}

TEST(PrinterModelPixels, ConvertersDecodeTheBytesAndOrderTheChannels) {
  const PrinterModel& model = adobeModel();
  const unsigned char baL[4] = {100, 150, 128, 9};  // b, a, L, unused
  const auto lab = decodeLabBytes(128, 150, 100);
  EXPECT_FLOAT_EQ(lab[0], 128 * 100.0f / 255);
  EXPECT_EQ(lab[1], 23);
  EXPECT_EQ(lab[2], -27);
  const auto device = model.LabToDevice(lab.data()).device;

  // Packed Lab is relative to D65/10: its entry is the model's answer for the D50 colour.
  double pcs[3];
  packedLabToPcs(128, 150, 100, pcs);
  const float adapted[3] = {float(pcs[0]), float(pcs[1]), float(pcs[2])};
  const auto packedDevice = model.LabToDevice(adapted).device;
  unsigned char entry[3];
  model.ConvertPackedLabPixel(baL, entry);
  EXPECT_EQ(entry[0], std::lround(packedDevice[2]));
  EXPECT_EQ(entry[2], std::lround(packedDevice[0]));

  const unsigned char run[6] = {128, 150, 100, 128, 150, 100};  // L, a, b
  unsigned char triples[6], quads[8];
  model.ConvertLabRun(run, 2, 2, triples);
  model.ConvertLabRun(run, 2, 0x40099, quads);
  for (int p = 0; p < 2; ++p) {
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(triples[p * 3 + c], static_cast<int>(device[2 - c]));
      EXPECT_EQ(quads[p * 4 + 1 + c], static_cast<int>(device[c]));
    }
    EXPECT_EQ(quads[p * 4], 0);
  }
  try {
    model.ConvertLabRun(run, 2, 0xA4499, quads);
    FAIL() << "packed Lab is no output format";
  } catch (const CVeyraException& e) {
    EXPECT_EQ(e.errNumber(), err::ConversionFailed);
  }
}

}  // namespace
}  // namespace printer_model_test
}  // namespace veyra::icc
