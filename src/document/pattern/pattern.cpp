/*
 * Makes the design object, joins it to its parts and answers the calls that read or set its state.
 * Creation runs from the registered class through createPattern to init, which makes the parts and
 * then gives the raw data and the profile their way back to the design. State setters store first
 * and inform observers afterwards, so a sink that asks the design sees the new value. Destroy
 * takes the same object apart in a fixed order: files, observers, then parts. An observer failure
 * travels as an exception through inform and becomes a result code at the interface method.
 */
#include "pattern_p.h"

#include <QScopeGuard>

#include "document/pattern/error_numbers.h"
#include "document/pattern/pattern_parts_p.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "services/service_registry/process_values.h"
#include "tagfile/error_numbers.h"

namespace veyra::pattern {

namespace {

// A part that does not exist is handed out as null with S_OK, so callers must test the pointer as
// well as the result. Otherwise the caller owns one reference.
template <class I>
HRESULT handOut(const ComPtr<I>& p, I** out) {
  if (!out) return E_POINTER;
  *out = p.Get();
  if (*out) (*out)->AddRef();
  return S_OK;
}

// The caller gets an ordinary reference only; ending the part through its final-destroy sequence
// stays with the design's own pointer.
template <class I>
HRESULT handOut(const CFinalDestroyPtr<I>& p, I** out) {
  if (!out) return E_POINTER;
  *out = p.get();
  if (*out) (*out)->AddRef();
  return S_OK;
}

HRESULT createPattern(const CLSID& rawDataClass, REFIID riid, void** ppv) {
  return createComObjectWith(ppv, [&] {
    ComPtr<CPattern> obj = makeComObject<CPattern>(rawDataClass);
    // A design that is not handed out ends its parts, whatever failed.
    bool handedOut = false;
    // Declared after obj, so it runs before obj gives up its reference and Destroy still has a
    // live design. It covers both an exception from init and an interface the design does not
    // have.
    const auto endUnlessHandedOut = qScopeGuard([&] {
      if (!handedOut) obj->Destroy();
    });
    obj->init();
    const HRESULT hr = obj->QueryInterface(riid, ppv);
    handedOut = SUCCEEDED(hr);
    return hr;
  });
}

// Each class makes its raw data with its own partner class.
HRESULT createPatternInApartment(REFIID riid, void** ppv) { return createPattern(CLSID_RawData, riid, ppv); }
HRESULT createPatternInAnySTA(REFIID riid, void** ppv) { return createPattern(CLSID_RawDataInAnySTA, riid, ppv); }

// Initialising these two constants is what registers the classes, so no start-up call is needed.
// It happens during static initialisation, when other files' static objects may not exist yet.
const bool registeredPattern = RegisterServerClass<&createPatternInApartment, ClassObjectKind::Apartment>(
    CLSID_Pattern, "Quorvane.Patter.1", "Quorvane.Patter");
const bool registeredPatternInAnySTA = RegisterServerClass<&createPatternInAnySTA, ClassObjectKind::Standard>(
    CLSID_PatternInAnySTA, "Quorvane.PatternInAnySTA.1", "Quorvane.PatternInAnySTA");

}  // namespace

// The lock is taken before the dispatch is counted. On the way out the destructor body lowers the
// count first, and only then is the lock member released.
CPattern::Call::Call(CPattern& p) : lock_(p.callLock_) { IncrementPatternSTAInsideDispatch(); }
CPattern::Call::~Call() { DecrementPatternSTAInsideDispatch(); }

CPattern::CPattern(const CLSID& rawDataClass) : ComObject(true), rawDataClass_(rawDataClass) {}

// The owner ends the parts with Destroy; what is still open is closed here.
CPattern::~CPattern() {
  if (main_.IsOpen() || tmp_.IsOpen() || tag_.IsOpen()) closeArchivers();
}

// Kept apart from the constructor because the parts receive a pointer to the design, which by now
// is held by createPattern's reference. The back pointers are set last, when the fixed parts and
// lists exist.
void CPattern::init() {
  Call call(*this);
  raw_ = CFinalDestroyPtr<IRawData>(create<IRawData>(rawDataClass_));
  createFixedParts();
  createLists();
  VEYRA_CHECK(raw_->SetPattern(this), raw_.get());
  VEYRA_CHECK(profile_->SetPattern(this), profile_.get());
}

HRESULT CPattern::Destroy() {
  HRESULT announced = S_OK;
  VEYRA_COM_TRY
  Call call(*this);
  // Comes first, while the parts that closing may need are still there. Its result is not looked
  // at, so a failed close does not stop the rest of the teardown.
  CloseFile(0);
  // Whoever holds the design (its repeater among them) lets go of it here.
  announced = InformObservers(ObserverEvent_Destroy, nullptr, 0);
  // Reached even when an observer reported a failure: that result is only remembered in announced
  // and returned at the end.
  renderingObjs_.clear();
  endOwned();
  repeater_.Reset();
  OverlayDestroy();
  overlayLayers_ = OverlayLayers{};
  VEYRA_COM_CATCH(*this)
  return announced;
}

// The five references are taken when the part is first handed out, not at construction: a
// holder that ends the design with Destroy and its last Release (the document, the caller
// of a preview) still frees it, and one that runs the final-destroy sequence frees it too.
HRESULT CPattern::GetFinalDestroy(IFinalDestroy** out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  // The exchange lets only one caller take the self references, also when two threads ask at once.
  // The first call thus adds 5 + 1 = 6 references, each later one only the 1 that belongs to the
  // returned pointer.
  if (!holdsSelf_.exchange(true))
    for (int i = 0; i < kSelfReferences; ++i) AddRef();
  AddRef();
  *out = this;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Gives back exactly the five references; the last one may free the design, so nothing of
// it is touched afterwards. A second call, or one on a part taken by QueryInterface before
// GetFinalDestroy, has nothing to give back.
HRESULT CPattern::FinalDestroy() {
  // The flag is cleared before the first Release, so a call that arrives during the loop finds
  // nothing left to give back.
  if (!holdsSelf_.exchange(false)) return S_OK;
  for (int i = 0; i < kSelfReferences; ++i) Release();
  return S_OK;
}

// The archiver is a member of the design, so the caller gets a plain pointer without ownership. It
// must not be deleted or used after the design is gone. The same holds for the temporary and the
// tag archiver.
HRESULT CPattern::GetArchiver(CBinFileArchiver** out) {
  VEYRA_REQUIRE_OUT(out);
  *out = &main_;
  return S_OK;
}

HRESULT CPattern::GetTmpArchiver(CBinFileArchiver** out) {
  VEYRA_REQUIRE_OUT(out);
  *out = &tmp_;
  return S_OK;
}

HRESULT CPattern::GetTagArchiver(CBinFileArchiver** out) {
  VEYRA_REQUIRE_OUT(out);
  *out = &tag_;
  return S_OK;
}

HRESULT CPattern::GetRawData(IRawData** out) { return handOut(raw_, out); }
HRESULT CPattern::GetImageModelContainerHeader(IImageModelContainerHeader** out) { return handOut(header_, out); }

HRESULT CPattern::GetImageModelContainer(unsigned short package, IImageModelContainer** out) {
  VEYRA_COM_TRY
  if (!header_) VEYRA_THROW(CVeyraException::Unexpected);
  // Holds the container until handOut has added the caller's reference; if the header fails, out
  // is left untouched.
  ComPtr<IImageModelContainer> c;
  VEYRA_CHECK(header_->GetImageModelContainer(package, c.ReleaseAndGetAddressOf()), header_.get());
  return handOut(c, out);
  VEYRA_COM_CATCH(*this)
}

HRESULT CPattern::GetNrOfPackages(unsigned short* out) {
  VEYRA_REQUIRE_OUT(out);
  *out = packages_;
  return S_OK;
}

// Changes the number alone: no container is made or dropped and no observer hears of it.
// GetFileLength uses this number as the limit of its loop over the packages.
HRESULT CPattern::SetNrOfPackages(unsigned short n) {
  packages_ = n;
  return S_OK;
}

HRESULT CPattern::GetCurrentPackage(unsigned short* out) {
  VEYRA_REQUIRE_OUT(out);
  *out = currentPackage_;
  return S_OK;
}

HRESULT CPattern::SetCurrentPackage(unsigned short package, char sendEvent) {
  // The new package is stored in every case; only the event depends on the test. With package 2
  // current, setting 2 again is silent, setting 3 with sendEvent 0 stores 3 silently, and setting
  // 3 with sendEvent 1 stores it and informs.
  if (currentPackage_.exchange(package) == package || !sendEvent) return S_OK;
  VEYRA_COM_TRY
  inform(ObserverEvent_CurrentPackageChanged, &package, sizeof package);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::SetModifiedFlag(char flag) {
  VEYRA_COM_TRY
  setModified(flag);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::GetModifiedFlag(char* out) {
  VEYRA_REQUIRE_OUT(out);
  *out = modified_;
  return S_OK;
}

// Only the address is kept, so the caller's flag must outlive every use made of it through
// GetPointerOfBitmapFlag.
HRESULT CPattern::SetPointerOfBitmapFlag(long* flag) {
  bitmapFlag_ = flag;
  return S_OK;
}

HRESULT CPattern::GetPointerOfBitmapFlag(long** out) {
  VEYRA_REQUIRE_OUT(out);
  *out = bitmapFlag_;
  return S_OK;
}

HRESULT CPattern::SetFullModelInMemory(char full) {
  VEYRA_COM_TRY
  if (fullModelInMemory_ == full) return S_OK;
  fullModelInMemory_ = full;
  inform(ObserverEvent_EntireModel, &full, 1);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::IsModelFullInMemory(char* out) {
  VEYRA_REQUIRE_OUT(out);
  *out = fullModelInMemory_;
  return S_OK;
}

// The overlay structures are not kept yet; nothing depends on them while saving.

HRESULT CPattern::IsValid(char* out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  *out = 0;
  // A design neither created nor opened is an ordinary "not valid": the answer is 0 with S_OK. A
  // failed raw data check also leaves 0, but there the call itself fails.
  if (creation_ == CreationMode_None) return S_OK;
  VEYRA_CHECK(raw_->Check(static_cast<_EPatternAccess>(access_.load())), raw_.get());
  *out = 1;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::CreateObjInPatternSTA(const CLSID& clsid, IUnknown** out) {
  VEYRA_REQUIRE_OUT(out);
  return createInstance<IUnknown>(clsid, out);
}

HRESULT CPattern::GetVectorObjList(IVectorObjList** out) { return handOut(vectors_, out); }
HRESULT CPattern::GetAnnotationObjList(IVectorObjList** out) { return handOut(annotations_, out); }

HRESULT CPattern::GetCreationMode(_ECreationMode* out) {
  VEYRA_REQUIRE_OUT(out);
  *out = static_cast<_ECreationMode>(creation_.load());
  return S_OK;
}

HRESULT CPattern::GetPatternAccess(_EPatternAccess* out) {
  VEYRA_REQUIRE_OUT(out);
  *out = static_cast<_EPatternAccess>(access_.load());
  return S_OK;
}

HRESULT CPattern::SetPatternAccess(_EPatternAccess access) {
  access_ = access;
  return S_OK;
}

HRESULT CPattern::SetValidImported() {
  // Observers are told on each call, even if the mode was already import.
  VEYRA_COM_TRY
  creation_ = CreationMode_Import;
  informValidity();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::SetReopenFileMode(_EReopenFileMode mode) {
  reopen_ = mode;
  return S_OK;
}

HRESULT CPattern::GetReopenFileMode(_EReopenFileMode* out) {
  VEYRA_REQUIRE_OUT(out);
  *out = static_cast<_EReopenFileMode>(reopen_.load());
  return S_OK;
}

HRESULT CPattern::SetOverwriteFlag(char flag, const QString& name) {
  // Flag and name belong together; the lock keeps GetOverwriteFlag from reading a new flag with an
  // old name.
  std::lock_guard g(namesLock_);
  overwrite_ = flag;
  tmpDestName_ = name;
  return S_OK;
}

HRESULT CPattern::GetOverwriteFlag(char* flag, QString* name) {
  VEYRA_REQUIRE_OUT(flag);
  VEYRA_REQUIRE_OUT(name);
  std::lock_guard g(namesLock_);
  *flag = overwrite_;
  *name = tmpDestName_;
  return S_OK;
}

HRESULT CPattern::SetShapeFlag(char flag) {
  shape_ = flag;
  return S_OK;
}

HRESULT CPattern::SetPrintTiffFlag(char flag) {
  printTiff_ = flag;
  return S_OK;
}

HRESULT CPattern::SetWriteDirectlyIntoFile(char flag) {
  writeDirectly_ = flag;
  return S_OK;
}

HRESULT CPattern::ForceDefaultProjectID(char flag) {
  forceDefaultProject_ = flag;
  return S_OK;
}

HRESULT CPattern::IsErrStringConversion(char* out) {
  VEYRA_REQUIRE_OUT(out);
  *out = stringConversionError_;
  return S_OK;
}

// Answers for the temporary archiver alone; the main and tag archivers do not count here.
HRESULT CPattern::IsArchiverOpen(char* out) {
  VEYRA_REQUIRE_OUT(out);
  *out = tmp_.IsOpen() ? 1 : 0;
  return S_OK;
}

HRESULT CPattern::GetFileLength(std::uint64_t* out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  Call call(*this);
  if (main_.IsOpen()) {
    *out = main_.GetLength();
    return S_OK;
  }
  // Without a design file the models' sizes are the best estimate the caller gets.
  *out = 0;
  for (unsigned short p = 0; header_ && p < packages_; ++p) {
    ComPtr<IImageModelContainer> c;
    // A package that cannot be read is left out of the sum instead of ending it.
    if (FAILED(header_->GetImageModelContainer(p, c.ReleaseAndGetAddressOf())) || !c) continue;
    unsigned short n = 0;
    _ModelProperties* props = nullptr;
    if (FAILED(c->GetModelsProperties(&n, &props))) continue;
    // The property array is the caller's to free; this owner releases it at the end of each round.
    const std::unique_ptr<_ModelProperties, decltype(&CoTaskMemFree)> owned(props, &CoTaskMemFree);
    for (unsigned short i = 0; i < n; ++i) *out += props[i].ui64ModelSize;
  }
  // The sum stays in *out although the call fails. Packages with models of 100 and 25 bytes and
  // one of 50 give 175 together with NoDesignFile.
  VEYRA_THROW(err::NoDesignFile);
  VEYRA_COM_CATCH(*this)
}

// Unlike GetFileLength, a closed archiver is no error here: the length is 0 with S_OK.
HRESULT CPattern::GetTmpArchiverLength(std::uint64_t* out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  Call call(*this);
  *out = tmp_.IsOpen() ? tmp_.GetLength() : 0;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::GetTagArchiverLength(std::uint64_t* out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  Call call(*this);
  *out = tag_.IsOpen() ? tag_.GetLength() : 0;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Turns a failed notification into an exception, so callers need a surrounding catch. The data is
// often a caller's local variable and is valid only during the call.
void CPattern::inform(_EObserverEvent e, const void* data, int size) {
  VEYRA_CHECK(InformObservers(e, static_cast<unsigned char*>(const_cast<void*>(data)), size),
              static_cast<IPattern*>(this));
}

void CPattern::informValidity() {
  const char valid = creation_ != CreationMode_None ? 1 : 0;
  inform(ObserverEvent_PatternValidityChanged, &valid, 1);
}

void CPattern::setModified(char flag) {
  // Compares the raw char, so going from 1 to 2 also counts as a change and is announced.
  if (modified_.exchange(flag) == flag) return;
  inform(ObserverEvent_PatternChanged, &flag, 1);
}

void CPattern::closeArchivers() {
  tagEmptyOnDisk_ = false;
  directFresh_ = false;
  for (CFileArchiver* a :
       {static_cast<CFileArchiver*>(&main_), static_cast<CFileArchiver*>(&tmp_), static_cast<CFileArchiver*>(&tag_)}) {
    try {
      if (a->IsOpen()) a->Close();
    } catch (const CVeyraException& e) {
      // A close that fails leaves nothing to undo; the others are still closed.
      AddErrorFromException(e);
    }
  }
}

}  // namespace veyra::pattern
