#pragma once
// The halftone calculator: one ink on the substrate at every density, as L*a*b* on the
// straight line from the substrate white to the full tone, as display RGB and as the
// remission energy the overlay adds up. It tells its observers when its colour changes.
#include <mutex>
#include <vector>

#include "framework/interfaces/simulation.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"

namespace veyra::screening {

class CHalftoneSimple : public ComObject<CHalftoneSimple, ICOMHalftone, CQVErrorImpl, CObserverImpl<CHalftoneSimple>> {
 public:
  CHalftoneSimple();

  HRESULT setXYZ(const float* u_pflValues) override;
  float getEnergy(int u_iDensity, int u_iWaveLength) override;
  HRESULT toCIELab(int u_iDensity, float** u_ppflValue) override;
  HRESULT toRGB(int u_iDensity, unsigned char** u_ppucValue) override;
  HRESULT toDensity(double u_dbLBase, double u_dbLSrc, float* u_pflDensity) override;
  HRESULT setSize(int u_inSize) override;
  void getFastEnergyTable(float** u_ppCXYZTable, unsigned int* u_puiLevels) override;
  HRESULT setProperty(_EBaseColorProperties u_eValue) override;
  HRESULT getProperty(_EBaseColorProperties* u_peValue) override;

  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }

 private:
  void labAt(int density, float* lab) const;
  HRESULT failed(int line) noexcept;

  mutable std::mutex lock_;
  float ink_[3] = {};
  bool inkSet_ = false;
  unsigned int levels_ = 256;
  std::vector<float> energy_;       // levels x 3
  std::vector<unsigned char> rgb_;  // levels x 3, R G B
  _EBaseColorProperties property_ = BCP_None;
  double substrateLightness_ = 100;  // the upper bound of toDensity
};

}  // namespace veyra::screening
