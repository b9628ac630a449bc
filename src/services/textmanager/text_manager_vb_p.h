#pragma once
// Display names of the screening enumerations; holds no state and leaves the language alone.
#include "framework/interfaces/text_manager.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::textmanager {

// The single text of a value; values without a name give single text 211.
int rasterModeText(int mode);
int rasterCorrText(int corr);
int screenTypeText(int type);

class CTextManagerVB : public ComObject<CTextManagerVB, ITextManagerVB, CQVErrorImpl> {
 public:
  HRESULT GetRasterModeString(_ERasterMode u_eMode, QString* u_pbstrName) override;
  HRESULT GetRasterCorrString(_ERasterCorr u_eMode, QString* u_pbstrName) override;
  HRESULT GetScreenTypeString(_EScreenType u_eMode, QString* u_pbstrName) override;
};

}  // namespace veyra::textmanager
