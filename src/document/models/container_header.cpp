// The container header's life (construction, creation, tear-down) and its plain table access.
#include <atomic>
#include <cstring>

#include "container_header_p.h"
#include "design_share.h"
#include "error_numbers.h"
#include "framework/out_param.h"
#include "model_container_p.h"
#include "peer_query_p.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "services/service_registry/service_registry.h"
#include "settings/display_info.h"

namespace veyra::models {

namespace {
unsigned int minLinesOfScreen() {
  const int w = veyra::settings::probeDisplay().screenWidthPixels;
  return w > 0 ? static_cast<unsigned int>(w) / 32 : 0;
}
}  // namespace

CImageModelContainerHeader::CImageModelContainerHeader()
    : ComObject(kHeaderMainID, 0, kHeaderVersion),
      share_(std::make_shared<DesignShare>()),
      budget_(readBudgetSettings().baseMegabytes, minLinesOfScreen()) {
  budget_.onLowPhysicalMemory = [this] { informDesign(ObserverEvent_LowPhysicalMemory); };
  holdSelf();
}

CImageModelContainerHeader::~CImageModelContainerHeader() = default;

void CImageModelContainerHeader::requirePackage(unsigned int p) const {
  if (p >= count()) VEYRA_THROW(err::PackageOutOfRange);
}

IImageModelContainer* CImageModelContainerHeader::container(unsigned int p) const {
  if (p >= containers_.size() || !containers_[p]) VEYRA_THROW(err::PackageOutOfRange);
  return containers_[p].get();
}

void CImageModelContainerHeader::informDesign(_EObserverEvent e, const void* data, int size) {
  if (!pattern_) return;
  const ComPtr<IObserving> observing = queryPeer<IObserving>(pattern_.Get());
  if (!observing) return;
  VEYRA_CHECK(observing->InformObservers(e, static_cast<unsigned char*>(const_cast<void*>(data)), size),
              observing.Get());
}

void CImageModelContainerHeader::setModified() {
  if (pattern_) VEYRA_CHECK(pattern_->SetModifiedFlag(1), pattern_.Get());
}

ModelContainerCreateInfo CImageModelContainerHeader::createRecord(unsigned short p, unsigned int lines,
                                                                  _ELoadModelMode mode) const {
  ModelContainerCreateInfo ci;
  ci.uiLinesToCache = lines;
  const PackageEntry& e = table_.entries[p];
  ci.uiOffsetX = e.x;
  ci.uiOffsetY = e.y;
  ci.uiWidth = e.width;
  ci.uiHeight = e.height;
  ci.eCreationMode = mode;
  ci.pPattern = pattern_.Get();
  ci.pHeader = const_cast<CImageModelContainerHeader*>(this);
  ci.pShare = share_.get();
  ci.usPackage = p;
  ci.boWriteDirectly = writeDirectly_ ? 1 : 0;
  return ci;
}

CFinalDestroyPtr<IImageModelContainer> CImageModelContainerHeader::makeContainer(const ModelContainerCreateInfo& ci) {
  ComPtr<IVeyraCreate> create;
  VEYRA_CHECK(createInstance<IVeyraCreate>(CLSID_ImageModelContainer, create.ReleaseAndGetAddressOf()), nullptr);
  ComPtr<IImageModelContainer> c;
  VEYRA_CHECK(
      create->QueryInterface(iid_of<IImageModelContainer>(), reinterpret_cast<void**>(c.ReleaseAndGetAddressOf())),
      create.Get());
  CFinalDestroyPtr<IImageModelContainer> owned(c);
  ModelContainerCreateInfo record = ci;
  VEYRA_CHECK(create->Create(reinterpret_cast<unsigned char*>(&record), sizeof record), create.Get());
  return owned;
}

void CImageModelContainerHeader::renumberContainers() {
  for (std::size_t i = 0; i < containers_.size(); ++i)
    if (containers_[i]) VEYRA_CHECK(containers_[i]->SetPackageNr(static_cast<unsigned short>(i)), containers_[i].get());
}

void CImageModelContainerHeader::destroyAllContainers() {
  for (auto& c : containers_) c.reset();
}

void CImageModelContainerHeader::dropBkgRaw() {
  if (!bkgRaw_) return;
  ComPtr<IRawData> raw = std::move(bkgRaw_);
  if (const ComPtr<IFinalDestroy> fd = queryPeer<IFinalDestroy>(raw.Get())) {
    raw = nullptr;
    fd->FinalDestroy();
  }
}

HRESULT CImageModelContainerHeader::Create(unsigned char* info, unsigned int bytes) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(info);
  if (bytes < sizeof(HeaderCreateInfo)) VEYRA_THROW(CVeyraException::NullPointer);
  HeaderCreateInfo ci;
  std::memcpy(&ci, info, sizeof ci);
  VEYRA_REQUIRE_IN(ci.pPattern);
  loadModelMode_ = ci.eLoadModelMode;
  minFileLines_ = loadModelMode_ == LoadModelMode_Min ? 1 : ci.inMinFileLines;
  writeDirectly_ = ci.boWriteDirectly != 0;
  pattern_ = ci.pPattern;
  if (const ComPtr<IObserving> observing = queryPeer<IObserving>(pattern_.Get()))
    VEYRA_CHECK(observing->AddObserver(this), observing.Get());
  VEYRA_CHECK(pattern_->SetPointerOfBitmapFlag(&saveBitmap_), pattern_.Get());
  ComPtr<IRawData> raw;
  VEYRA_CHECK(pattern_->GetRawData(raw.ReleaseAndGetAddressOf()), pattern_.Get());
  if (!raw) VEYRA_THROW(CVeyraException::NullPointer);
  VEYRA_CHECK(raw->GetWidthPixel(&designWidth_), raw.Get());
  VEYRA_CHECK(raw->GetHeightPixel(&designHeight_), raw.Get());
  table_ = PackageTable();
  budget_.memCacheSize = designWidth_;
  share_->freeList.reset();
  if (loadModelMode_ == LoadModelMode_MatchToMemory)
    registerWithMemMgr();
  else if (loadModelMode_ == LoadModelMode_Min)
    budget_.memCacheSize = 1;
  containers_.clear();
  containers_.resize(count());
  for (unsigned short i = 0; i < count(); ++i) {
    PackageEntry& e = table_.entries[i];
    e.x = e.y = 0;
    e.width = designWidth_;
    e.height = designHeight_;
    containers_[i] = makeContainer(createRecord(i, budget_.memCacheSize, LoadModelMode_Full));
  }
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainerHeader::InformedAction(unsigned long source, _EObserverEvent e, unsigned char*, int) {
  if (e != ObserverEvent_Destroy || !pattern_) return S_OK;
  VEYRA_COM_TRY
  const ComPtr<IObserverSink> designSink = queryPeer<IObserverSink>(pattern_.Get());
  if (!designSink) return S_OK;
  unsigned long designId = 0;
  VEYRA_CHECK(designSink->GetObserverID(&designId), designSink.Get());
  if (designId != source) return S_OK;
  if (const ComPtr<IObserving> observing = queryPeer<IObserving>(pattern_.Get())) observing->TryRemoveObserver(this);
  pattern_ = nullptr;
  VEYRA_CHECK(InformObservers(ObserverEvent_Destroy, nullptr, 0), static_cast<IObserving*>(this));
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainerHeader::Destroy() {
  VEYRA_COM_TRY
  unregisterFromMemMgr();
  VEYRA_CHECK(InformObservers(ObserverEvent_Destroy, nullptr, 0), static_cast<IObserving*>(this));
  if (const ComPtr<IObserving> observing = queryPeer<IObserving>(pattern_.Get())) observing->TryRemoveObserver(this);
  if (count() != containers_.size()) VEYRA_LOG(veyra::LogLevel::Warning, QStringLiteral(" Wrong file structure! "));
  destroyAllContainers();
  containers_.clear();
  dropBkgRaw();
  pattern_ = nullptr;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// GetFinalDestroy always answers, so its unmarshalled fallback has nothing to give.
HRESULT CImageModelContainerHeader::GetFinalDestroyUnMshld(int*) { return E_NOTIMPL; }

HRESULT CImageModelContainerHeader::GetFinalDestroy(IFinalDestroy** out) {
  if (!out) return E_POINTER;
  *out = this;
  AddRef();
  return S_OK;
}

HRESULT CImageModelContainerHeader::RemoveAllTemporaryModels() {
  VEYRA_COM_TRY
  for (auto& c : containers_)
    if (c) VEYRA_CHECK(c->RemoveAllTemporaryModels(), c.get());
  history_.clear();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainerHeader::GetNrOfPackages(unsigned short* n) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(n);
  *n = ordinaryCount();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainerHeader::GetPackageFromPosition(unsigned short position, unsigned short* p) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(p);
  requirePackage(position);
  const int k = table_.packageAt(position);
  if (k < 0) VEYRA_THROW(err::PackageOutOfRange);
  *p = static_cast<unsigned short>(k);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainerHeader::GetPackagePosition(unsigned short p, unsigned short* position) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(position);
  requirePackage(p);
  *position = static_cast<unsigned short>(table_.entries[p].position);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

void CImageModelContainerHeader::SetNrOfPackages(unsigned short n) {
  destroyAllContainers();
  table_.count = n;
  if (table_.bkgCount > n) table_.bkgCount = n;
  containers_.clear();
  containers_.resize(n);
}

void CImageModelContainerHeader::SetPackagePosition(unsigned short p, unsigned short position) {
  if (p < kTableEntries) table_.entries[p].position = static_cast<short>(position);
}

HRESULT CImageModelContainerHeader::SetPackageOffset(unsigned short p, std::uint64_t offset) {
  VEYRA_COM_TRY
  requirePackage(p);
  table_.entries[p].offset = offset;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainerHeader::GetPackageOffset(unsigned short p, std::uint64_t* offset) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(offset);
  requirePackage(p);
  *offset = table_.entries[p].offset;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainerHeader::GetPackageName(unsigned short p, QString* name) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(name);
  requirePackage(p);
  QString n = table_.entries[p].name.left(kNameUnits);
  n.append(QString(kNameUnits - n.size(), QChar(0)));
  *name = n;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainerHeader::GetImageModelContainer(unsigned short p, IImageModelContainer** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  VEYRA_COM_TRY
  requirePackage(p);
  if (p < containers_.size() && containers_[p]) {
    *out = containers_[p].get();
    (*out)->AddRef();
  }
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// The slot's earlier container, if any, is ended: the slot owns what it holds.
HRESULT CImageModelContainerHeader::SetImageModelContainer(unsigned short p, IImageModelContainer* c) {
  VEYRA_COM_TRY
  if (p >= containers_.size()) VEYRA_THROW(err::PackageOutOfRange);
  if (containers_[p].get() == c) return S_OK;
  containers_[p] = CFinalDestroyPtr<IImageModelContainer>(ComPtr<IImageModelContainer>(c));
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainerHeader::SetNumberOfModels(unsigned short p, unsigned short n) {
  VEYRA_COM_TRY
  requirePackage(p);
  table_.entries[p].models = n;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainerHeader::GetNumberOfModels(unsigned short p, unsigned short* n) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(n);
  requirePackage(p);
  *n = table_.entries[p].models;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainerHeader::GetFreeListInTmpFile(TmpFreeList** out) {
  if (!out) return E_POINTER;
  *out = &share_->freeList;
  return S_OK;
}

HRESULT CImageModelContainerHeader::ResetFreeListInTmpFile() {
  VEYRA_COM_TRY
  std::lock_guard g(share_->lock);
  share_->freeList.reset();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainerHeader::GetSaveBitmapFlag(long* flag) { return putOrPointer(flag, saveBitmap_); }

HRESULT CImageModelContainerHeader::SetUndoRedoFlag(_EdoFlag flag) {
  VEYRA_COM_TRY
  doFlag_ = flag;
  for (auto& c : containers_)
    if (c) c->SetUndoRedoFlag(flag);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainerHeader::GetBackgroundFlag(unsigned short p, char* flag) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(flag);
  requirePackage(p);
  *flag = static_cast<char>(table_.entries[p].bkgFlag);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainerHeader::IsBitmapModified(char* modified) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(modified);
  *modified = modifiedExceptBitmap_ ? 1 : 0;
  for (std::size_t i = 0; !*modified && i < containers_.size(); ++i)
    if (containers_[i]) containers_[i]->IsBitmapModified(modified);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainerHeader::GetLoadModelMode(_ELoadModelMode* mode) {
  return putOrPointer(mode, loadModelMode_);
}

HRESULT CImageModelContainerHeader::SetModifiedExceptBitmap(char modified) {
  modifiedExceptBitmap_ = modified != 0;
  return S_OK;
}

void CImageModelContainerHeader::SetShapeCoordinates(unsigned short p, unsigned int x, unsigned int y, unsigned int w,
                                                     unsigned int h) {
  if (p >= kTableEntries) return;
  PackageEntry& e = table_.entries[p];
  e.x = x;
  e.y = y;
  e.width = w;
  e.height = h;
}

// Without an entry at the current index: 0, the start of package 0.
unsigned short CImageModelContainerHeader::GetUndoModelBegin() {
  const auto& entries = history_.entries();
  const int i = history_.index();
  return i >= 0 && i < static_cast<int>(entries.size()) ? entries[i].modelsOfPackageZero : 0;
}

unsigned int CImageModelContainerHeader::GetMemCacheSize() { return budget_.memCacheSize; }
void CImageModelContainerHeader::SetMemCacheSize(unsigned int lines) { budget_.memCacheSize = lines; }

HRESULT CImageModelContainerHeader::FreezeMemCacheSize(char freeze) {
  budget_.freeze += freeze ? 1 : -1;
  return S_OK;
}

HRESULT CImageModelContainerHeader::SetWriteDirectlyIntoFile(char directly) {
  VEYRA_COM_TRY
  writeDirectly_ = directly != 0;
  for (auto& c : containers_)
    if (c) VEYRA_CHECK(c->SetWriteDirectlyIntoFile(directly), c.get());
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainerHeader::GetPackageNrForBkgStructure(short* p) {
  if (!p) return E_POINTER;
  *p = hasBkgPackage() ? static_cast<short>(count() - 1) : -1;
  return S_OK;
}

HRESULT CImageModelContainerHeader::GetBkgStructRawData(IRawData** out) {
  if (!out) return E_POINTER;
  *out = bkgRaw_.Get();
  if (*out) (*out)->AddRef();
  return S_OK;
}

HRESULT CImageModelContainerHeader::GetBkgStructureToggleStatus(char* status) {
  if (!status) return E_POINTER;
  *status = static_cast<char>(table_.toggle);
  return S_OK;
}

HRESULT CImageModelContainerHeader::GetFileVersion(short* v) { return putOrPointer(v, fileVersion_); }

HRESULT CImageModelContainerHeader::SetUndoRedoInfoForTransformPackage(short p) {
  transformPackage_ = p;
  return S_OK;
}

HRESULT CImageModelContainerHeader::DisplayProgress(char display) {
  displayProgress_ = display != 0;
  return S_OK;
}

HRESULT CImageModelContainerHeader::IsUpdateUsed(char* used) {
  if (!used) return E_POINTER;
  *used = displayProgress_ && progressInUse_ ? 1 : 0;
  return S_OK;
}

HRESULT CImageModelContainerHeader::UpdateProgressValue(int percent) {
  if (progress_ && commandId_ >= 0) {
    char abort = 0;
    progress_->UpdateProgress(static_cast<unsigned int>(commandId_), 0, static_cast<unsigned int>(percent), QString(),
                              &abort);
  }
  return S_OK;
}

void CImageModelContainerHeader::startProgress() {
  static std::atomic<int> nextCommand{1};
  if (!progress_) DllGetFenwarp(progress_.ReleaseAndGetAddressOf());
  if (!progress_) return;
  commandId_ = nextCommand++;
  VEYRA_CHECK(progress_->InitProgressForView(static_cast<unsigned int>(commandId_), 1, QString(), 0, 1, nullptr),
              progress_.Get());
}

void CImageModelContainerHeader::endProgress() {
  if (progress_ && commandId_ >= 0) progress_->EndProgress(static_cast<unsigned int>(commandId_), 0);
  commandId_ = -1;
}

void CImageModelContainerHeader::progressFrame(unsigned int i, unsigned int n) {
  if (!progress_ || commandId_ < 0 || n == 0) return;
  VEYRA_CHECK(progress_->SetProgressFrame(static_cast<unsigned int>(commandId_), 0, 100 * i / n, 100 * (i + 1) / n),
              progress_.Get());
}

}  // namespace veyra::models

namespace {
// A failure while the settings are read fails the creation.
HRESULT createHeader(REFIID riid, void** ppv) {
  return createComObject<veyra::models::CImageModelContainerHeader>(riid, ppv);
}
const bool g_headerRegistered =
    ::veyra::ClassTable::instance().registerClass({CLSID_ImageModelContainerHeader,
                                                   QStringLiteral("Model.ImageModelContainerHeader.1"),
                                                   QStringLiteral("Model.ImageModelContainerHeader"),
                                                   QString(),
                                                   &createHeader,
                                                   {}});
}  // namespace
