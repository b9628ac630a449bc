#pragma once
// The own printer profiles behind ITREVOProfileIO: a mixin for the colour transform
// manager, which keeps the error records, and a standalone object for the calibration
// dialogs and tests.
#include "framework/interfaces/trevo_profile_io.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::icc {

class TREVOProfileIOImpl : public ITREVOProfileIO, public ITREVOProfileIO2 {
 public:
  using com_interfaces = veyra::Interfaces<ITREVOProfileIO, ITREVOProfileIO2>;

  HRESULT SaveProfile(const QString& bstrFileName, const double* pdblValues, const QString& bstrDescription,
                      const QString& bstrPrinter, const QString& bstrMedia, IICC* pICC) override;
  HRESULT LoadProfile(const QString& bstrFileName, int* pintValueCount, double** ppdblValues, int* pintGamutValueCount,
                      double** ppdblGamutValues, int* pintGamutLIndexCount, unsigned int** ppuiGamutLindex,
                      QString* pbstrDescription, QString* pbstrPrinter, QString* pbstrMedia) override;
  HRESULT IsTREVOProfile(const QString& bstrFileName, char* pbooYes) override;
  // Only the 2002 mark.
  HRESULT IsTREVO2002Profile(const QString& bstrFileName, char* pbooYes) override;

 protected:
  virtual CQVErrorImpl& profileErrors() = 0;
  ~TREVOProfileIOImpl() = default;
};

class CTREVOProfileIO : public ComObject<CTREVOProfileIO, TREVOProfileIOImpl, CQVErrorImpl> {
 protected:
  CQVErrorImpl& profileErrors() override { return *this; }
};

}  // namespace veyra::icc
