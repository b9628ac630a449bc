// One measurement: the instrument's 40 readings made reflectances with the calibration, and
// CIELAB from them with the instrument's 20 nm weighting table.
#include <cmath>
#include <vector>

#include "drivers/lumetrasf600/sf600_commands_p.h"
#include "drivers/lumetrasf600/sf600_device.h"
#include "drivers/lumetrasf600/sf600_lab.h"

namespace veyra::lumetrasf600 {
using commands::kM2;

void Lumetra_SF600::readSpectrum(bool* measured, LumetraSpectrum* spectrum, int32_t* count) {
  if (!measured || !spectrum || !count) throw kvdException(kErrorUnknown, "unknown exception");
  *measured = false;
  const int32_t requested = *count;
  *count = 0;
  requireOpen();
  if (requested != 1)
    throw kvdException(kErrorMeasurementCount, "incorrect number of expected measurements (%d)", requested);
  if (spectrum->count != kValues)
    throw kvdException(kErrorDeviceState, "incorrect number of reflections (%d)", spectrum->count);
  if (!spectrum->samples) throw kvdException(kErrorUnknown, "unknown exception");
  if (state_ != 5) throw kvdException(kErrorDeviceState, "object not initialized or calibrated");
  // An instrument switched off and on has lost its calibration (its black offset among it) while
  // the tables here remain: its readings would be taken as corrected. Refused until calibrated.
  if (!instrumentCalibrated())
    throw kvdException(kErrorDeviceState, "instrument not calibrated (switched off and on?)");
  link_.wakeUp();
  link_.command(kM2);
  Values readings{};
  link_.readValues(readings, std::chrono::milliseconds(500), kM2.noResponse);
  for (int i = 0; i < kValues; ++i) {
    const auto at = static_cast<std::size_t>(i);
    double r = (readings[at] - tables_.blackReading[at]) * tables_.uvFactor[at];
    const double span = tables_.whiteReading[at] - tables_.blackReading[at];
    // A white reading equal to the black one leaves nothing to scale by: no reflectance.
    if (span == 0) {
      r = 0.0;
    } else if (r > 0.001) {
      r = r * tables_.whiteReference[at] / span;
    }
    spectrum->samples[i] = LumetraSample{360 + 10 * i, static_cast<float>(r)};
  }
  link_.drain();
  *measured = true;
  *count = 1;
}

void Lumetra_SF600::read(bool* measured, float* lab, int32_t* count) {
  if (!measured || !lab || !count) throw kvdException(kErrorUnknown, "unknown exception");
  *measured = false;
  requireOpen();
  if (*count != 1) throw kvdException(kErrorMeasurementCount, "incorrect number of expected measurements (%d)", *count);
  std::vector<LumetraSample> samples(kValues);
  LumetraSpectrum spectrum{kValues, samples.data()};
  readSpectrum(measured, &spectrum, count);
  const Lab result = spectrumToLab(samples.data(), kValues);
  lab[0] = static_cast<float>(result.L);
  lab[1] = static_cast<float>(result.a);
  lab[2] = static_cast<float>(result.b);
}

}  // namespace veyra::lumetrasf600
