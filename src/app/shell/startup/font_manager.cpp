#include "app/shell/startup/font_manager.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace veyra::app {

CFontManager::CFontManager()
    : display_(QGuiApplication::font()), dialog_(QFontDatabase::systemFont(QFontDatabase::GeneralFont)) {}

HRESULT CFontManager::GetDisplayFont(QFont** u_ppFont) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppFont);
  *u_ppFont = &display_;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CFontManager::GetDialogFont(QFont** u_ppFont) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppFont);
  *u_ppFont = &dialog_;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::app
