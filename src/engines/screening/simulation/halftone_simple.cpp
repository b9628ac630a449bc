// The halftone calculator's tables and conversions.
#include "halftone_simple_p.h"

#include <algorithm>
#include <cmath>

#include "engines/screening/error_numbers.h"
#include "funclib/colour_conversion/colour_space.h"
#include "funclib/colour_conversion/packed_pixels.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "spectral.h"

namespace veyra::screening {

// Keeps two tables, energy and display RGB, with three entries per density level, and answers
// lookups from them. setXYZ stores the ink and fills both tables by walking the line from white to
// the ink in L*a*b*; toCIELab computes its point on that line directly instead. setSize zeroes the
// tables, so setXYZ has to follow it before lookups mean anything. The mutex guards the ink,
// tables and property.
CHalftoneSimple::CHalftoneSimple() : ComObject(true), energy_(256 * 3, 0.0f), rgb_(256 * 3, 0) {}

// Every failure of the colour work is the calculator's error 24.
HRESULT CHalftoneSimple::failed(int line) noexcept {
  AddError(err::HalftoneFailed, line, VEYRA_SOURCE_FILE);
  return E_FAIL;
}

// White + (ink - white) t in each of L*, a*, b*; an ink as light as the substrate is white.
void CHalftoneSimple::labAt(int density, float* lab) const {
  // Callers hold lock_ already; taking it here would deadlock, as std::mutex is not recursive.
  float ink[3] = {};
  XYZToLab(ink_, ink);
  if (!inkSet_ || ink[0] >= 100) {
    lab[0] = 100, lab[1] = 0, lab[2] = 0;
    return;
  }
  // A negative density counts as full tone and larger ones stop at 255. For an ink of L* 40,
  // density 51 gives t = 0.2 and L* 88.
  const float t = static_cast<float>(density < 0 ? 255 : std::min(density, 255)) * (1.0f / 255);
  lab[0] = 100 + (ink[0] - 100) * t;
  lab[1] = ink[1] * t;
  lab[2] = ink[2] * t;
}

HRESULT CHalftoneSimple::setXYZ(const float* u_pflValues) {
  try {
    {
      // The inner block ends the lock before the observers are informed: one that calls a getter
      // on this thread would otherwise deadlock.
      std::lock_guard g(lock_);
      property_ = BCP_None;
      // A null colour only resets the property: ink and tables stay, and no observer is told.
      if (!u_pflValues) return S_OK;
      std::copy(u_pflValues, u_pflValues + 3, ink_);
      inkSet_ = true;
      for (unsigned int i = 0; i < levels_; ++i) {
        float lab[3], xyz[3];
        labAt(static_cast<int>(i), lab);
        LabToXYZ(lab, xyz);
        CReflection reflection;
        reflection.setXYZ(xyz);
        CRemission remission;
        reflection.GetRemission(remission);
        unsigned short xyz16[3];
        for (int c = 0; c < 3; ++c) {
          energy_[i * 3 + c] = remission[c];
          // Scales XYZ to 16 bits, so 100 becomes 32768; negative values become 0 and large ones
          // stop at 65535.
          xyz16[c] = static_cast<unsigned short>(std::clamp(std::lround(xyz[c] * 327.68), 0L, 65535L));
        }
        unsigned char bgra[4] = {};
        XYZToBGRA(xyz16, bgra, 1);
        // The conversion delivers blue first, while the table stores red first.
        rgb_[i * 3] = bgra[2], rgb_[i * 3 + 1] = bgra[1], rgb_[i * 3 + 2] = bgra[0];
      }
    }
    // After unlocking: an observer may fetch the new tables.
    InformObservers(ObserverEvent_HalftoneXYZChanged, nullptr, 0);
  } catch (...) {
    return failed(__LINE__);
  }
  return S_OK;
}

float CHalftoneSimple::getEnergy(int u_iDensity, int u_iWaveLength) {
  std::lock_guard g(lock_);
  // Out-of-range arguments yield 0 because the return type has no room for an error.
  if (u_iWaveLength < 0 || u_iWaveLength > 2 || u_iDensity < 0 || static_cast<unsigned int>(u_iDensity) >= levels_)
    return 0.0f;
  return energy_[static_cast<std::size_t>(u_iDensity) * 3 + static_cast<std::size_t>(u_iWaveLength)];
}

HRESULT CHalftoneSimple::toCIELab(int u_iDensity, float** u_ppflValue) {
  // The caller supplies the array of three floats behind the pointer; nothing is allocated here.
  if (!u_ppflValue || !*u_ppflValue) return E_POINTER;
  try {
    std::lock_guard g(lock_);
    labAt(u_iDensity, *u_ppflValue);
  } catch (...) {
    return failed(__LINE__);
  }
  return S_OK;
}

HRESULT CHalftoneSimple::toRGB(int u_iDensity, unsigned char** u_ppucValue) {
  if (!u_ppucValue || !*u_ppucValue) return E_POINTER;
  std::lock_guard g(lock_);
  if (u_iDensity < 0 || static_cast<unsigned int>(u_iDensity) >= levels_) return E_INVALIDARG;
  std::copy_n(rgb_.begin() + u_iDensity * 3, 3, *u_ppucValue);
  return S_OK;
}

HRESULT CHalftoneSimple::toDensity(double u_dbLBase, double u_dbLSrc, float* u_pflDensity) {
  if (!u_pflDensity) return E_POINTER;
  std::lock_guard g(lock_);
  const double top = substrateLightness_;
  // With a base of 20 and a top of 100, lightness 60 gives 127.5. The checks before the formula
  // also keep its divisor above zero when base and top coincide.
  if (u_dbLSrc < u_dbLBase)
    *u_pflDensity = 255;
  else if (u_dbLSrc > top)
    *u_pflDensity = 0;
  else if (top <= u_dbLBase)
    *u_pflDensity = 255;  // the full tone is as light as the substrate
  else
    *u_pflDensity = static_cast<float>((1 - (u_dbLSrc - u_dbLBase) / (top - u_dbLBase)) * 255);
  return S_OK;
}

HRESULT CHalftoneSimple::setSize(int u_inSize) {
  try {
    std::lock_guard g(lock_);
    // Any size other than 256 means 255 levels, so valid densities then end at 254.
    levels_ = u_inSize == 256 ? 256 : 255;
    energy_.assign(std::size_t{levels_} * 3, 0.0f);
    rgb_.assign(std::size_t{levels_} * 3, 0);
  } catch (...) {
    return failed(__LINE__);
  }
  return S_OK;
}

void CHalftoneSimple::getFastEnergyTable(float** u_ppCXYZTable, unsigned int* u_puiLevels) {
  VEYRA_REQUIRE_OUT(u_ppCXYZTable);
  std::lock_guard g(lock_);
  *u_ppCXYZTable = nullptr;
  if (u_puiLevels) *u_puiLevels = levels_;
  if (levels_ == 0) return;
  // The caller gets its own copy, to be released with CoTaskMemFree; later colour changes do not
  // reach it.
  auto* copy = static_cast<float*>(CoTaskMemAlloc(energy_.size() * sizeof(float)));
  if (!copy) throw std::bad_alloc();
  std::copy(energy_.begin(), energy_.end(), copy);
  *u_ppCXYZTable = copy;
}

HRESULT CHalftoneSimple::setProperty(_EBaseColorProperties u_eValue) {
  std::lock_guard g(lock_);
  // Lasts only until the next setXYZ, which resets it to BCP_None.
  property_ = u_eValue;
  return S_OK;
}

HRESULT CHalftoneSimple::getProperty(_EBaseColorProperties* u_peValue) {
  if (!u_peValue) return E_POINTER;
  std::lock_guard g(lock_);
  *u_peValue = property_;
  return S_OK;
}

}  // namespace veyra::screening

using veyra::screening::CHalftoneSimple;
VEYRA_REGISTER_CLASS(CHalftoneSimple, "{CB356115-0BC8-11D4-92ED-0050041CE3D6}", "Overlith.HalftoneSimple.1",
                     "Overlith.HalftoneSimple", "")
