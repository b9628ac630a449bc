/*
 * Builds the patch lists and converts them to and from the flat value array of a profile. The
 * array carries no names, so the order of the list is what ties a sample to its patch.
 */
#include "calibration_patches.h"

#include <algorithm>

#include "colour/icc/printer_grid.h"

namespace veyra::print::printer_calibration {

// Ties this grid's size to the one the colour library uses.
static_assert(icc::kSampleCount == kGridPatches);

bool CalibrationPatch::hasInks() const {
  return std::any_of(inks.begin(), inks.end(), [](unsigned char v) { return v != 0; });
}

PatchList RgbGrid() {
  PatchList patches;
  patches.reserve(kGridPatches);
  // Blue is outermost and red innermost: b = 2, g = 0, r = 4 gives patch 246, named "03-01-05".
  for (int b = 0; b < icc::kGridSteps; ++b)
    for (int g = 0; g < icc::kGridSteps; ++g)
      for (int r = 0; r < icc::kGridSteps; ++r) {
        CalibrationPatch p;
        p.name = QString::asprintf("%02d-%02d-%02d", b + 1, g + 1, r + 1);
        p.rgb = {float(icc::kGridLevels[std::size_t(r)]), float(icc::kGridLevels[std::size_t(g)]),
                 float(icc::kGridLevels[std::size_t(b)])};
        patches.push_back(std::move(p));
      }
  return patches;
}

PatchList InkPatches(int count) {
  // A negative count would become a huge size once unsigned.
  PatchList patches(std::size_t(std::max(count, 0)));
  for (CalibrationPatch& p : patches) p.name = QLatin1String(kInkPatchName);
  return patches;
}

std::vector<double> ProfileValues(const PatchList& patches) {
  std::vector<double> values;
  values.reserve(patches.size() * icc::kValuesPerSample);
  for (const CalibrationPatch& p : patches) {
    values.insert(values.end(), p.rgb.begin(), p.rgb.end());
    values.insert(values.end(), p.lab.begin(), p.lab.end());
  }
  return values;
}

void TakeProfileLab(PatchList& patches, const double* values) {
  // Patch 2 reads values 15 to 17.
  for (std::size_t j = 0; j < patches.size(); ++j)
    for (std::size_t k = 0; k < 3; ++k) patches[j].lab[k] = float(values[j * icc::kValuesPerSample + 3 + k]);
}

}  // namespace veyra::print::printer_calibration
