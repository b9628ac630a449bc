#pragma once
// A font manager for the controls' tests: DejaVu Sans without anti-aliasing in both fonts (11
// and 12 pixels), the base record 12 pixels high. Published for the scope of the object.
#include <QFont>

#include "framework/interfaces/font_manager.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "services/service_registry/service_registry.h"

namespace veyra::test {

class FakeFontManager : public ComObject<FakeFontManager, IFontManager, CQVErrorImpl> {
 public:
  FakeFontManager() : display_(face(11)), dialog_(face(12)) {}
  HRESULT GetDisplayFont(QFont** f) override {
    *f = &display_;
    return S_OK;
  }
  HRESULT GetDialogFont(QFont** f) override {
    *f = &dialog_;
    return S_OK;
  }
  HRESULT GetBaseLogFont(int*, FontRecord* r) override {
    *r = FontRecord{};
    r->height = -12;
    SetFontRecordFace(*r, QStringLiteral("DejaVu Sans"));
    return S_OK;
  }

 private:
  static QFont face(int px) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(px);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
  }
  QFont display_, dialog_;
};

// Publishes a fake font manager while it lives.
struct PublishedFonts {
  ComPtr<FakeFontManager> fonts = makeComObject<FakeFontManager>();
  PublishedFonts() { DllSetFontMgr(fonts.Get()); }
  ~PublishedFonts() { DllReleaseFontMgr(); }
};

}  // namespace veyra::test
