#pragma once
// The workstation's font manager: the two fonts of the controls, taken from the fonts Qt
// gives the application (the desktop's choice of face and size).
#include <QFont>

#include "framework/interfaces/font_manager.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::app {

class CFontManager : public ComObject<CFontManager, IFontManager, CQVErrorImpl> {
 public:
  CFontManager();
  HRESULT GetDisplayFont(QFont** u_ppFont) override;
  HRESULT GetDialogFont(QFont** u_ppFont) override;
  HRESULT GetBaseLogFont(int* u_pnUnused, veyra::FontRecord* u_pFont) override;

 private:
  QFont display_;
  QFont dialog_;
};

}  // namespace veyra::app
