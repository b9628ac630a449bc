#pragma once
// ColorSearch: a registered object without a window that lists the colour books and the
// colours of one of them. Nothing in the program creates it; it is there for outside callers.
#include <QList>

#include "framework/interfaces/color_set.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "platform/com_ptr.h"

struct IColorSearch : IUnknown {
  VEYRA_INTERFACE(IColorSearch, IUnknown, "{270D29A6-8209-484D-BAD7-DC64B0C08BD3}")
  virtual HRESULT ShowWindow(char Show) = 0;
  virtual HRESULT SetColorSet(IColorSet* pColorSet) = 0;
  virtual HRESULT GetAvailableColorBooks(int* pintSize, QList<_structColorSet>* pSets) = 0;
  virtual HRESULT GetSearchColors(int* pintSize, QList<_structColor>* pColors) = 0;
  virtual long PreTranslateMessage(void* u_pMessage) = 0;
};

namespace veyra::swatchery {

inline constexpr CLSID CLSID_ColorSearch = GUID::parse("{364D421D-2E3E-436D-9B1E-9757725F094F}");

class CColorSearch : public ComObject<CColorSearch, IColorSearch, CQVErrorImpl> {
 public:
  // Fails with E_FAIL while no colour-set database is published.
  HRESULT finalConstruct();

  HRESULT ShowWindow(char) override { return S_OK; }
  HRESULT SetColorSet(IColorSet* pColorSet) override;
  HRESULT GetAvailableColorBooks(int* pintSize, QList<_structColorSet>* pSets) override;
  // Every colour of the first colour book in sequence.
  HRESULT GetSearchColors(int* pintSize, QList<_structColor>* pColors) override;
  long PreTranslateMessage(void*) override { return 0; }

 private:
  ComPtr<IColorSet> colorSet_;
};

}  // namespace veyra::swatchery
