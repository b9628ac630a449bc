#pragma once
// The overprint simulation ("simple") and the factory that keeps simulations by name.
#include <QString>
#include <map>
#include <mutex>
#include <vector>

#include "framework/interfaces/simulation.h"
#include "framework/qv_error.h"

namespace veyra::screening {

class CSimulation : public ComObject<CSimulation, ICOMSimulation, CQVErrorImpl> {
 public:
  ~CSimulation() override;
  HRESULT createHalftone(ICOMHalftone** u_ppHalftone) override;
  HRESULT destroyHalftone(ICOMHalftone* u_pHalftone) override;
  HRESULT createOverlay(ICOMOverlay** u_ppOverlay) override;
  HRESULT destroyOverlay(ICOMOverlay* u_pOverlay) override;
  HRESULT getSubstrateColor(float** u_pplab) override;
  HRESULT getMattWhiteFactor(int intSet, _EMattWhiteFactors eFactor, double* pdblFactor) override;

 private:
  std::mutex lock_;
  std::vector<ComPtr<ICOMHalftone>> halftones_;
  std::vector<ComPtr<ICOMOverlay>> overlays_;
};

class COMOverlithFactory : public ComObject<COMOverlithFactory, ICOMOverlithFactory, CQVErrorImpl> {
 public:
  HRESULT createSimulation(const QString& u_bstrName, ICOMSimulation** u_ppSimulation) override;
  HRESULT destroySimulation(const QString& u_bstrName) override;

 private:
  std::map<QString, ComPtr<ICOMSimulation>> simulations_;
};

// The process's matt-white factor of a set (0 to 9) and factor (0 to 13): the database's
// table read once, the built-in defaults for sets without a row. Throws on a failed read,
// which is tried again at the next call.
double mattWhiteFactor(int set, int factor);

}  // namespace veyra::screening
