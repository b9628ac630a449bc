#pragma once
// The font manager: the two fonts in which the controls write their texts. The fonts are
// owned by the manager and stay alive while it does; a caller never deletes them.
#include "platform/font_record.h"
#include "platform/unknown.h"

class QFont;

struct IFontManager : IUnknown {
  VEYRA_INTERFACE(IFontManager, IUnknown, "{38FF5621-5302-11D4-9555-00902788D7C1}")
  // The first font: numbers over a slider's thumb, a screen display's texts.
  virtual HRESULT GetDisplayFont(QFont** u_ppFont) = 0;
  // The second font: the shared dialog font, a screen display's second text style.
  virtual HRESULT GetDialogFont(QFont** u_ppFont) = 0;
  // A copy of the base font's record (the dialog font's); the first value is unused.
  virtual HRESULT GetBaseLogFont(int* u_pnUnused, veyra::FontRecord* u_pFont) = 0;
};
