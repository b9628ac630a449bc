/*
 * Holds the application's font and the desktop's general font, both captured at construction, and
 * hands out pointers to these members: the manager keeps ownership, and the pointers last as long
 * as it does.
 */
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

// The record of the dialog font as a screen of 96 pixels per inch reads it: a negative
// character height.
HRESULT CFontManager::GetBaseLogFont(int* u_pnUnused, veyra::FontRecord* u_pFont) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pFont);
  if (u_pnUnused) *u_pnUnused = 0;
  veyra::FontRecord r;
  // pixelSize() is -1 for a font set in points; the height then comes from tenths of a point,
  // rounded: 10.5 points pass as 105.
  r.height =
      dialog_.pixelSize() > 0 ? -dialog_.pixelSize() : veyra::FontRecordHeight(int(dialog_.pointSizeF() * 10 + 0.5));
  r.weight = dialog_.bold() ? 700 : 400;
  r.italic = dialog_.italic() ? 1 : 0;
  veyra::SetFontRecordFace(r, dialog_.family());
  *u_pFont = r;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::app
