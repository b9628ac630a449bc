// Building the printer colour model and its conversions.
#include "printer_model.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "cell_tree_p.h"
#include "colour/icc/error_numbers.h"
#include "framework/veyra_exception.h"
#include "funclib/colour_conversion/colour_space.h"
#include "lab_encoding_p.h"

namespace veyra::icc {

namespace {

// The comparison is exact, which works because the levels are whole numbers that a double holds
// exactly. A value such as 28.5, or NaN, gives -1.
int gridStep(double level) {
  for (int s = 0; s < kGridSteps; ++s)
    if (level == kGridLevels[s]) return s;
  return -1;
}

}  // namespace

PrinterModel::PrinterModel() = default;
// Defined here, where CellTree is a complete type, as destroying tree_ requires.
PrinterModel::~PrinterModel() = default;

// Accepts the samples in any order but insists on a complete grid, since the conversions index
// gridOrder_ without looking for gaps. Bad input throws, and the partly built model is released.
std::unique_ptr<PrinterModel> PrinterModel::Build(const double* values, int count) {
  VEYRA_REQUIRE_IN(values);
  if (count != kValueCount) VEYRA_THROW_TEXT(err::ProfileNotReadable, QStringLiteral("sample count %1").arg(count));
  std::unique_ptr<PrinterModel> model(new PrinterModel);
  model->samples_.resize(kSampleCount);
  model->gridOrder_.assign(kSampleCount, -1);
  for (int n = 0; n < kSampleCount; ++n) {
    Sample& s = model->samples_[n];
    std::copy_n(values + n * kValuesPerSample, 3, s.device);
    std::copy_n(values + n * kValuesPerSample + 3, 3, s.lab);
    const int k = gridStep(s.device[0]), j = gridStep(s.device[1]), i = gridStep(s.device[2]);
    const bool finite = std::isfinite(s.lab[0]) && std::isfinite(s.lab[1]) && std::isfinite(s.lab[2]);
    if (i < 0 || j < 0 || k < 0 || !finite)
      VEYRA_THROW_TEXT(err::ProfileNotReadable, QStringLiteral("sample %1 is off the grid").arg(n));
    // Channel 3 varies slowest: device (28, 0, 255) has k 1, j 0, i 10 and takes slot (10 x 11 +
    // 0) x 11 + 1 = 1211.
    int& slot = model->gridOrder_[(i * kGridSteps + j) * kGridSteps + k];
    // With exactly 1331 samples and no repeats, all 1331 slots end up filled, so no -1 remains.
    if (slot >= 0) VEYRA_THROW_TEXT(err::ProfileNotReadable, QStringLiteral("sample %1 repeats a grid point").arg(n));
    slot = n;
  }
  model->labOrder_.resize(kSampleCount);
  std::iota(model->labOrder_.begin(), model->labOrder_.end(), 0);
  const auto& samples = model->samples_;
  // Lightness is compared first, which lets nearestSample search by it. Equal Lab values keep
  // their sample order, so ties resolve the same way each time. The finite check above matters
  // here too: NaN would break the ordering.
  std::stable_sort(model->labOrder_.begin(), model->labOrder_.end(), [&](int x, int y) {
    return std::lexicographical_compare(samples[x].lab, samples[x].lab + 3, samples[y].lab, samples[y].lab + 3);
  });
  // Built last, because it is handed the model with its samples and grid order in place.
  model->tree_ = std::make_unique<CellTree>(*model);
  return model;
}

constexpr double kNearestSampleSquared = 1.225;
// Rounded up, so that the quick rejection in IsOutOfGamut does not exclude a colour nearestSample
// would accept.
constexpr double kNearestSampleReach = 1.1068;  // above the root of 1.225
// Rounding of the boxes (float) and of the answers' interpolation (double to float).
constexpr double kBoxMargin = 1e-3;

// The first sample of smallest distance within 1 of the target lightness; an answer when
// it is as good as the measurement itself (squared distance 1.225 or less, about 1.1 units).
// The differences are not truncated: that would pass samples almost 2.5 units away as exact.
bool PrinterModel::nearestSample(const float* lab, DeviceAnswer* answer) const {
  // For a target lightness of 50 the scan starts at the first sample with L of at least 49 and
  // stops after 51.
  auto it = std::lower_bound(labOrder_.begin(), labOrder_.end(), lab[0] - 1.0,
                             [&](int n, double L) { return samples_[n].lab[0] < L; });
  double best = 1e300;
  const Sample* winner = nullptr;
  for (; it != labOrder_.end() && samples_[*it].lab[0] <= lab[0] + 1.0; ++it) {
    const Sample& s = samples_[*it];
    double d = 0;
    for (int c = 0; c < 3; ++c) {
      const double diff = lab[c] - s.lab[c];
      d += diff * diff;
    }
    if (d < best) best = d, winner = &s;
  }
  if (!winner || best > kNearestSampleSquared) return false;
  for (int c = 0; c < 3; ++c) answer->device[c] = static_cast<float>(winner->device[c]);
  // Reports the target itself, not the sample's Lab, so IsOutOfGamut sees no difference for a
  // colour answered here.
  std::copy_n(lab, 3, answer->reproduced.begin());
  return true;
}

// Tries the cheap and exact answers first: fixed values at the lightness ends, then a measured
// sample, then the cell search, and last a search along the line toward mid grey.
DeviceAnswer PrinterModel::LabToDevice(const float* input) const {
  DeviceAnswer answer;
  if (!std::isfinite(input[0]) || !std::isfinite(input[1]) || !std::isfinite(input[2])) {
    answer.device = {128, 128, 128};
    answer.reproduced = DeviceToLab(answer.device.data());
    answer.extreme = true;
    return answer;
  }
  const float lab[3] = {std::clamp(input[0], 0.0f, 100.0f), std::clamp(input[1], -128.0f, 127.0f),
                        std::clamp(input[2], -128.0f, 127.0f)};
  // Close to white or black the answer is plain paper or full ink. The extreme flag makes
  // IsOutOfGamut report such colours as out of gamut whatever the tolerance.
  if (lab[0] >= 99 || lab[0] <= 1) {
    const float v = lab[0] >= 99 ? 255.0f : 0.0f;
    answer.device = {v, v, v};
    std::copy_n(lab, 3, answer.reproduced.begin());
    answer.extreme = true;
    return answer;
  }
  if (nearestSample(lab, &answer)) return answer;
  if (auto device = tree_->search(lab, 16)) {
    answer.device = *device;
  } else {
    // Toward lightness 50 by bisection of the chroma and lightness offset.
    answer.device = {128, 128, 128};
    // For Lab (70, 80, 0) the first point is (60, 40, 0). If it is found, f becomes 0.75 and the
    // next is (65, 60, 0); if not, 0.25 and (55, 20, 0).
    double f = 0.5, s = 0.25;
    for (int step = 0; step < 5; ++step, s /= 2) {
      const float point[3] = {static_cast<float>(50 + f * (lab[0] - 50)), static_cast<float>(f * lab[1]),
                              static_cast<float>(f * lab[2])};
      if (auto mapped = tree_->search(point, 4)) {
        // A later success always lies nearer the target than an earlier one, so the last one found
        // is the best. With none found, the grey set above remains.
        answer.device = *mapped;
        f += s;
      } else {
        f -= s;
      }
    }
  }
  // Computed from the chosen device colour, so the distance to the input shows how far the colour
  // was moved.
  answer.reproduced = DeviceToLab(answer.device.data());
  return answer;
}

std::array<float, 3> PrinterModel::DeviceToLab(const float* device) const {
  double v[3];
  // Fractions are dropped before the range checks: 255.9 counts as 255 and -0.5 as 0.
  for (int c = 0; c < 3; ++c) v[c] = std::trunc(static_cast<double>(device[c]));
  for (int c = 0; c < 3; ++c)
    if (v[c] > 255) return {100, 0, 0};
  for (int c = 0; c < 3; ++c)
    if (!(v[c] >= 0)) return {0.5f, 0, 0};  // NaN included
  int step[3];
  double frac[3];
  for (int c = 0; c < 3; ++c) {
    // For 200 the loop stops at level 219, giving step 7 and fraction 4/23. For 255 it gives step
    // 9 and fraction 1, so the upper corner stays within the grid.
    int s = 1;
    while (s < kGridSteps - 1 && kGridLevels[s] < v[c]) ++s;
    step[c] = s - 1;
    frac[c] = (v[c] - kGridLevels[s - 1]) / (kGridLevels[s] - kGridLevels[s - 1]);
  }
  std::array<float, 3> out{};
  for (int corner = 0; corner < 8; ++corner) {
    const int b3 = (corner >> 2) & 1, b2 = (corner >> 1) & 1, b1 = corner & 1;
    // The eight weights add up to 1; at a grid level the fraction is 0 or 1 and the corners on the
    // other side drop out.
    const double w = (b1 ? frac[0] : 1 - frac[0]) * (b2 ? frac[1] : 1 - frac[1]) * (b3 ? frac[2] : 1 - frac[2]);
    const Sample& s = at(step[2] + b3, step[1] + b2, step[0] + b1);
    for (int k = 0; k < 3; ++k) out[k] += static_cast<float>(w * s.lab[k]);
  }
  return out;
}

bool PrinterModel::IsOutOfGamut(const float* lab, double deltaE) const {
  // Every answer lies in a cell's Lab box (a sample the nearest-sample answer takes within its
  // reach): a colour farther than that from every cell is out of gamut without the search,
  // whose failing bisection toward grey is what the gamut table of a profile spends its time in.
  const bool inRange = lab[0] > 1 && lab[0] < 99 && lab[1] >= -128 && lab[1] <= 127 && lab[2] >= -128 && lab[2] <= 127;
  if (inRange && std::isfinite(deltaE) &&
      !tree_->anyCellWithin(lab, std::max(deltaE, kNearestSampleReach) + kBoxMargin))
    return true;
  const DeviceAnswer answer = LabToDevice(lab);
  if (answer.extreme) return true;
  // Compares with the colour as passed in, so whatever LabToDevice clamped away counts as
  // difference too.
  return DeltaE(lab, answer.reproduced.data()) > deltaE;
}

// L is scaled by 100/255, so 255 becomes 100. Neutral is byte 127, so a and b span -127 to 128,
// and LabToDevice clamps 128 to 127.
std::array<float, 3> decodeLabBytes(unsigned char L, unsigned char a, unsigned char b) {
  return {static_cast<float>(L * 0.3921568627450981), static_cast<float>(a - 127), static_cast<float>(b - 127)};
}

namespace {
unsigned char toByte(float v, bool round) {
  // Clamping comes first, as converting an out-of-range float to a byte is undefined. 127.6 then
  // gives 128 when rounded and 127 when truncated.
  const float c = std::clamp(v, 0.0f, 255.0f);
  return static_cast<unsigned char>(round ? std::lround(c) : static_cast<long>(c));
}
}  // namespace

void PrinterModel::ConvertPackedLabPixel(const unsigned char* baL, unsigned char* out) const {
  double pcs[3];
  packedLabToPcs(baL[2], baL[1], baL[0], pcs);
  const float lab[3] = {static_cast<float>(pcs[0]), static_cast<float>(pcs[1]), static_cast<float>(pcs[2])};
  const auto device = LabToDevice(lab).device;
  // Channels are written in reverse, 3 to 1, and rounded, whereas ConvertLabRun truncates.
  out[0] = toByte(device[2], true);
  out[1] = toByte(device[1], true);
  out[2] = toByte(device[0], true);
}

void PrinterModel::ConvertLabRun(const unsigned char* lab, std::size_t count, int outputFormat,
                                 unsigned char* out) const {
  const bool quads = outputFormat == 8 || outputFormat == 0x40099;
  // Checked before the loop, so an unsupported format throws with nothing written, even for a
  // count of 0.
  if (!quads && outputFormat != 2) VEYRA_THROW(err::ConversionFailed);
  // The output buffer must hold four bytes per pixel for quads (a zero, then channels 1 to 3) and
  // three otherwise (channels 3 to 1).
  for (std::size_t n = 0; n < count; ++n, lab += 3) {
    const auto colour = decodeLabBytes(lab[0], lab[1], lab[2]);
    const auto d = LabToDevice(colour.data()).device;
    if (quads) {
      *out++ = 0;
      for (int c = 0; c < 3; ++c) *out++ = toByte(d[c], false);
    } else {
      for (int c = 2; c >= 0; --c) *out++ = toByte(d[c], false);
    }
  }
}

}  // namespace veyra::icc
