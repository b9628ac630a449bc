#pragma once
// The 8-ink printer behind IOxbrinProfileIO: a mixin for the colour transform manager, whose
// error records and instance mutex it uses.
#include <memory>
#include <mutex>

#include "framework/interfaces/oxbrin_profile_io.h"
#include "framework/qv_error.h"

namespace veyra::icc {

struct MeasurementSet;

class OxbrinProfileIOImpl : public IOxbrinProfileIO {
 public:
  using com_interfaces = veyra::Interfaces<IOxbrinProfileIO>;

  HRESULT LoadProfile(const QString& bstrFileName, int* pintValueCount) override;
  HRESULT SaveProfile(const QString& bstrFileName, const QString& bstrDescription, const QString& bstrPrinter,
                      const QString& bstrMedia) override;
  HRESULT GetLabSample(int intNr, double* pdblL, double* pdbla, double* pdblb, unsigned char* pucK, unsigned char* pucC,
                       unsigned char* pucM, unsigned char* pucY, unsigned char* pucS, unsigned char* pucT,
                       unsigned char* pucU, unsigned char* pucV) override;
  HRESULT IsOutOfGamut(double* dblLab, char* pbooYesNo) override;

 protected:
  virtual CQVErrorImpl& oxbrinErrors() = 0;
  virtual std::recursive_mutex& oxbrinMutex() = 0;
  ~OxbrinProfileIOImpl();

 private:
  // The loaded set, or 4846. Searches hold it while a later load swaps in another.
  std::shared_ptr<const MeasurementSet> loadedSet();

  std::shared_ptr<const MeasurementSet> set_;  // under oxbrinMutex()
};

}  // namespace veyra::icc
