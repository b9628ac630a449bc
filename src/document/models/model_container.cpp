// The models of one package: adding, removing and describing them, and the line cache
// they share.
#include <algorithm>
#include <cstring>

#include "design_share.h"
#include "error_numbers.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/mem_mgr.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/text_manager.h"
#include "framework/interfaces/vector_obj_list.h"
#include "framework/scope_exit.h"
#include "memory_budget.h"
#include "model_container_p.h"
#include "platform/com_object.h"
#include "platform/log_hook.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"

namespace veyra::models {

// Until Create sets the lock and the free list in the shared state, the container can only be
// destroyed; adding, removing, filling and copying all need a successful Create first.
CImageModelContainer::CImageModelContainer() : ComObject(kContainerMainID, 0, 500) {
  s_.errors = this;
  s_.identity = static_cast<IImageModelContainer*>(this);
  holdSelf();
}

// A package's lines are many small blocks that the C library would keep for the process: a
// closed design gives them back to the system here, so that its memory is there for other
// programs and for the memory manager's measure of what is free.
CImageModelContainer::~CImageModelContainer() {
  // What the cache may have held, by its geometry: a model left half loaded by a failed
  // load is not walked here.
  std::uint64_t held = 0;
  // An upper estimate, not a count of blocks: 1000 cached lines of 10000 pixels at 4 bytes give
  // 40,000,000 bytes for one model, above the 16,777,216 of kReturnedCacheBytes. A pixel type
  // without a size counts as one byte per pixel.
  for (const _ModelProperties& p : s_.props)
    if (p.boLoaded)
      held += std::uint64_t{s_.cachedLines} * std::max(s_.height, s_.designHeight) *
              std::uint64_t(std::max(1, bytesPerPixel(static_cast<_EPixmapType>(p.usPixmapType))));
  // The lock is missing when Create failed before reaching it; no model can have been added then,
  // so there is nothing to clear.
  if (s_.lock) {
    std::lock_guard g(*s_.lock);
    models_.clear();
  }
  // This has to follow the clearing, because only blocks already freed can go back to the system.
  // It runs after the design lock is released, so the design's other packages do not wait for it.
  if (held >= kReturnedCacheBytes) ReturnFreedMemoryToSystem();
}

// Checks the row only: a valid index can still have a null entry in models_, as
// RemoveTemporaryModel leaves one when no pixel data is saved. Callers therefore test the pointer
// as well, and hold the design lock so that the answer stays true.
void CImageModelContainer::requireIndex(unsigned short index) const {
  if (index >= s_.props.size()) VEYRA_THROW(err::ModelOutOfRange);
}

// A container without a pattern, or whose pattern does not offer IObserving, informs nobody and
// that is no error. The callers in this class do not hold the design lock here, so an observer may
// use the containers from another thread without blocking. The size is in bytes.
void CImageModelContainer::informDesign(_EObserverEvent e, const void* data, int size) {
  if (!s_.pattern) return;
  ComPtr<IObserving> observing;
  if (FAILED(s_.pattern->QueryInterface(iid_of<IObserving>(),
                                        reinterpret_cast<void**>(observing.ReleaseAndGetAddressOf()))))
    return;
  VEYRA_CHECK(observing->InformObservers(e, static_cast<unsigned char*>(const_cast<void*>(data)), size),
              observing.Get());
}

HRESULT CImageModelContainer::Create(unsigned char* info, unsigned int) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(info);
  // info must point at a complete ModelContainerCreateInfo. It is copied out instead of cast,
  // since a byte pointer promises no alignment for the pointers in the record.
  ModelContainerCreateInfo ci;
  std::memcpy(&ci, info, sizeof ci);
  VEYRA_REQUIRE_IN(ci.pShare);
  // What the pattern and its raw data tell is asked before the design lock is taken: the raw
  // data calls into the containers (a drop change) while it holds its own lock.
  ComPtr<ITextManager> texts;
  // The text manager is optional: without it the picture name stays empty and the creation goes
  // on.
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
  if (texts) texts->GetString(58, &pictureName_);
  // The answers are gathered in locals and copied into the state under the lock further down, so a
  // failing call leaves the container's state as it was.
  CBinFileArchiver *design = nullptr, *tmp = nullptr, *tag = nullptr;
  unsigned int designWidth = 0, designHeight = 0;
  int drop = 0;
  if (ci.pPattern) {
    VEYRA_CHECK(ci.pPattern->GetArchiver(&design), ci.pPattern);
    VEYRA_CHECK(ci.pPattern->GetTmpArchiver(&tmp), ci.pPattern);
    VEYRA_CHECK(ci.pPattern->GetTagArchiver(&tag), ci.pPattern);
    ComPtr<IRawData> raw;
    VEYRA_CHECK(ci.pPattern->GetRawData(raw.ReleaseAndGetAddressOf()), ci.pPattern);
    if (raw) {
      VEYRA_CHECK(raw->GetWidthPixel(&designWidth), raw.Get());
      VEYRA_CHECK(raw->GetHeightPixel(&designHeight), raw.Get());
      VEYRA_CHECK(raw->GetDropPixel(1, &drop), raw.Get());
    }
  }
  // The state keeps plain pointers into the share, so share_ must own it for the container's whole
  // life. It is declared before models_ and thus destroyed after them.
  share_ = ci.pShare->shared_from_this();
  s_.lock = &share_->lock;
  s_.freeList = &share_->freeList;
  std::lock_guard g(*s_.lock);
  s_.pattern = ci.pPattern;
  s_.header = ci.pHeader;
  s_.package = ci.usPackage;
  s_.writeDirectly = ci.boWriteDirectly != 0;
  s_.offsetX = ci.uiOffsetX;
  s_.offsetY = ci.uiOffsetY;
  s_.width = ci.uiWidth;
  s_.height = ci.uiHeight;
  creationMode_ = ci.eCreationMode;
  if (ci.pPattern) {
    s_.design = design;
    s_.tmp = tmp;
    s_.tag = tag;
    s_.designWidth = designWidth;
    s_.designHeight = designHeight;
    s_.drop = drop;
  }
  CheckAndSetCacheSize(ci.uiLinesToCache, 1);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Only the first byte of the data counts, as the new modified state. A package written directly
// into its file ignores the event. The flag is stored without taking the design lock, so the
// notifier never waits here.
HRESULT CImageModelContainer::InformedAction(unsigned long, _EObserverEvent e, unsigned char* data, int size) {
  if (e == ObserverEvent_PatternChanged && !s_.writeDirectly && data && size >= 1)
    s_.patternModified.store(data[0] != 0 ? 1 : 0);
  return S_OK;
}

// Turns a wanted number of lines into blocks times lines per block, with at most 64 blocks. The
// result is rounded down and so never exceeds the wanted number, which is raised to at least 1.
// Returns 1 when the layout changed; the layout before the call stays readable in the previous
// fields.
char CImageModelContainer::CheckAndSetCacheSize(unsigned int n, char first) {
  const unsigned int W = std::max(1u, s_.width);
  const unsigned int oldLines = s_.cachedLines, oldBlocks = s_.blocks;
  s_.previousCachedLines = oldLines;
  s_.previousBlocks = oldBlocks;
  n = std::max(1u, n);
  // The whole width fits: one block holds every line, and a larger wish is cut to the width. With
  // a width of 5000, a request for 10000 gives one block of 5000 lines.
  if (n >= W) {
    s_.blocks = 1;
    s_.linesPerBlock = W;
  } else if (!first && s_.blocks != 1) {
    // A cache already split keeps its lines per block and changes the number of blocks: with 3
    // lines per block, a request for 100 gives 33 blocks and 99 lines.
    unsigned int blocks = static_cast<unsigned short>(n / std::max(1u, s_.linesPerBlock));
    if (blocks == 0) {
      // Less than one block was asked for, so the blocks shrink to one line each: a request for 2
      // with 3 lines per block gives 2 blocks of 1 line.
      blocks = n;
      s_.linesPerBlock = 1;
    }
    s_.blocks = std::min(blocks, 64u);
    // Past 64 blocks the blocks grow instead: a request for 300 at 3 lines per block would need
    // 100 blocks, so it becomes 64 blocks of 4 lines, 256 in all.
    if (blocks > 64) s_.linesPerBlock = n / 64;
  } else {
    // The split at creation, and again when a cache that held the full width must shrink: 200
    // lines become 64 blocks of 3, so 192 are cached, while 40 lines become 40 blocks of 1.
    s_.blocks = n < 64 ? n : 64;
    s_.linesPerBlock = n / s_.blocks;
  }
  s_.cachedLines = s_.blocks * s_.linesPerBlock;
  return (s_.cachedLines != oldLines || s_.blocks != oldBlocks) ? 1 : 0;
}

void CImageModelContainer::GetCacheWidthForModel(unsigned int* lines) {
  VEYRA_REQUIRE_OUT(lines);
  *lines = s_.cachedLines;
}

// Before the design lock is taken: the budget may resize every model of the design.
void CImageModelContainer::memoryRecalculation(_EPixmapType type, short package) {
  // With the lock already held by this thread the recalculation is skipped, and the new model
  // takes the cache size as it stands.
  if (!s_.header || s_.lock->heldByThisThread()) return;
  _ELoadModelMode mode = LoadModelMode_Full;
  VEYRA_CHECK(s_.header->GetLoadModelMode(&mode), s_.header);
  if (mode != LoadModelMode_MatchToMemory) return;
  const unsigned int old = s_.header->GetMemCacheSize();
  unsigned int fresh = old;
  s_.header->RecalcMemCacheSize(&fresh, type, package);
  // The models are resized first and the memory manager is told afterwards, so that it hears of a
  // size already in force. An unchanged size costs no reallocation.
  if (fresh != old) {
    s_.header->ReallocAllModels(fresh);
    ComPtr<IMemMgr> mm;
    DllGetMemMgr(mm.ReleaseAndGetAddressOf());
    if (mm) VEYRA_CHECK(mm->UpdateMemObject(), mm.Get());
  }
}

// Makes the storage for a row that must already be in props, and leaves putting it into models_ to
// the caller. With check set, the model type must suit the pixel size; the temporary types are
// accepted here, unlike in AddModel.
std::unique_ptr<CImageModelBase> CImageModelContainer::makeStorage(_EPixmapType type, int modelType,
                                                                   unsigned short index, bool check) {
  const int bpp = bytesPerPixelOf(type);
  if (type == PixmapType_None || bpp == 0) VEYRA_THROW(err::PixelTypeNotValid);
  if (check) {
    static constexpr int grey[] = {0, 1, 3, 8, 9, 4, 5, 7};
    const bool ok = bpp == 1   ? std::find(std::begin(grey), std::end(grey), modelType) != std::end(grey)
                    : bpp == 2 ? (modelType == 0 || modelType == 4)
                               : (modelType == 2 || modelType == 6 || modelType == 11);
    if (!ok) VEYRA_THROW(err::ModelTypeMismatch);
  }
  // An unloaded or virtual model still gets its storage object, only without line memory.
  // Four-byte pixels start with all colour bits set, the others with zero.
  const _ModelProperties& p = s_.props[index];
  const bool withMemory = p.boLoaded && !p.boVirtual;
  return createModel(s_, type, withMemory, creationMode_, index, bpp == 4 ? 0xFFFFFFu : 0u);
}

// The notice and the recalculation come before the lock, the row and its storage are made under
// it, and the pattern and header are called after it is released. props, models_ and
// lineTableOffsets_ are parallel, so an index means the same model in all three.
HRESULT CImageModelContainer::AddModel(_EPixmapType type, _EModelType modelType, unsigned int fill,
                                       unsigned short* index, char isVirtual) {
  VEYRA_COM_TRY
  if (modelType == ModelType_Picture) informDesign(ObserverEvent_BeforeDocChanged, nullptr, 0);
  // The coming type is passed along so that the budget can count a model that has no row yet; the
  // cache then has its new size before the storage is made.
  memoryRecalculation(type, static_cast<short>(s_.package));
  {
    std::lock_guard g(*s_.lock);
    const int bpp = bytesPerPixelOf(type);
    if (type == PixmapType_None || bpp == 0) VEYRA_THROW(err::PixelTypeNotValid);
    const bool grey = modelType == ModelType_Screen || modelType == ModelType_Mask ||
                      modelType == ModelType_AlphaMask || modelType == ModelType_QuickMask;
    // One-byte pixels go with screens and masks, two-byte pixels with screens only, and the
    // remaining sizes with pictures only.
    const bool ok = bpp == 1 ? grey : bpp == 2 ? modelType == ModelType_Screen : modelType == ModelType_Picture;
    if (!ok) VEYRA_THROW(err::ModelTypeMismatch);
    const auto at = static_cast<unsigned short>(s_.props.size());
    _ModelProperties p;
    p.usModelPosition = at;
    p.usPixmapType = static_cast<unsigned short>(type);
    p.usModelType = static_cast<unsigned short>(modelType);
    p.usOpacity = 100;
    p.boVirtual = isVirtual ? 1 : 0;
    s_.props.push_back(p);
    ScopeExit dropRow([&]() noexcept { s_.props.pop_back(); });  // a model that cannot be made has no row
    auto storage = createModel(s_, type, !isVirtual, LoadModelMode_Full, at, fill);
    s_.props.back().ui64ModelSize = storage->GetBitmapSize();
    models_.push_back(std::move(storage));
    lineTableOffsets_.push_back(0);
    // The three lists have the same length again, so the row may stay.
    dropRow.dismiss();
    if (modelType == ModelType_Screen)
      ++screens_;
    else if (modelType == ModelType_Picture)
      ++pictures_;
    else
      ++masks_;
    if (index) *index = at;
  }
  if (modelType == ModelType_Picture && s_.pattern) VEYRA_CHECK(s_.pattern->UpdateStructForOverlayCalc(1), s_.pattern);
  if (isVirtual && s_.header) VEYRA_CHECK(s_.header->SetModifiedExceptBitmap(1), s_.header);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Differs from AddModel in that any model type is taken for any valid pixel type, no observer is
// informed and the design is not marked as modified. The temporary mark on the row is what later
// lets RemoveTemporaryModel accept it.
HRESULT CImageModelContainer::AddTemporaryModel(_EPixmapType type, _EModelType modelType, unsigned short* index) {
  VEYRA_COM_TRY
  memoryRecalculation(type, static_cast<short>(s_.package));
  std::lock_guard g(*s_.lock);
  const int bpp = bytesPerPixelOf(type);
  if (type == PixmapType_None || bpp == 0) VEYRA_THROW(err::PixelTypeNotValid);
  const auto at = static_cast<unsigned short>(s_.props.size());
  _ModelProperties p;
  p.usModelPosition = at;
  p.usPixmapType = static_cast<unsigned short>(type);
  p.usModelType = static_cast<unsigned short>(modelType);
  p.usOpacity = 100;
  p.boTemporary = 1;
  s_.props.push_back(p);
  ScopeExit dropRow([&]() noexcept { s_.props.pop_back(); });  // a model that cannot be made has no row
  auto storage = createModel(s_, type, true, LoadModelMode_Full, at, bpp == 4 ? 0xFFFFFFu : 0u);
  s_.props.back().ui64ModelSize = storage->GetBitmapSize();
  models_.push_back(std::move(storage));
  lineTableOffsets_.push_back(0);
  dropRow.dismiss();
  if (index) *index = at;
  switch (modelType) {
    case ModelType_Screen:
    case ModelType_EditProtectionMask: ++screens_; break;
    case ModelType_Mask:
    case ModelType_AlphaMask:
    case ModelType_QuickMask: ++masks_; break;
    case ModelType_Picture:
    case ModelType_PictureForChangeColor: ++pictures_; break;
    default: VEYRA_THROW(err::ModelOutOfRange);
  }
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// The design's vector objects let go of a model before it goes: an object that lay in it alone
// goes with it, the others keep their other models. Without this they would stay bound to the
// removed model, and to whatever model takes its place once the removed ones are taken out.
void CImageModelContainer::releaseFromVectorObjects(unsigned short index) {
  if (!s_.pattern) return;
  ComPtr<IVectorObjList> list;
  const HRESULT got = s_.pattern->GetVectorObjList(list.ReleaseAndGetAddressOf());
  if (got == E_NOTIMPL) return;  // a design without vector objects
  VEYRA_CHECK(got, s_.pattern);
  if (!list) return;
  VEYRA_CHECK(list->EnableEventIndexChanged(0), list.Get());
  // The result is kept and checked only after the events are switched on again; throwing at once
  // would leave the list silent for good.
  const HRESULT hr = list->DeselectModelInAllObjects(s_.package, index);
  VEYRA_CHECK(list->EnableEventIndexChanged(1), list.Get());
  VEYRA_CHECK(hr, list.Get());
}

// The row is not erased: it is marked temporary, unloaded and deleted, so the indexes of the other
// models hold. RemoveTemporaryModel or RemoveAllTemporaryModels takes it out later. The last
// remaining row cannot be removed.
HRESULT CImageModelContainer::RemoveModel(unsigned short index) {
  VEYRA_COM_TRY
  int type = 0;
  {
    std::lock_guard g(*s_.lock);
    if (index >= s_.props.size() || s_.props.size() == 1) VEYRA_THROW(err::ModelNotRemovable);
    type = s_.props[index].usModelType;
  }
  releaseFromVectorObjects(index);
  if (type == ModelType_Picture) informDesign(ObserverEvent_BeforeDocChanged, nullptr, 0);
  bool wasVirtual = false;
  {
    std::lock_guard g(*s_.lock);
    _ModelProperties& p = s_.props[index];
    p.boTemporary = 1;
    wasVirtual = p.boVirtual != 0;
    if (!wasVirtual && models_[index]) {
      // Saving must come before freeing, or changes that exist only in the cached lines would be
      // lost.
      models_[index]->SaveModel();
      models_[index]->FreeLineMemory();
    }
    p.boNonDeleted = 0;
    p.boLoaded = 0;
  }
  // No type and package -1 say that no model is coming; the freed memory can then go to the
  // remaining models. A virtual model held no lines, so its removal changes nothing in the budget.
  if (!wasVirtual) memoryRecalculation(PixmapType_None, -1);
  if (type == ModelType_Picture && s_.pattern) VEYRA_CHECK(s_.pattern->UpdateStructForOverlayCalc(1), s_.pattern);
  const unsigned short data[2] = {s_.package, index};
  informDesign(ObserverEvent_RemoveModel, data, 4);
  if (s_.header) VEYRA_CHECK(s_.header->SetModifiedExceptBitmap(1), s_.header);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainer::RemoveTemporaryModel(unsigned short index) {
  VEYRA_COM_TRY
  long saveBitmap = 1;
  if (s_.header) VEYRA_CHECK(s_.header->GetSaveBitmapFlag(&saveBitmap), s_.header);
  {
    std::lock_guard g(*s_.lock);
    if (index >= s_.props.size() || s_.props.size() == 1 || !s_.props[index].boTemporary)
      VEYRA_THROW(err::ModelOutOfRange);
    if (models_[index]) {
      // Its lines leave the temporary file with it.
      models_[index]->ResetLineInfo();
      models_[index].reset();
    }
    // When the save writes no pixel data the row stays as a dead entry and later models keep their
    // indexes. The counters are left alone and no observer is informed, as nothing moved.
    if (!saveBitmap) {
      s_.props[index].boLoaded = 0;
      s_.props[index].boNonDeleted = 0;
      return S_OK;
    }
    const int type = s_.props[index].usModelType;
    s_.props.erase(s_.props.begin() + index);
    models_.erase(models_.begin() + index);
    lineTableOffsets_.erase(lineTableOffsets_.begin() + index);
    // The rows behind the gap move down by one: after removing index 1 of four, the former 2 and 3
    // become 1 and 2, and each model must learn its new index.
    for (std::size_t i = index; i < s_.props.size(); ++i) {
      s_.props[i].usModelPosition = static_cast<unsigned short>(i);
      if (models_[i]) models_[i]->SetModelIndex(static_cast<unsigned short>(i));
    }
    --counterOf(type);
  }
  const unsigned short data[2] = {s_.package, index};
  informDesign(ObserverEvent_RemoveTemporaryModel, data, 4);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainer::RemoveAllTemporaryModels() {
  VEYRA_COM_TRY
  long saveBitmap = 1;
  if (s_.header) VEYRA_CHECK(s_.header->GetSaveBitmapFlag(&saveBitmap), s_.header);
  // The lock is held only for looking at a row, as RemoveTemporaryModel informs observers without
  // it. After an erasing removal the next row has moved to i, so i stays: with rows 1 and 2
  // temporary, index 1 is removed twice.
  for (unsigned short i = 0;;) {
    bool temporary = false;
    {
      std::lock_guard g(*s_.lock);
      if (i >= s_.props.size() || s_.props.size() <= 1) break;
      // A temporary row without a model is dead already and is passed over; dropDeadTail deals
      // with those at the end of the list.
      temporary = s_.props[i].boTemporary && models_[i];
    }
    if (!temporary) {
      ++i;
      continue;
    }
    if (FAILED(RemoveTemporaryModel(i))) return E_FAIL;
    if (!saveBitmap) ++i;  // the entry stays: move on
  }
  if (saveBitmap) dropDeadTail();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// The counter a model type adds to: screens (the temporary screen, the edit protection and
// "to delete" too), pictures (the temporary one and the one for a colour change), masks.
short& CImageModelContainer::counterOf(int type) {
  // Returns the counter itself, so callers change it in place. What is left of 0 to 11 after
  // screens and pictures, namely 1, 3, 5, 7 and 9, counts as masks.
  if (type == 0 || type == 4 || type == 8 || type == 10) return screens_;
  if (type == 2 || type == 6 || type == 11) return pictures_;
  if (type >= 0 && type <= 11) return masks_;
  VEYRA_THROW(err::ModelOutOfRange);
}

// Temporary entries whose models are gone already (taken out while no save wrote the pixel
// data) are dead; at the end of the list nothing refers past them, so a save that writes the
// pixel data leaves them and their counts out.
void CImageModelContainer::dropDeadTail() {
  // Works from the back and stops at the first row still in use. Of live, dead, live, dead only
  // the last goes; taking out the second would shift the index of the third. The first row always
  // stays.
  std::lock_guard g(*s_.lock);
  while (s_.props.size() > 1 && models_.size() == s_.props.size() && s_.props.back().boTemporary &&
         !s_.props.back().boNonDeleted && !models_.back()) {
    short& counter = counterOf(s_.props.back().usModelType);
    if (counter > 0) --counter;
    s_.props.pop_back();
    models_.resize(s_.props.size());
    lineTableOffsets_.resize(s_.props.size());
  }
}

HRESULT CImageModelContainer::FillModel(unsigned short index, unsigned int colour, char update) {
  VEYRA_COM_TRY
  if (update) informDesign(ObserverEvent_BeforeDocChanged, nullptr, 0);
  {
    std::lock_guard g(*s_.lock);
    requireIndex(index);
    CImageModelBase* m = models_[index].get();
    VEYRA_REQUIRE_IN(m);
    // One line at a time, so that even a cache of a single line is enough. Package 0 uses the
    // plain calls, every other package the ones for secondary packages.
    for (int x = 0; x < static_cast<int>(s_.width); ++x) {
      ILineData* line = nullptr;
      const bool own = s_.package != 0;
      VEYRA_CHECK(own ? m->ReadLinesFromSecondaryPackages(x, 1, &line) : m->ReadLines(x, 1, &line), self());
      const HRESULT hr = line->FillLine(colour);
      line->Release();
      // The line is written back before the fill's result is checked, so a failed fill does not
      // leave a read without its matching write.
      VEYRA_CHECK(own ? m->WriteLinesIntoSecondaryPackages(x, 1) : m->WriteLines(x, 1), self());
      VEYRA_CHECK(hr, line);
    }
  }
  if (update) informDesign(ObserverEvent_DocChanged, nullptr, 0);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainer::CopyModel(unsigned short source, unsigned short destination, char update) {
  VEYRA_COM_TRY
  if (update) informDesign(ObserverEvent_BeforeDocChanged, nullptr, 0);
  {
    std::lock_guard g(*s_.lock);
    requireIndex(source);
    requireIndex(destination);
    CImageModelBase* from = models_[source].get();
    CImageModelBase* to = models_[destination].get();
    VEYRA_REQUIRE_IN(from);
    VEYRA_REQUIRE_IN(to);
    const bool own = s_.package != 0;
    for (int x = 0; x < static_cast<int>(s_.width); ++x) {
      ILineData* a = nullptr;
      ILineData* b = nullptr;
      VEYRA_CHECK(own ? from->ReadLinesFromSecondaryPackages(x, 1, &a) : from->ReadLines(x, 1, &a), self());
      // The handle takes its own reference and the one from the read is dropped, so the line is
      // released on every way out of this pass.
      ComPtr<ILineData> ha(a);
      a->Release();
      const HRESULT rb = own ? to->ReadLinesFromSecondaryPackages(x, 1, &b) : to->ReadLines(x, 1, &b);
      if (FAILED(rb)) {
        // The source line was read already and must be given back before the failure is thrown.
        own ? from->DiscardLinesFromSecondaryPackages(x, 1) : from->DiscardLines(x, 1);
        VEYRA_CHECK(rb, self());
      }
      ComPtr<ILineData> hb(b);
      b->Release();
      // Copies the full height. The source is then discarded, being unchanged, and the destination
      // written; the copy's result is checked last so that both lines are given back even when it
      // failed.
      const HRESULT hr = a->CopyPart(0, b, 0, s_.height, OptimizeMode_None);
      own ? from->DiscardLinesFromSecondaryPackages(x, 1) : from->DiscardLines(x, 1);
      VEYRA_CHECK(own ? to->WriteLinesIntoSecondaryPackages(x, 1) : to->WriteLines(x, 1), self());
      VEYRA_CHECK(hr, a);
    }
  }
  if (update) informDesign(ObserverEvent_DocChanged, nullptr, 0);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

}  // namespace veyra::models
