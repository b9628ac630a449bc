// The colour transform manager: profile setters, the LCMS and ICM transform families, the
// own printer model family and the profile queries. One mutex per instance guards all of
// it; instances never share state, so they convert on several threads at once.
#include "colour_transform_manager_p.h"

#include <QFile>

#include <vector>

#include "colour/icc/error_numbers.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "platform/memory.h"

namespace veyra::icc {
namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// A transform's buffers and size as its callers expect them checked: E_POINTER for a missing
// buffer, E_INVALIDARG for no pixels, before any lock is taken.
HRESULT transformArgs(const void* src, const void* dst, int count) {
  // Pointers are tested first, so a call with a missing buffer and a zero count gets E_POINTER.
  if (!src || !dst) return E_POINTER;
  return count <= 0 ? E_INVALIDARG : S_OK;
}

// The value array from LoadProfile is released with CoTaskMemFree, so a unique_ptr holding it
// needs this deleter in place of delete.
struct DoublesFree {
  void operator()(double* p) const { CoTaskMemFree(p); }
};

// Signatures answered as they are; any other answers 0.
bool listed(cmsUInt32Number sig, std::initializer_list<cmsUInt32Number> known) {
  for (cmsUInt32Number k : known)
    if (k == sig) return true;
  return false;
}

// FinalConstruct runs before the object is handed out. QueryInterface gives the caller its own
// reference and the local one is dropped on return, so an unsupported riid destroys the new object
// again.
HRESULT createICC(REFIID riid, void** ppv) {
  return createComObjectWith(ppv, [&] {
    ComPtr<CICC> obj = makeComObject<CICC>();
    obj->FinalConstruct();
    return obj->QueryInterface(riid, ppv);
  });
}

// The registration is a side effect of initialising this constant, which happens with the static
// objects, before a class lookup in normal running.
const bool registered = ClassTable::instance().registerClass({GUID::parse(kICCClassId),
                                                              QStringLiteral("Orvalis.ICC.1"),
                                                              QStringLiteral("Orvalis.ICC"),
                                                              QString(),
                                                              createICC,
                                                              {}});

}  // namespace

CICC::CICC() { (void)registered; }
CICC::~CICC() = default;

// The setters for the three families share one pattern: take the lock, then change the state of
// that family alone. A source set here does not reach the ICM or TREVO transforms.
HRESULT CICC::LCMSSetSrcProfileFromFile(const QString& bstrFileName) {
  VEYRA_COM_TRY
  Guard lock(mutex_);
  lcms_.setFromFile(Role::Src, bstrFileName);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CICC::ICMSetSrcProfileFromFile(const QString& bstrFileName) {
  VEYRA_COM_TRY
  Guard lock(mutex_);
  icm_.setFromFile(Role::Src, bstrFileName);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Stores the path without opening or checking the file, so a wrong path is not reported by this
// call.
HRESULT CICC::TREVOSetSrcProfileFromFile(const QString& bstrFileName) {
  Guard lock(mutex_);
  ownSrc_ = bstrFileName;  // the next table-path transform writes the old table first
  return S_OK;
}

HRESULT CICC::LCMSSetDstProfileFromFile(const QString& bstrFileName) {
  VEYRA_COM_TRY
  Guard lock(mutex_);
  // Keeps the last path that was not empty, so clearing the LCMS destination does not clear
  // printerProfile_. It is assigned before the load and therefore also changes when the load
  // throws. The setter from memory leaves it alone.
  if (!bstrFileName.isEmpty()) printerProfile_ = bstrFileName;
  lcms_.setFromFile(Role::Dst, bstrFileName);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CICC::ICMSetDstProfileFromFile(const QString& bstrFileName) {
  VEYRA_COM_TRY
  Guard lock(mutex_);
  // The round trip depends on the ICM destination. It is dropped before the new profile is loaded,
  // so a load that throws cannot leave it paired with another profile. The setter from memory has
  // to do the same.
  labPrinterRoundTrip_.reset();
  icm_.setFromFile(Role::Dst, bstrFileName);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CICC::TREVOSetDstProfileFromFile(const QString& bstrFileName) {
  VEYRA_COM_TRY
  Guard lock(mutex_);
  setOwnDestination(bstrFileName);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Loads the destination profile and builds the printer model from its values. The caller must hold
// the lock, since this method takes none.
void CICC::setOwnDestination(const QString& path) {
  ownDst_ = path;
  // The old model goes first, so each early return below, and an exception too, leaves the object
  // without an own printer. The path stays in ownDst_ even then.
  model_.reset();
  ownPrinter_ = false;
  if (path.isEmpty()) return;
  int count = 0;
  double* raw = nullptr;
  QString description, printer, media;
  // A profile that cannot be read leaves its record and no values: no own printer.
  TREVOProfileIOImpl::LoadProfile(path, &count, &raw, nullptr, nullptr, nullptr, nullptr, &description, &printer,
                                  &media);
  // Takes ownership at once, so the array is freed on the early return, after the build and when
  // Build throws.
  const std::unique_ptr<double, DoublesFree> values(raw);
  if (count <= 0 || !values) return;
  model_ = PrinterModel::Build(values.get(), count);
  // Set last: ownPrinter_ is true only once Build has returned.
  ownPrinter_ = true;
}

// A negative size is refused before the lock is taken; a size of 0 is passed on to the loader.
HRESULT CICC::LCMSSetSrcProfileFromMem(void* pMem, int inBufferSize) {
  if (inBufferSize < 0) return E_INVALIDARG;
  VEYRA_COM_TRY
  Guard lock(mutex_);
  lcms_.setFromMem(Role::Src, pMem, inBufferSize);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CICC::LCMSSetDstProfileFromMem(void* pMem, int inBufferSize) {
  if (inBufferSize < 0) return E_INVALIDARG;
  VEYRA_COM_TRY
  Guard lock(mutex_);
  lcms_.setFromMem(Role::Dst, pMem, inBufferSize);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CICC::ICMSetDstProfileFromMem(void* pMem, int inBufferSize) {
  if (inBufferSize < 0) return E_INVALIDARG;
  VEYRA_COM_TRY
  Guard lock(mutex_);
  labPrinterRoundTrip_.reset();
  icm_.setFromMem(Role::Dst, pMem, inBufferSize);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CICC::LCMSSetProofingProfileFromFile(const QString& bstrFileName) {
  VEYRA_COM_TRY
  Guard lock(mutex_);
  lcms_.setFromFile(Role::Proof, bstrFileName);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CICC::ICMSetProofingProfileFromFile(const QString& bstrFileName) {
  VEYRA_COM_TRY
  Guard lock(mutex_);
  icm_.setFromFile(Role::Proof, bstrFileName);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CICC::LCMSSetProofingProfileFromMem(void* pMem, int inBufferSize) {
  if (inBufferSize < 0) return E_INVALIDARG;
  VEYRA_COM_TRY
  Guard lock(mutex_);
  lcms_.setFromMem(Role::Proof, pMem, inBufferSize);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Creates the built-in profile in the session's LCMS context and hands its ownership to lcms_. For
// other values p stays null and is still passed on, which empties the role instead of keeping the
// earlier profile. The last argument marks the XYZ profile.
void CICC::setVirtual(Role role, _EVirtualProfile profile) {
  ProfilePtr p;
  switch (profile) {
    case VirtualProfile_Lab_D50: p.reset(cmsCreateLab2ProfileTHR(session_.ctx(), cmsD50_xyY())); break;
    case VirtualProfile_XYZ_D50: p.reset(cmsCreateXYZProfileTHR(session_.ctx())); break;
    case VirtualProfile_sRGB_D65: p.reset(cmsCreate_sRGBProfileTHR(session_.ctx())); break;
    default: break;
  }
  lcms_.setProfile(role, std::move(p), profile == VirtualProfile_XYZ_D50);
}

HRESULT CICC::LCMSSetVirtualSrcProfile(_EVirtualProfile u_eVirtualProfile) {
  VEYRA_COM_TRY
  Guard lock(mutex_);
  setVirtual(Role::Src, u_eVirtualProfile);
  // Only Lab D50, XYZ D50 and sRGB are built in: any other value leaves no source profile.
  if (!lcms_.profile(Role::Src)) return E_NOTIMPL;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CICC::LCMSSetVirtualDstProfile(_EVirtualProfile u_eVirtualProfile) {
  VEYRA_COM_TRY
  Guard lock(mutex_);
  setVirtual(Role::Dst, u_eVirtualProfile);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// inBufferSize counts pixels, not bytes, so both buffers must be large enough for that many pixels
// in their formats. The lock is held for the whole conversion: setters called from other threads
// wait, and the profiles cannot change halfway.
HRESULT CICC::LCMSDoTransform(int inRenderingIntent, int inInputFormat, void* pSrcBuffer, int inOutputFormat,
                              void* pDstBuffer, int inBufferSize, int inFlags) {
  if (const HRESULT hr = transformArgs(pSrcBuffer, pDstBuffer, inBufferSize); hr != S_OK) return hr;
  VEYRA_COM_TRY
  Guard lock(mutex_);
  lcms_.transform(inRenderingIntent, inInputFormat, pSrcBuffer, inOutputFormat, pDstBuffer, inBufferSize, inFlags);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CICC::ICMDoTransform(int inRenderingIntent, int inInputFormat, void* pSrcBuffer, int inOutputFormat,
                             void* pDstBuffer, int inBufferSize, int inFlags) {
  if (const HRESULT hr = transformArgs(pSrcBuffer, pDstBuffer, inBufferSize); hr != S_OK) return hr;
  VEYRA_COM_TRY
  Guard lock(mutex_);
  icm_.transform(inRenderingIntent, inInputFormat, pSrcBuffer, inOutputFormat, pDstBuffer, inBufferSize, inFlags);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Takes two intents, the rendering intent first and the proofing intent second. Both are plain
// ints, so swapping them would go unnoticed by the type check.
HRESULT CICC::LCMSDoProofingTransform(int inRenderingIntent, int inProofingRenderingIntent, int inInputFormat,
                                      void* pSrcBuffer, int inOutputFormat, void* pDstBuffer, int inBufferSize,
                                      int inFlags) {
  if (const HRESULT hr = transformArgs(pSrcBuffer, pDstBuffer, inBufferSize); hr != S_OK) return hr;
  VEYRA_COM_TRY
  Guard lock(mutex_);
  lcms_.proofingTransform(inRenderingIntent, inProofingRenderingIntent, inInputFormat, pSrcBuffer, inOutputFormat,
                          pDstBuffer, inBufferSize, inFlags);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Same argument order and checks as the LCMS variant, but it works on the profiles set through the
// ICM setters.
HRESULT CICC::ICMDoProofingTransform(int inRenderingIntent, int inProofingRenderingIntent, int inInputFormat,
                                     void* pSrcBuffer, int inOutputFormat, void* pDstBuffer, int inBufferSize,
                                     int inFlags) {
  if (const HRESULT hr = transformArgs(pSrcBuffer, pDstBuffer, inBufferSize); hr != S_OK) return hr;
  VEYRA_COM_TRY
  Guard lock(mutex_);
  icm_.proofingTransform(inRenderingIntent, inProofingRenderingIntent, inInputFormat, pSrcBuffer, inOutputFormat,
                         pDstBuffer, inBufferSize, inFlags);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// The unnamed parameters are the rendering intent and the flags. They keep the signature in line
// with the other families and have no effect here.
HRESULT CICC::TREVODoTransform(int, int inInputFormat, void* pSrcBuffer, int inOutputFormat, void* pDstBuffer,
                               int inBufferSize, int) {
  if (const HRESULT hr = transformArgs(pSrcBuffer, pDstBuffer, inBufferSize); hr != S_OK) return hr;
  VEYRA_COM_TRY
  Guard lock(mutex_);
  trevoTransform(inInputFormat, pSrcBuffer, inOutputFormat, pDstBuffer, inBufferSize);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CICC::TREVOFlushCache() {
  VEYRA_COM_TRY
  Guard lock(mutex_);
  // A failed flush is reported as ProfileNotWritable, with CacheWriteFailed as additional
  // information to tell it from other causes of that error.
  if (!cache_.flush())
    throw CVeyraException(err::ProfileNotWritable, "ICC", __LINE__).setAdditionalInfo(0, err::CacheWriteFailed);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Reads the description of the LCMS source profile. Without a profile the result is a null string;
// a profile without a description gives an empty string that is not null, so callers can tell the
// two apart.
HRESULT CICC::GetSrcProfileName(QString* u_bstrProfileName) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_bstrProfileName);
  Guard lock(mutex_);
  *u_bstrProfileName = QString();
  cmsHPROFILE src = lcms_.profile(Role::Src);
  // With a null buffer LCMS just returns the size needed, in bytes.
  const cmsUInt32Number n = src ? cmsGetProfileInfo(src, cmsInfoDescription, "en", "US", nullptr, 0) : 0;
  if (n > 0) {
    // The size is turned from bytes into characters. Where wchar_t has 4 bytes, 40 bytes give 10
    // characters and the vector gets 11. The extra zero lies beyond the n bytes offered to LCMS,
    // so the text is terminated in every case.
    std::vector<wchar_t> text(n / sizeof(wchar_t) + 1, 0);
    cmsGetProfileInfo(src, cmsInfoDescription, "en", "US", text.data(), n);
    *u_bstrProfileName = QString::fromWCharArray(text.data());
  } else if (src) {
    *u_bstrProfileName = QStringLiteral("");
  }
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Answers with the four-character ICC signature as an int. No source profile and a class outside
// the list both give 0.
HRESULT CICC::GetDeviceClass(int* u_pinDeviceClass) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pinDeviceClass);
  Guard lock(mutex_);
  cmsHPROFILE src = lcms_.profile(Role::Src);
  const cmsUInt32Number sig = src ? cmsGetDeviceClass(src) : 0;
  const bool known = listed(sig, {cmsSigAbstractClass, cmsSigLinkClass, cmsSigDisplayClass, cmsSigNamedColorClass,
                                  cmsSigOutputClass, cmsSigInputClass, cmsSigColorSpaceClass});
  *u_pinDeviceClass = known ? int(sig) : 0;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CICC::GetColorSpace(int* u_pinColorSpace) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pinColorSpace);
  Guard lock(mutex_);
  cmsHPROFILE src = lcms_.profile(Role::Src);
  const cmsUInt32Number sig = src ? cmsGetColorSpace(src) : 0;
  // The list ends at eight colours, so a profile with nine or more colour channels answers 0, as
  // does a missing source profile.
  const bool known = listed(
      sig, {cmsSigXYZData, cmsSigYCbCrData, cmsSigYxyData, cmsSigRgbData, cmsSigHlsData, cmsSigHsvData, cmsSigLabData,
            cmsSigLuvData, cmsSigGrayData, cmsSigCmyData, cmsSigCmykData, cmsSig2colorData, cmsSig3colorData,
            cmsSig4colorData, cmsSig5colorData, cmsSig6colorData, cmsSig7colorData, cmsSig8colorData});
  *u_pinColorSpace = known ? int(sig) : 0;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

}  // namespace veyra::icc
