// The design as a client of the memory manager: its registration, the fits of the memory
// cache size and the reallocation of every model's line cache.
#include "container_header_p.h"
#include "design_share.h"
#include "error_numbers.h"
#include "framework/out_param.h"
#include "peer_query_p.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"

namespace veyra::models {

namespace {
ComPtr<IMemMgr> memMgr() {
  ComPtr<IMemMgr> m;
  DllGetMemMgr(m.ReleaseAndGetAddressOf());
  return m;
}

// Expanded types take the whole area, compressed ones two lines' worth, whatever the height. For W
// = 1000 and H = 500, L08Expanded gives 500,000 bytes, L12Expanded 1,000,000 and TrCExpanded
// 2,000,000; the compressed types give 2000, 4000 and 8000. The 64-bit parameters keep W * H from
// overflowing on large designs.
std::uint64_t sizeOfNewModel(_EPixmapType type, std::uint64_t W, std::uint64_t H) {
  switch (type) {
    case PixmapType_L08Compressed: return 2 * W;
    case PixmapType_L08Expanded: return W * H;
    case PixmapType_L12Compressed: return 4 * W;
    case PixmapType_L12Expanded: return 2 * W * H;
    case PixmapType_TrCCompressed: return 8 * W;
    case PixmapType_TrCExpanded: return 4 * W * H;
    default: return 0;
  }
}
}  // namespace

BudgetGeometry CImageModelContainerHeader::geometry() const {
  BudgetGeometry g;
  g.width = designWidth_;
  g.height = designHeight_;
  if (hasBkgPackage()) {
    // The background package is the last entry, so count() - 1 relies on a table with a background
    // never being empty.
    const PackageEntry& last = table_.entries[count() - 1];
    g.hasBkgItem = true;
    g.bkgWidth = last.width;
    g.bkgHeight = last.height;
  }
  return g;
}

std::vector<ModelMemoryItem> CImageModelContainerHeader::currentItems() {
  std::vector<ModelMemoryItem> items;
  for (std::size_t p = 0; p < containers_.size(); ++p) {
    IImageModelContainer* c = containers_[p].get();
    if (!c) continue;
    unsigned short n = 0;
    VEYRA_CHECK(c->GetNrOfModels(&n), c);
    // The lengths are brought up to date first, because the sizes read from the properties below
    // go straight into the memory fit.
    for (unsigned short i = 0; i < n; ++i) VEYRA_CHECK(c->UpdateLength(i), c);
    _ModelProperties* props = nullptr;
    VEYRA_CHECK(c->GetModelsProperties(&n, &props), c);
    // The property array is the caller's to free with CoTaskMemFree; the holder does so even when
    // a later call throws.
    const std::unique_ptr<_ModelProperties, void (*)(void*)> hold(props, &CoTaskMemFree);
    for (unsigned short i = 0; props && i < n; ++i) {
      // Models that are deleted or not loaded do not enter the fit. i still counts them, so it
      // remains the model's index in its container.
      if (!props[i].boLoaded || !props[i].boNonDeleted) continue;
      ModelMemoryItem it;
      it.package = static_cast<unsigned short>(p);
      it.type = static_cast<_EPixmapType>(props[i].usPixmapType);
      it.size = props[i].ui64ModelSize;
      it.halftone = halftoneModeOf(pattern_.Get(), it.package, i, it.halftone);
      it.width = table_.entries[p].width;
      it.height = table_.entries[p].height;
      items.push_back(it);
    }
  }
  return items;
}

void CImageModelContainerHeader::setFullModelInMemory() {
  if (pattern_) VEYRA_CHECK(pattern_->SetFullModelInMemory(budget_.fullModelInMemory ? 1 : 0), pattern_.Get());
}

// Answers how many lines would fit, optionally with one more model of the given type that does not
// exist yet. The fit also writes its result into budget_, while the models keep their old caches,
// so a caller has to reallocate them or put the old size back.
void CImageModelContainerHeader::RecalcMemCacheSize(unsigned int* size, _EPixmapType type, short package) {
  std::vector<ModelMemoryItem> items = currentItems();
  if (type != PixmapType_None) {
    ModelMemoryItem it;
    // A negative package stands for package 0, so -1 uses the shape of the first entry.
    it.package = static_cast<unsigned short>(package < 0 ? 0 : package);
    it.type = type;
    it.size = sizeOfNewModel(type, designWidth_, designHeight_);
    it.notCounted = true;
    if (it.package < kTableEntries) {
      it.width = table_.entries[it.package].width;
      it.height = table_.entries[it.package].height;
    }
    items.push_back(it);
  }
  const ComPtr<IMemMgr> mgr = memMgr();
  const unsigned int lines = budget_.fitAtLoad(items, geometry(), readBudgetSettings(), mgr.Get());
  setFullModelInMemory();
  if (size) *size = lines;
}

void CImageModelContainerHeader::updateMemCache() {
  if (loadModelMode_ != LoadModelMode_MatchToMemory) return;
  const unsigned int old = GetMemCacheSize();
  unsigned int fresh = old;
  RecalcMemCacheSize(&fresh, PixmapType_None, -1);
  if (fresh == old) return;
  // The fit already stored the new size; the models still hold the old one.
  budget_.memCacheSize = old;
  // With the old size back in place, ReallocAllModels can see whether the cache shrinks. If it
  // gives up because of a freeze or a locked model, the budget still states what the models really
  // hold.
  ReallocAllModels(fresh);
  if (const ComPtr<IMemMgr> mgr = memMgr()) VEYRA_CHECK(mgr->UpdateMemObject(), mgr.Get());
}

// Works in two passes. The first collects the models and looks for locks, the second changes them,
// so a single locked model leaves every cache, the budget and the observers untouched.
void CImageModelContainerHeader::ReallocAllModels(unsigned int size) {
  if (budget_.freeze > 0) return;
  // Keeps an observer informed below, or a model being saved, from starting a second reallocation
  // inside this one.
  HeaderFreeze freeze(budget_);
  std::vector<std::vector<ComPtr<IImageModelExt>>> models(containers_.size());
  for (std::size_t p = 0; p < containers_.size(); ++p) {
    IImageModelContainer* c = containers_[p].get();
    if (!c) continue;
    unsigned short n = 0;
    VEYRA_CHECK(c->GetNrOfModels(&n), c);
    for (unsigned short i = 0; i < n; ++i) {
      ComPtr<IImageModelExt> m;
      VEYRA_CHECK(c->GetImageModelExt(m.ReleaseAndGetAddressOf(), i), c);
      if (!m) continue;
      if (m->IsModelLocked()) return;
      models[p].push_back(m);
    }
  }
  informDesign(ObserverEvent_StartReorgMemory);
  const unsigned int before = budget_.memCacheSize;
  budget_.memCacheSize = size;
  for (std::size_t p = 0; p < containers_.size(); ++p) {
    if (!containers_[p]) continue;
    std::lock_guard g(share_->lock);
    // All models of the package are saved before its cache size changes, and the shared lock is
    // held until they have their new line data.
    for (auto& m : models[p]) m->SaveModel();
    if (containers_[p]->CheckAndSetCacheSize(size, 0))
      for (auto& m : models[p]) m->ReallocMemLineData(size, 0);
  }
  // A smaller cache frees lines the memory manager counts on getting back (its measure of
  // free memory follows the process's), so they go back to the system now.
  if (size < before) ReturnFreedMemoryToSystem();
  informDesign(ObserverEvent_EndReorgMemory);
  if (const ComPtr<IMemMgr> mgr = memMgr()) VEYRA_CHECK(mgr->UpdateMemObject(), mgr.Get());
}

void CImageModelContainerHeader::registerWithMemMgr() {
  unsigned long id = 0;
  GetObserverID(&id);
  // The observer ID doubles as the key for the memory manager: removal and priority changes find
  // the design by it.
  budget_.uniqueId = id;
  const ComPtr<IMemMgr> mgr = memMgr();
  if (!mgr) return;
  _MemoryObject o;
  o.pIMemoryObj = this;
  o.ulUniqueID = id;
  o.ePriorityLevel = budget_.priority;
  o.uiMemoryAmount = budget_.amount;
  o.uiLowMemory = budget_.lowDemand;
  VEYRA_CHECK(mgr->AddMemObject(o), mgr.Get());
  registered_ = true;
}

void CImageModelContainerHeader::unregisterFromMemMgr() {
  registered_ = false;
  if (const ComPtr<IMemMgr> mgr = memMgr()) VEYRA_CHECK(mgr->RemoveMemObject(budget_.uniqueId), mgr.Get());
}

HRESULT CImageModelContainerHeader::SetMinRequiredNrOfFileLines(int lines) {
  // A negative number of lines counts as no minimum, so -1 is stored as 0.
  budget_.minLines = lines < 0 ? 0u : static_cast<unsigned int>(lines);
  return S_OK;
}

HRESULT CImageModelContainerHeader::SetLoadModelMode(_ELoadModelMode mode) {
  VEYRA_COM_TRY
  if (mode == loadModelMode_) return S_OK;
  // Stored before the switch below, since updateMemCache returns at once unless the mode is
  // already MatchToMemory.
  loadModelMode_ = mode;
  if (mode == LoadModelMode_MatchToMemory)
    registerWithMemMgr();
  else
    unregisterFromMemMgr();
  switch (mode) {
    case LoadModelMode_MatchToMemory: updateMemCache(); break;
    case LoadModelMode_Full: ReallocAllModels(designWidth_); break;
    case LoadModelMode_Min: ReallocAllModels(1); break;
    // The other modes load nothing of their own: the mode is kept, the models stay as they are.
    default: return E_NOTIMPL;
  }
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainerHeader::GetPriority(_EPriorityLevel* level) {
  return putOrPointer(level, budget_.priority);
}

HRESULT CImageModelContainerHeader::SetPriority(_EPriorityLevel level) {
  // Kept in the budget as well, so that a later registration hands the same priority to the
  // manager.
  VEYRA_COM_TRY
  budget_.priority = level;
  if (const ComPtr<IMemMgr> mgr = memMgr()) VEYRA_CHECK(mgr->ChangePriority(budget_.uniqueId, level), mgr.Get());
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainerHeader::GetMaxMemDemand(unsigned int* mb) { return putOrPointer(mb, budget_.maxDemand); }

HRESULT CImageModelContainerHeader::GetLowMemDemand(unsigned int* mb) { return putOrPointer(mb, budget_.lowDemand); }

HRESULT CImageModelContainerHeader::GetMemoryAmount(unsigned int* mb) { return putOrPointer(mb, budget_.amount); }

HRESULT CImageModelContainerHeader::ChangeToLowMemDemand() {
  long long extra = 0;
  return UpdateMemoryDemand(budget_.lowDemand, &extra);
}

// An extra of -1 with S_OK means that no fit was made, because the budget is frozen or the mode
// does not follow memory. The value from the fit is handed out only after the models were
// reallocated without an error.
HRESULT CImageModelContainerHeader::UpdateMemoryDemand(unsigned int mb, long long* extra) {
  VEYRA_COM_TRY
  if (extra) *extra = -1;
  if (budget_.freeze > 0 || loadModelMode_ != LoadModelMode_MatchToMemory) return S_OK;
  const ComPtr<IMemMgr> mgr = memMgr();
  const unsigned int old = budget_.memCacheSize;
  long long more = -1;
  const unsigned int fresh = budget_.runTimeFit(mb, currentItems(), geometry(), readBudgetSettings(), mgr.Get(), &more);
  if (fresh != old) {
    // Put back for the same reason as in updateMemCache: the reallocation compares old with new
    // and may leave the models as they are.
    budget_.memCacheSize = old;
    ReallocAllModels(fresh);
  }
  if (extra) *extra = more;
  setFullModelInMemory();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

}  // namespace veyra::models
