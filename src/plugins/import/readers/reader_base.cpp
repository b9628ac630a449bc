/*
 * Carries COM calls to overridable hooks. A hook runs inside guarded, which holds the selector's
 * lock and hands the call to comGuard with the selector as the error target; the plain geometry
 * getters skip this and answer straight from the shared fields. A design must have been given
 * through setProxy before SetUpScreens runs, which PreImportLines triggers unless its hook is
 * overridden. Reference counts and requests for other interfaces go to the selector, so both look
 * like one object to a client.
 */
#include "reader_base.h"

#include "error_numbers.h"
#include "framework/interfaces/base_color.h"
#include "framework/out_param.h"
#include "platform/class_table.h"
#include "selector.h"

namespace veyra::import {

// An empty path takes the same route as a failed open: the exception is caught here, so the object
// still comes into being and the creator learns of the failure from the owner's records. While the
// file is open, others may read but not write it.
CImportFilterBase::CImportFilterBase(CImportFilter& owner, const QString& path) : path_(path), owner_(owner) {
  try {
    if (path.isEmpty()) VEYRA_THROW(err::MissingFileName);
    file_.Open(path, FileService_File64, CFile::modeRead | CFile::shareDenyWrite);
  } catch (...) {
    veyra::recordCaughtException(owner_, VEYRA_SOURCE_FILE, __LINE__);
    file_.Close();
  }
}

CImportFilterBase::~CImportFilterBase() = default;

// Only IImportFilter is answered here. IUnknown must come from the owner, since COM identity
// requires one IUnknown pointer for the whole object.
HRESULT CImportFilterBase::QueryInterface(REFIID riid, void** ppv) {
  if (riid != iid_of<IImportFilter>()) return owner_.QueryInterface(riid, ppv);
  if (!ppv) return E_POINTER;
  *ppv = static_cast<IImportFilter*>(this);
  AddRef();
  return S_OK;
}
// The reader keeps no count of its own; a reference to it is a reference to the selector.
ULONG CImportFilterBase::AddRef() { return owner_.AddRef(); }
ULONG CImportFilterBase::Release() { return owner_.Release(); }

// The line is passed in because __LINE__ taken here would be the same for all callers. The lock
// stays held until comGuard has returned.
template <class F>
HRESULT CImportFilterBase::guarded(int line, F&& f) {
  std::lock_guard g(owner_.lock());
  return comGuard(owner_, VEYRA_SOURCE_FILE, line, std::forward<F>(f));
}

// Throws while no design is set, so it belongs inside a guarded call. The reference is borrowed
// from proxy_ and adds no count.
IPatternProxy& CImportFilterBase::proxy() {
  if (!proxy_) VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("The import filter has no design."));
  return *proxy_.Get();
}

HRESULT CImportFilterBase::ReadImportHeader() {
  return guarded(__LINE__, [&] { OnReadImportHeader(); });
}
HRESULT CImportFilterBase::PreImportLines() {
  return guarded(__LINE__, [&] { OnPreImportLines(); });
}
HRESULT CImportFilterBase::ImportLine(unsigned int u_uiLineNr, ILineData* u_pIResultingLine,
                                      unsigned int u_uiSubThreadNr, unsigned int u_uiTurnNr, short u_shScreenNr,
                                      char* u_pboCompressError) {
  return guarded(__LINE__, [&] {
    VEYRA_REQUIRE_IN(u_pIResultingLine);
    VEYRA_REQUIRE_OUT(u_pboCompressError);
    *u_pboCompressError = 0;
    // The flag was cleared just before, so a hook needs to write it only to report a compression
    // error, and one that throws leaves it 0.
    OnImportLine(u_uiLineNr, u_pIResultingLine, u_uiSubThreadNr, u_uiTurnNr, u_shScreenNr, u_pboCompressError);
  });
}
HRESULT CImportFilterBase::PostImportLines() {
  return guarded(__LINE__, [&] { OnPostImportLines(); });
}
HRESULT CImportFilterBase::CleanUp() {
  return guarded(__LINE__, [&] { OnCleanUp(); });
}

void CImportFilterBase::OnImportLine(unsigned int, ILineData*, unsigned int, unsigned int, short, char* compressError) {
  *compressError = 0;
}

// Takes neither the lock nor comGuard, as no hook is called. Until a derived reader sets the
// fields, the numbers answered are 0.
template <class T>
static HRESULT answer(T* out, T value) {
  return putOrPointer(out, value);
}

HRESULT CImportFilterBase::GetResX(double* u_pdbResX) { return answer(u_pdbResX, resX_); }
HRESULT CImportFilterBase::GetResY(double* u_pdbResY) { return answer(u_pdbResY, resY_); }
HRESULT CImportFilterBase::GetWidthPixel(unsigned int* u_puiWidth) { return answer(u_puiWidth, width_); }
HRESULT CImportFilterBase::GetHeightPixel(unsigned int* u_puiHeight) { return answer(u_puiHeight, height_); }
HRESULT CImportFilterBase::GetDropMM(double* u_pdbDrop) { return answer(u_pdbDrop, drop_); }
HRESULT CImportFilterBase::GetDropKind(_EDropKind* u_peDropKind) { return answer(u_peDropKind, dropKind_); }

HRESULT CImportFilterBase::GetCreationModeForFirstModel(_EHalftoneMode* u_peHalftone, _ECompressMode* u_peCompress,
                                                        char* u_pboVirtual) {
  return guarded(__LINE__, [&] {
    VEYRA_REQUIRE_OUT(u_peHalftone);
    VEYRA_REQUIRE_OUT(u_peCompress);
    VEYRA_REQUIRE_OUT(u_pboVirtual);
    OnCreationMode(u_peHalftone, u_peCompress, u_pboVirtual);
  });
}

void CImportFilterBase::OnCreationMode(_EHalftoneMode* halftone, _ECompressMode* compress, char* isVirtual) {
  *halftone = HalftoneMode_None;
  *compress = CompressMode_Default;
  *isVirtual = 0;
}

HRESULT CImportFilterBase::GetColorMode(_EColorMode* u_peColorMode) {
  return guarded(__LINE__, [&] {
    VEYRA_REQUIRE_OUT(u_peColorMode);
    *u_peColorMode = ColorMode();
  });
}

HRESULT CImportFilterBase::GetTrcOverview(unsigned int* u_puiWidth, unsigned int* u_puiHeight,
                                          unsigned int** u_ppBuffer) {
  return guarded(__LINE__, [&] {
    VEYRA_REQUIRE_OUT(u_puiWidth);
    VEYRA_REQUIRE_OUT(u_puiHeight);
    VEYRA_REQUIRE_OUT(u_ppBuffer);
    *u_ppBuffer = nullptr;
    *u_puiWidth = *u_puiHeight = 0;
    // The outputs are already empty, so a hook that throws before handing over a buffer leaves the
    // caller nothing to free.
    CreateTrcOverview(u_ppBuffer, u_puiWidth, u_puiHeight);
  });
}

void CImportFilterBase::CreateTrcOverview(unsigned int** buffer, unsigned int* width, unsigned int* height) {
  *buffer = nullptr;
  *width = *height = 0;
}

HRESULT CImportFilterBase::SupportCombineFiles(char* u_pboSupport) {
  return guarded(__LINE__, [&] {
    VEYRA_REQUIRE_OUT(u_pboSupport);
    *u_pboSupport = SupportsCombine() ? 1 : 0;
  });
}

HRESULT CImportFilterBase::NeedsProductionCalibration(char* u_pboNeeds) {
  return guarded(__LINE__, [&] {
    VEYRA_REQUIRE_OUT(u_pboNeeds);
    *u_pboNeeds = NeedsCalibration() ? 1 : 0;
  });
}

HRESULT CImportFilterBase::SetProductionCalibration(const QString& u_bstrCustomer, const QString& u_bstrCalibration) {
  return guarded(__LINE__, [&] {
    customerName_ = u_bstrCustomer;
    calibrationName_ = u_bstrCalibration;
    // Both names are needed. A later call with either one empty switches the calibration off
    // again, although the names are still stored.
    calibrationSet_ = !u_bstrCustomer.isEmpty() && !u_bstrCalibration.isEmpty();
  });
}

// File screen i goes to design screen s0 + i, where s0 counts the screens held before. The file's
// background, screen 0, is used only when s0 is 0, so combining keeps the existing background
// colour.
void CImportFilterBase::SetUpScreens() {
  constexpr unsigned short kEveryColorway = 0xFFFF;
  IPatternProxy& p = proxy();
  ComPtr<IBaseColor> a, b;
  VEYRA_CHECK(createInstance<IBaseColor>(CLSID_BaseColor, a.ReleaseAndGetAddressOf()), nullptr);
  VEYRA_CHECK(createInstance<IBaseColor>(CLSID_BaseColor, b.ReleaseAndGetAddressOf()), nullptr);
  unsigned short n = 0;
  VEYRA_CHECK(p.GetNrOfScreens(&n), &p);
  const unsigned int s0 = owner_.existingScreens();
  if (s0 == 0) {
    FillScreenColor(0, a.Get(), kEveryColorway);
    VEYRA_CHECK(p.SetColor(0, a.Get(), 0), &p);
  }
  const unsigned short k = GetNrOfFileScreens();
  for (unsigned short i = 1; i < k; ++i) {
    const unsigned int d = s0 + i;
    // Keeps the casts to unsigned short below lossless; 65534 is the highest number accepted.
    if (d >= 0xFFFF) VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("Too many screens."));
    // The same colour object serves each pass, so FillScreenColor has to overwrite what the
    // previous screen left in it.
    FillScreenColor(i, b.Get(), kEveryColorway);
    const unsigned short shades = GetFileScreenShades(i);
    // n was read before the loop. With s0 = 0 and i = 1, a design of two screens has screen 1
    // recoloured, while a design of one gets a new screen. Only a new screen takes its halftone
    // mode from the shades: 2 gives HalftoneMode_2, any other count HalftoneMode_256.
    if (d < n) {
      VEYRA_CHECK(p.SetColor(static_cast<unsigned short>(d), b.Get(), 0), &p);
      VEYRA_CHECK(p.SetNrOfShades(static_cast<unsigned short>(d), shades), &p);
    } else {
      VEYRA_CHECK(p.AddScreen(b.Get(), shades == 2 ? HalftoneMode_2 : HalftoneMode_256, GetScreenCompressMode(i),
                              CMYKProperty_None),
                  &p);
    }
  }
}

}  // namespace veyra::import
