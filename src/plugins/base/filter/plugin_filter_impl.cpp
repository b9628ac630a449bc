// The filter base's interfaces: what the sub-threads call, the source geometry and what a
// run holds between its calls.
#include "plugin_filter_impl.h"

#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/veyra_view.h"
#include "framework/out_param.h"
#include "platform/memory.h"
#include "plugins/base/plugin_services.h"
#include "services/service_registry/settings_store.h"

namespace veyra {

CPlugInFilterImpl::CPlugInFilterImpl(ModuleDescRecord desc) : CPlugInImpl(desc) {
  // Without a settings store the command runs on one thread.
  int threads = 1;
  // The value is taken over only if the call succeeds and gives a positive number; otherwise
  // threads_ keeps its initial value.
  if (const ComPtr<IGeneralSettings> settings = settingsStoreOrNone(true);
      settings && SUCCEEDED(settings->GetNrOfThreads(&threads)) && threads > 0)
    threads_ = threads;
}

CPlugInFilterImpl::~CPlugInFilterImpl() = default;

// Each cast yields the base subobject that belongs to the requested interface, so the casts must
// not be merged into one. For any other id the method returns false and leaves *ppv untouched.
bool CPlugInFilterImpl::QueryCommandInterface(REFIID riid, void** ppv) {
  if (riid == iid_of<IPlugInFilter>())
    *ppv = static_cast<IPlugInFilter*>(this);
  else if (riid == iid_of<IFilterLinesNoOverlap>())
    *ppv = static_cast<IFilterLinesNoOverlap*>(this);
  else if (riid == iid_of<IFilterVectorObjects>())
    *ppv = static_cast<IFilterVectorObjects*>(this);
  else
    return false;
  return true;
}

HRESULT CPlugInFilterImpl::InitCommand(_CmdHandle* u_pCmdHandle, _EJobKind u_eJobKind) {
  bool first = false;
  {
    std::lock_guard g(objectLock());
    // Remembered before the base call, so the geometry is read only in the first initialisation
    // that succeeds. If the base call fails, the flag is still unset and a later call gets another
    // chance.
    first = !geometryCached_;
  }
  const HRESULT hr = CPlugInImpl::InitCommand(u_pCmdHandle, u_eJobKind);
  if (FAILED(hr) || !first) return hr;
  VEYRA_COM_TRY
  cacheGeometry();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The design is read without the object lock: its events reach this object under the
// design's call lock and take the object lock (see the lock table).
void CPlugInFilterImpl::cacheGeometry() {
  {
    std::lock_guard g(objectLock());
    geometryCached_ = true;
  }
  const ComPtr<IPattern> source = sourceDesign();
  if (!source) return;
  ComPtr<IRawData> raw;
  VEYRA_CHECK(source->GetRawData(raw.ReleaseAndGetAddressOf()), source.Get());
  VEYRA_REQUIRE_IN(raw.Get());
  // The values are collected in locals and published together under the lock at the end. A failing
  // read therefore changes none of the members, and a reader holding the lock sees no mix of old
  // and new sizes.
  unsigned int width = 0, height = 0;
  double drop = 0.0;
  _EDropKind kind = DropKind_Side;
  int dropPixel = 0;
  VEYRA_CHECK(raw->GetWidthPixel(&width), raw.Get());
  VEYRA_CHECK(raw->GetHeightPixel(&height), raw.Get());
  VEYRA_CHECK(raw->GetDropmm(&drop), raw.Get());
  VEYRA_CHECK(raw->GetDropKind(&kind), raw.Get());
  VEYRA_CHECK(raw->GetDropPixel(1, &dropPixel), raw.Get());
  std::lock_guard g(objectLock());
  srcWidth_ = width;
  srcHeight_ = height;
  drop_ = drop;
  dropKind_ = kind;
  dropPixel_ = dropPixel;
  srcRaw_ = raw;
}

// The answer commits derived filters to a FilterLine that can run on several sub-threads at once.
HRESULT CPlugInFilterImpl::IsThreadsafe(char* u_pboThreadsafe) { return putOrPointer(u_pboThreadsafe, 1); }

HRESULT CPlugInFilterImpl::GetPattern(short u_shPatternNr, IPattern** u_ppPattern) {
  VEYRA_COM_TRY
  std::lock_guard g(objectLock());
  // Number -1 means the destination and 0 the source. If that design is not held, or for any other
  // number, the request goes out through Fire_GetPattern. Detach passes the reference on to the
  // caller, who has to release it.
  ComPtr<IPattern> held;
  if (u_shPatternNr == -1) held = dst_;
  if (u_shPatternNr == 0) held = sourceDesign();
  if (held) {
    if (!u_ppPattern) return E_POINTER;
    *u_ppPattern = held.Detach();
    return S_OK;
  }
  VEYRA_REQUIRE_OUT(u_ppPattern);
  *u_ppPattern = Fire_GetPattern(handleFor(u_shPatternNr)).Detach();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPlugInFilterImpl::PreModifyPattern() {
  VEYRA_COM_TRY
  std::lock_guard g(objectLock());
  // The header's end of direct writing goes back to where its start wrote the header.
  if (const ComPtr<IImageModelContainerHeader> header = directHeader())
    VEYRA_CHECK(header->StartProcessingAllPackages(), header.Get());
  // The hook runs after the header has started, so a derived filter finds direct writing already
  // opened.
  OnPreModifyPattern();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPlugInFilterImpl::PreModifyPackage(unsigned short u_usPackage, IImageModelContainer* u_pContainer) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pContainer);
  std::lock_guard g(objectLock());
  // Kept until PostModifyPackage, which needs the container to end direct writing.
  container_ = u_pContainer;
  currentPackage_ = static_cast<short>(u_usPackage);
  if (IsResultingInNewDesign() && dst_) {
    ComPtr<IImageModelContainerHeader> dstHeader, srcHeader;
    VEYRA_CHECK(dst_->GetImageModelContainerHeader(dstHeader.ReleaseAndGetAddressOf()), dst_.Get());
    short bkg = -1;
    // If this is the new design's background package, its models get the properties of the
    // source's background package. That has to come before StartProcessingPackage, so that the
    // container is laid out before direct writing begins.
    if (dstHeader && SUCCEEDED(dstHeader->GetPackageNrForBkgStructure(&bkg)) && bkg >= 0 && bkg == short(u_usPackage)) {
      const ComPtr<IPattern> source = sourceDesign();
      VEYRA_REQUIRE_IN(source.Get());
      VEYRA_CHECK(source->GetImageModelContainerHeader(srcHeader.ReleaseAndGetAddressOf()), source.Get());
      short srcBkg = -1;
      VEYRA_CHECK(srcHeader->GetPackageNrForBkgStructure(&srcBkg), srcHeader.Get());
      ComPtr<IImageModelContainer> from;
      VEYRA_CHECK(source->GetImageModelContainer(static_cast<unsigned short>(srcBkg), from.ReleaseAndGetAddressOf()),
                  source.Get());
      unsigned short count = 0;
      _ModelProperties* properties = nullptr;
      VEYRA_CHECK(from->GetModelsProperties(&count, &properties), from.Get());
      // The callee allocated the array with the COM task allocator; the owner frees it even if
      // SetModelsProperties fails.
      const std::unique_ptr<_ModelProperties, decltype(&CoTaskMemFree)> owned(properties, &CoTaskMemFree);
      VEYRA_CHECK(u_pContainer->SetModelsProperties(count, properties), u_pContainer);
    }
  }
  if (writesDirectly()) VEYRA_CHECK(u_pContainer->StartProcessingPackage(), u_pContainer);
  OnPreModifyPackage(u_usPackage);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPlugInFilterImpl::PreModifyModel(unsigned short u_usPackage, unsigned short u_usModel, IImageModel* u_pModel,
                                          unsigned int, unsigned int u_uiTurn) {
  VEYRA_COM_TRY
  std::lock_guard g(objectLock());
  // The worker passes the permanent model, so CurrentModel returns that one even while the lines
  // go into a temporary copy.
  model_ = u_pModel;
  currentModel_ = static_cast<short>(u_usModel);
  OnPreModifyModel(u_usPackage, u_usModel, u_uiTurn);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPlugInFilterImpl::PostModifyModel(unsigned short u_usPackage, unsigned short u_usModel, unsigned int,
                                           unsigned int u_uiTurn) {
  VEYRA_COM_TRY
  std::lock_guard g(objectLock());
  // The hook comes before model_ is cleared, so CurrentModel still works inside it.
  OnPostModifyModel(u_usPackage, u_usModel, u_uiTurn);
  model_ = nullptr;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPlugInFilterImpl::PostModifyPackage(unsigned short u_usPackage) {
  VEYRA_COM_TRY
  std::lock_guard g(objectLock());
  // Ends what PreModifyPackage started, so writesDirectly has to give the same answer in both
  // calls. The package is closed before the hook runs, and the container is let go last.
  if (writesDirectly() && container_) VEYRA_CHECK(container_->EndProcessingPackage(), container_.Get());
  OnPostModifyPackage(u_usPackage);
  container_ = nullptr;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPlugInFilterImpl::IsModelSelectedForModification(unsigned short u_usPackage, unsigned short u_usModel,
                                                          char* u_pboSelected) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pboSelected);
  // Every worker asks this for each model while building its own table, so IsModelSelected should
  // give the same answer each time; differing tables would send the workers to different barriers.
  std::lock_guard g(objectLock());
  *u_pboSelected = IsModelSelected(u_usPackage, u_usModel) ? 1 : 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPlugInFilterImpl::GetView(IVeyraView** u_ppView) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppView);
  std::lock_guard g(objectLock());
  *u_ppView = Fire_GetView(ownHandle()).Detach();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPlugInFilterImpl::PostModifyPattern() {
  VEYRA_COM_TRY
  std::lock_guard g(objectLock());
  // Ends the processing that PreModifyPattern started. Both calls find the header through
  // directHeader, so the destination design must not be exchanged between them.
  if (const ComPtr<IImageModelContainerHeader> header = directHeader())
    VEYRA_CHECK(header->EndProcessingAllPackages(), header.Get());
  OnPostModifyPattern();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPlugInFilterImpl::GetReorgMemory(unsigned short u_usModel, char* u_pboReorganise,
                                          unsigned int* u_puiTileSize) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pboReorganise);
  VEYRA_REQUIRE_OUT(u_puiTileSize);
  // The size is zeroed first, so a filter that does not set it reports 0.
  std::lock_guard g(objectLock());
  *u_puiTileSize = 0;
  *u_pboReorganise = ReorganisesMemory(u_usModel, u_puiTileSize) ? 1 : 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPlugInFilterImpl::DoVectorObject(IVectorObj* u_pObject, _EModelsSelected u_eSelected, unsigned int u_uiIndex,
                                          unsigned int, unsigned int, unsigned int, unsigned int u_uiSubThread) {
  // The object lock is held for the whole call, so vector objects are handled one at a time even
  // when several sub-threads deliver them. The counts passed along without a name are not used.
  VEYRA_COM_TRY
  std::lock_guard g(objectLock());
  OnVectorObject(u_pObject, u_eSelected, u_uiIndex, u_uiSubThread);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPlugInFilterImpl::GetStartLine(int* u_pinLine) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pinLine);
  std::lock_guard g(objectLock());
  *u_pinLine = StartLine();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPlugInFilterImpl::GetNrOfLines(int* u_pinCount) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pinCount);
  std::lock_guard g(objectLock());
  *u_pinCount = NrOfLines();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// GetNrOfLines already holds the object lock when it calls this, so the lock must allow the same
// thread to enter again.
int CPlugInFilterImpl::NrOfLines() {
  std::lock_guard g(objectLock());
  // There is one line for each pixel of width. A filter that makes a new design works through the
  // destination's width, so that size must be set before the worker asks.
  return static_cast<int>(IsResultingInNewDesign() ? dstWidth_ : srcWidth_);
}

// Without the object lock: every sub-thread changes its lines at once.
HRESULT CPlugInFilterImpl::ModifyLine(int u_inLine, ILineData* u_pLine, unsigned int u_uiSubThread,
                                      unsigned int u_uiTurn) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pLine);
  // A derived filter must guard whatever its FilterLine shares between sub-threads; the sub-thread
  // number lets it keep separate data for each.
  FilterLine(u_inLine, u_pLine, u_uiSubThread, u_uiTurn);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPlugInFilterImpl::GetProcessingModeForSecondaryPkg(char* u_pboSecondary) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pboSecondary);
  // The worker reads this once, after PreModifyPattern, so a later change does not affect a run
  // that is under way.
  std::lock_guard g(objectLock());
  *u_pboSecondary = ProcessesSecondaryPackages() ? 1 : 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPlugInFilterImpl::GetUpdateProgressMode(_EUpdateProgressMode* u_peMode) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_peMode);
  // The worker asks for this before PreModifyPattern, so the mode cannot depend on anything that
  // hook prepares.
  std::lock_guard g(objectLock());
  *u_peMode = UpdateProgressMode();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Copies the cached source size, so it is useful only after cacheGeometry has filled it.
void CPlugInFilterImpl::AdaptDstSize() {
  std::lock_guard g(objectLock());
  dstWidth_ = srcWidth_;
  dstHeight_ = srcHeight_;
}

void CPlugInFilterImpl::SetDstSize(unsigned int width, unsigned int height) {
  std::lock_guard g(objectLock());
  dstWidth_ = width;
  dstHeight_ = height;
}

// Returns null if the filter does not write directly or there is no design. It reads dst_ without
// taking the lock, so callers must hold it, as both pattern calls do. A destination design goes
// before the source.
ComPtr<IImageModelContainerHeader> CPlugInFilterImpl::directHeader() {
  ComPtr<IImageModelContainerHeader> header;
  if (!writesDirectly()) return header;
  const ComPtr<IPattern> design = dst_ ? dst_ : sourceDesign();
  if (design) VEYRA_CHECK(design->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), design.Get());
  return header;
}

// A preview does not write into the file, whatever the derived filter answers.
bool CPlugInFilterImpl::writesDirectly() { return jobKind() != JobKind_Preview && WritesDirectlyIntoFile(); }

// The returned pointer holds its own reference, so the model stays alive after the lock is gone
// even if PostModifyModel clears the member. The result is null between models.
ComPtr<IImageModel> CPlugInFilterImpl::CurrentModel() {
  std::lock_guard g(objectLock());
  return model_;
}

ComPtr<IPattern> CPlugInFilterImpl::DstDesign() {
  std::lock_guard g(objectLock());
  return dst_;
}

ComPtr<IRawData> CPlugInFilterImpl::SrcRawData() {
  std::lock_guard g(objectLock());
  return srcRaw_;
}

ComPtr<IRawData> CPlugInFilterImpl::DstRawData() {
  std::lock_guard g(objectLock());
  return dstRaw_;
}

// Drops the references under the lock but calls the base after leaving it, so the base's own
// release does not run inside this block. The cached sizes stay as they are.
void CPlugInFilterImpl::ReleasePattern() {
  {
    std::lock_guard g(objectLock());
    srcRaw_ = nullptr;
    dst_ = nullptr;
    dstRaw_ = nullptr;
    model_ = nullptr;
    container_ = nullptr;
  }
  CPlugInImpl::ReleasePattern();
}

}  // namespace veyra
