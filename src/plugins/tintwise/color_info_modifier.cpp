#include "color_info_modifier.h"

#include "error_numbers.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/raw_data.h"

namespace veyra::tintwise {
namespace {
constexpr ModuleDescRecord kDesc{201, 101, 102, 103, 104};
}  // namespace

// Package dialogs start with the value 2.
CColorInfoModifier::CColorInfoModifier() : CPlugInFilterImpl(kDesc) { trailer_.packageValues.fill(2); }

HRESULT CColorInfoModifier::DoUI(_EUIJob) {
  VEYRA_COM_TRY
  VEYRA_THROW_TEXT(err::DialogMissing, QStringLiteral("The colour information dialogs are not installed."));
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorInfoModifier::UpdateParameter() {
  VEYRA_COM_TRY
  std::lock_guard g(objectLock());
  recorder_.SaveParameters();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorInfoModifier::LoadParameter() {
  VEYRA_COM_TRY
  std::lock_guard g(objectLock());
  recorder_.LoadParameters();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

unsigned int CColorInfoModifier::GetDesignPixelWidth(int fileId) {
  ComPtr<IPattern> design;
  VEYRA_CHECK(GetPattern(static_cast<short>(fileId), design.ReleaseAndGetAddressOf()),
              static_cast<IPlugInFilter*>(this));
  if (!design) VEYRA_THROW(CVeyraException::NullPointer);
  ComPtr<IRawData> raw;
  VEYRA_CHECK(design->GetRawData(raw.ReleaseAndGetAddressOf()), design.Get());
  unsigned int width = 0;
  VEYRA_CHECK(raw->GetWidthPixel(&width), raw.Get());
  return width;
}

}  // namespace veyra::tintwise
