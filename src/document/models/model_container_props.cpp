// The container's counters, properties, shape, pictures and the hand-out of its models.
#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>

#include "design_share.h"
#include "error_numbers.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/histogram_analyzer.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/out_param.h"
#include "model_container_p.h"
#include "model_design_rules_p.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"

namespace veyra::models {

// Keeps the bookkeeping of one package's container: models_, s_.props and lineTableOffsets_ are
// parallel arrays, so one index names the same model in each. Getters read them under the lock in
// s_, while the larger changes alter them in a locked block, let the lock go and then tell the
// design, the pattern and the header. Loading therefore checks its index again after each gap. A
// container is filled by SetNrOfModels, then SetModelsProperties, then SetNumberAndCreateModels.
// The lock must be recursive, since package-zero transfers take it again while the caller holds
// it.
#define LOCKED std::lock_guard lockGuard_(*s_.lock)

namespace {

// The caller's reference on a model of the container (none for an empty place).
template <class I>
void handOut(I** out, std::type_identity_t<I>* model) {
  VEYRA_REQUIRE_OUT(out);
  *out = model;
  // An empty slot is answered with success and a null pointer, so a caller has to test the pointer
  // as well as the result.
  if (model) model->AddRef();
}

}  // namespace

// Common frame of the per-index methods. The line is the caller's own __LINE__, so the guard is
// given the place of the method and not of this template.
template <class F>
HRESULT CImageModelContainer::onModel(unsigned short index, int line, F&& f) {
  return veyra::comGuard(*this, VEYRA_SOURCE_FILE, line, [&] {
    LOCKED;
    // The index is checked before f runs, because the lambdas index s_.props and models_ without a
    // check of their own.
    requireIndex(index);
    f();
  });
}

void CImageModelContainer::IsBitmapModified(char* modified) {
  VEYRA_REQUIRE_OUT(modified);
  std::lock_guard g(*s_.lock);
  *modified = 0;
  // A taken entry in the free list settles the answer at once, without asking the models line by
  // line.
  if (s_.freeList && s_.freeList->anyTaken()) {
    *modified = 1;
    return;
  }
  for (std::size_t i = 0; i < models_.size(); ++i) {
    // Empty slots, entries whose boNonDeleted is 0 and virtual models never make the bitmap count
    // as modified.
    if (!models_[i] || !s_.props[i].boNonDeleted || s_.props[i].boVirtual) continue;
    for (int L = 0; L < static_cast<int>(s_.width); ++L)
      if (models_[i]->IsLineModified(L)) {
        *modified = 1;
        return;
      }
  }
}

HRESULT CImageModelContainer::GetImageModel(IImageModel** out, unsigned short index) {
  return onModel(index, __LINE__, [&] { handOut<IImageModel>(out, models_[index].get()); });
}
HRESULT CImageModelContainer::GetImageModelExt(IImageModelExt** out, unsigned short index) {
  return onModel(index, __LINE__, [&] { handOut<IImageModelExt>(out, models_[index].get()); });
}
HRESULT CImageModelContainer::IsTemporaryModel(unsigned short index, char* out) {
  return onModel(index, __LINE__, [&] { put(out, static_cast<char>(s_.props[index].boTemporary)); });
}
HRESULT CImageModelContainer::SetTemporaryModel(unsigned short index, char temporary) {
  // Any non-zero value is stored as 1. The stored counters stay as they are, but counts taken from
  // the properties follow the flag at once.
  return onModel(index, __LINE__, [&] { s_.props[index].boTemporary = temporary ? 1 : 0; });
}

// Puts the temporary model's storage into the permanent slot and then removes the temporary slot,
// which by then holds the old storage. With tmp 5 and dest 2, slot 2 ends with the storage that
// was in 5, and the storage once in 2 goes away with slot 5.
HRESULT CImageModelContainer::ReplaceModel(unsigned short tmp, unsigned short dest, char update) {
  VEYRA_COM_TRY
  if (update) informDesign(ObserverEvent_BeforeDocChanged, nullptr, 0);
  {
    LOCKED;
    requireIndex(tmp);
    requireIndex(dest);
    auto& a = s_.props[tmp];
    auto& b = s_.props[dest];
    // The two slots must differ only in being temporary: same model type, same boNonDeleted, both
    // filled. Because the first must be temporary and the second not, passing the same index twice
    // is refused as well.
    if (!a.boTemporary || b.boTemporary || a.usModelType != b.usModelType || a.boNonDeleted != b.boNonDeleted ||
        !models_[tmp] || !models_[dest])
      VEYRA_THROW(err::ModelOutOfRange);
    // The colour is handed over as stored: its screen's rules apply when it is read.
    const unsigned int colour = models_[dest]->StoredModelColor();
    std::swap(models_[tmp], models_[dest]);
    // Each model carries its own index, so both have to be renumbered after the swap.
    models_[dest]->SetModelIndex(dest);
    models_[tmp]->SetModelIndex(tmp);
    models_[dest]->SetStoredModelColor(colour);
    // Only the pixel type and the size travel with the storage. The other properties belong to the
    // slot, so tmp stays marked temporary and can be removed below.
    std::swap(a.usPixmapType, b.usPixmapType);
    std::swap(a.ui64ModelSize, b.ui64ModelSize);
  }
  VEYRA_CHECK(RemoveTemporaryModel(tmp), self());
  if (s_.pattern) {
    VEYRA_CHECK(s_.pattern->SetModifiedFlag(1), s_.pattern);
    if (update) VEYRA_CHECK(s_.pattern->UpdateStructForOverlayCalc(1), s_.pattern);
  }
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Counts slots, so temporary, deleted and empty entries are included.
HRESULT CImageModelContainer::GetNrOfModels(unsigned short* out) {
  if (!out) return E_POINTER;
  LOCKED;
  *out = static_cast<unsigned short>(s_.props.size());
  return S_OK;
}

// Discards the models held so far and leaves count empty slots with default properties. The three
// arrays are resized together to stay parallel; the stored screen, mask and picture counters are
// not touched.
HRESULT CImageModelContainer::SetNrOfModels(unsigned short count) {
  VEYRA_COM_TRY
  LOCKED;
  models_.clear();
  models_.resize(count);
  s_.props.assign(count, _ModelProperties{});
  lineTableOffsets_.assign(count, 0);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainer::SetNumberAndCreateModels(unsigned short count) {
  VEYRA_COM_TRY
  LOCKED;
  // The count must repeat the current number of slots and may not be 0, so the slots and their
  // properties have to be in place before the models are made.
  if (count != s_.props.size() || count == 0) VEYRA_THROW(err::ModelOutOfRange);
  // The new models are built aside and moved in only when all of them exist; if one throws, the
  // container keeps its old models.
  std::vector<std::unique_ptr<CImageModelBase>> made(count);
  for (unsigned short i = 0; i < count; ++i) {
    const int type = s_.props[i].usPixmapType;
    // A pixel type above 6 gets no storage. Its slot stays empty and its size is set to 0 below.
    if (type > 6) continue;
    made[i] = makeStorage(static_cast<_EPixmapType>(type), s_.props[i].usModelType, i, true);
  }
  models_ = std::move(made);
  for (unsigned short i = 0; i < count; ++i) {
    s_.props[i].ui64ModelSize = models_[i] ? models_[i]->GetBitmapSize() : 0;
    lineTableOffsets_[i] = 0;
  }
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

unsigned short CImageModelContainer::countOf(std::initializer_list<int> types, bool alsoTemporary) const {
  unsigned short n = 0;
  for (const auto& p : s_.props)
    if ((alsoTemporary || !p.boTemporary) && std::find(types.begin(), types.end(), p.usModelType) != types.end()) ++n;
  return n;
}

// Two sources for one number: with alsoTemporary the stored counter is returned, otherwise the
// permanent entries of type 0 are counted afresh from the properties.
HRESULT CImageModelContainer::GetNrOfScreens(unsigned short* out, char alsoTemporary) {
  if (!out) return E_POINTER;
  LOCKED;
  *out = alsoTemporary ? static_cast<unsigned short>(screens_) : countOf({0}, false);
  return S_OK;
}
HRESULT CImageModelContainer::SetNrOfScreens(unsigned short n) {
  LOCKED;
  // Stored signed and cast back by the getter, so 40000 is held as -25536 and still comes out as
  // 40000.
  screens_ = static_cast<short>(n);
  return S_OK;
}
// Without alsoTemporary the types 1 and 9 are counted. Type 3, which GetAlphaMask looks for, is
// not among them.
HRESULT CImageModelContainer::GetNrOfMasks(unsigned short* out, char alsoTemporary) {
  if (!out) return E_POINTER;
  LOCKED;
  *out = alsoTemporary ? static_cast<unsigned short>(masks_) : countOf({1, 9}, false);
  return S_OK;
}
HRESULT CImageModelContainer::SetNrOfMasks(unsigned short n) {
  LOCKED;
  masks_ = static_cast<short>(n);
  return S_OK;
}

// A container holds at most one permanent picture. Two entries of type 2 give an error instead of
// the number 2, and the callers pass that failure on.
unsigned short CImageModelContainer::pictureCount() const {
  const unsigned short n = countOf({2}, false);
  if (n > 1) {
    VEYRA_LOG(veyra::LogLevel::Error, QStringLiteral(" Wrong file: too many pictures! "));
    VEYRA_THROW(err::ModelOutOfRange);
  }
  return n;
}

HRESULT CImageModelContainer::GetNrOfPictures(unsigned short* out, char alsoTemporary) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  LOCKED;
  *out = alsoTemporary ? static_cast<unsigned short>(pictures_) : pictureCount();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}
HRESULT CImageModelContainer::SetNrOfPictures(unsigned short n) {
  LOCKED;
  pictures_ = static_cast<short>(n);
  return S_OK;
}

// Never waits for the lock. When another thread holds it, the call succeeds with locked set to 1
// and count left unwritten, so a caller must look at locked first.
HRESULT CImageModelContainer::TryGetNrOfPictures(unsigned short* count, char* locked, char* isVirtual) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(count);
  VEYRA_REQUIRE_OUT(locked);
  if (!s_.lock->try_lock()) {
    *locked = 1;
    return S_OK;
  }
  // The lock is already held from try_lock; adopting it makes sure it is released even when
  // pictureCount throws.
  std::lock_guard g(*s_.lock, std::adopt_lock);
  *locked = 0;
  *count = pictureCount();
  // isVirtual is optional and is written only if a permanent picture exists, so the caller should
  // preset it.
  if (isVirtual)
    for (const auto& p : s_.props)
      if (!p.boTemporary && p.usModelType == ModelType_Picture) *isVirtual = static_cast<char>(p.boVirtual);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Hands out a copy that the caller must free with CoTaskMemFree. With no models the count is 0 and
// the pointer null, which is a success. Count and copy are taken under one lock and so belong
// together.
HRESULT CImageModelContainer::GetModelsProperties(unsigned short* count, _ModelProperties** out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(count);
  VEYRA_REQUIRE_OUT(out);
  LOCKED;
  *count = static_cast<unsigned short>(s_.props.size());
  *out = nullptr;
  if (s_.props.empty()) return S_OK;
  auto* copy = static_cast<_ModelProperties*>(CoTaskMemAlloc(sizeof(_ModelProperties) * s_.props.size()));
  if (!copy) throw std::bad_alloc();
  std::copy(s_.props.begin(), s_.props.end(), copy);
  *out = copy;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainer::SetModelsProperties(unsigned short count, _ModelProperties* props) {
  VEYRA_COM_TRY
  LOCKED;
  // Replaces the entries in place and never resizes: the count must equal the number of slots, and
  // props may be null only when that is 0.
  if (count != s_.props.size()) VEYRA_THROW(err::ModelOutOfRange);
  if (count) VEYRA_REQUIRE_IN(props);
  std::copy(props, props + count, s_.props.begin());
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Answers the lowest index of a permanent picture, or -1 with success when there is none;
// temporary pictures are passed over.
HRESULT CImageModelContainer::GetPicturePosition(short* out) {
  if (!out) return E_POINTER;
  LOCKED;
  *out = -1;
  for (std::size_t i = 0; i < s_.props.size(); ++i)
    if (!s_.props[i].boTemporary && s_.props[i].usModelType == ModelType_Picture) {
      *out = static_cast<short>(i);
      break;
    }
  return S_OK;
}

HRESULT CImageModelContainer::GetPictureName(QString* out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  short at = -1;
  // The result needs no check: the only failure is a null pointer, and without a picture at stays
  // -1.
  GetPicturePosition(&at);
  if (at < 0) VEYRA_THROW(err::NoPicture);
  LOCKED;
  *out = pictureName_;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainer::SetPictureName(const QString& name) {
  VEYRA_COM_TRY {
    LOCKED;
    pictureName_ = name;
  }
  // From here on the lock is released, so the pattern, the observers and the header are called
  // without it. The header is marked except for the bitmap, as a name changes no pixels.
  if (s_.pattern) VEYRA_CHECK(s_.pattern->SetModifiedFlag(1), s_.pattern);
  const unsigned short pkg = s_.package;
  informDesign(ObserverEvent_PictureNameChanged, &pkg, 2);
  if (s_.header) VEYRA_CHECK(s_.header->SetModifiedExceptBitmap(1), s_.header);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainer::SaveAllModels() {
  VEYRA_COM_TRY
  LOCKED;
  // Entries with boNonDeleted at 0 are skipped; a model that throws ends the loop, leaving the
  // later ones unsaved.
  for (std::size_t i = 0; i < models_.size(); ++i)
    if (models_[i] && s_.props[i].boNonDeleted) models_[i]->SaveModel();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainer::Destroy() {
  VEYRA_COM_TRY
  const HRESULT hr = InformObservers(ObserverEvent_Destroy, nullptr, 0);
  // A failure from the observers ends the call before the pattern and header are dropped, so the
  // container is still connected.
  if (FAILED(hr)) return hr;
  const unsigned short pkg = s_.package;
  informDesign(ObserverEvent_ModelContainerDestroy, &pkg, 2);
  LOCKED;
  // Methods that run later test these pointers and then skip their notifications. The models and
  // properties are kept.
  s_.pattern = nullptr;
  s_.header = nullptr;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// GetFinalDestroy always answers, so its unmarshalled fallback has nothing to give.
HRESULT CImageModelContainer::GetFinalDestroyUnMshld(int*) { return E_NOTIMPL; }

// The same object under another interface, with a reference of its own that the caller must
// release.
HRESULT CImageModelContainer::GetFinalDestroy(IFinalDestroy** out) {
  if (!out) return E_POINTER;
  *out = this;
  AddRef();
  return S_OK;
}

HRESULT CImageModelContainer::AddPicture(unsigned int fill, _ECompressMode mode, char isVirtual) {
  VEYRA_COM_TRY
  short at = -1;
  GetPicturePosition(&at);
  // Only a permanent picture blocks the call, since GetPicturePosition ignores temporary ones.
  if (at >= 0) VEYRA_THROW(err::PictureExists);
  bool compressed = mode == CompressMode_Compressed;
  if (mode == CompressMode_Default) {
    ComPtr<IGeneralSettings> settings;
    DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
    // Preset to 1, so CompressMode_Default means compressed when no settings object is handed out.
    char use = 1;
    if (settings) VEYRA_CHECK(settings->GetUseCompression(&use), settings.Get());
    compressed = use != 0;
  }
  // Listed in the colour information first, shown and selected, so that the overlay structure
  // the new model rebuilds lays it on (a clone's colour information may list it already).
  ComPtr<IColorInfo> info;
  if (s_.pattern && SUCCEEDED(s_.pattern->GetColorInfo(info.ReleaseAndGetAddressOf())) && info) {
    _ESelectStatus shown = SelectStatus_Off;
    char listed = 0;
    // If the status cannot be read, the listing is skipped and the picture is still added; an
    // entry already listed is not added twice.
    if (SUCCEEDED(info->GetToggleStatusForPicture(s_.package, &shown, &listed)) && !listed)
      VEYRA_CHECK(info->AddPictureProperties({s_.package, SelectStatus_On, SelectStatus_On}), info.Get());
  }
  unsigned short index = 0;
  VEYRA_CHECK(AddModel(compressed ? PixmapType_TrCCompressed : PixmapType_TrCExpanded, ModelType_Picture, fill, &index,
                       isVirtual),
              self());
  if (s_.pattern) VEYRA_CHECK(s_.pattern->SetModifiedFlag(1), s_.pattern);
  const unsigned short pkg = s_.package;
  informDesign(ObserverEvent_AddPicture, &pkg, 2);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Needs both a stored picture counter above 0 and a permanent picture entry. A container whose
// only picture is temporary fails at the second check.
HRESULT CImageModelContainer::RemovePicture() {
  VEYRA_COM_TRY
  if (pictures_ <= 0) VEYRA_THROW(err::NoPictureToRemove);
  short at = -1;
  GetPicturePosition(&at);
  if (at < 0) VEYRA_THROW(err::NoPictureToRemove);
  VEYRA_CHECK(RemoveModel(static_cast<unsigned short>(at)), self());
  {
    // The name is cleared only after RemoveModel has succeeded, so a failed removal keeps it.
    LOCKED;
    pictureName_.clear();
  }
  if (s_.pattern) VEYRA_CHECK(s_.pattern->SetModifiedFlag(1), s_.pattern);
  const unsigned short pkg = s_.package;
  informDesign(ObserverEvent_RemovePicture, &pkg, 2);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainer::SetPackageNr(unsigned short p) {
  LOCKED;
  s_.package = p;
  return S_OK;
}

// Generates a setter and a getter for one shape field. The header is marked modified only on a
// real change: setting a width of 512 to 512 again leaves it alone. The header is called after the
// lock is released, and its result becomes the setter's, though the value is already stored by
// then.
#define VEYRA_SHAPE(Name, field)                                            \
  HRESULT CImageModelContainer::Set##Name(unsigned int v) {                 \
    bool changed = false;                                                   \
    {                                                                       \
      LOCKED;                                                               \
      changed = s_.field != v;                                              \
      s_.field = v;                                                         \
    }                                                                       \
    if (changed && s_.header) return s_.header->SetModifiedExceptBitmap(1); \
    return S_OK;                                                            \
  }                                                                         \
  HRESULT CImageModelContainer::Get##Name(unsigned int* v) {                \
    if (!v) return E_POINTER;                                               \
    LOCKED;                                                                 \
    *v = s_.field;                                                          \
    return S_OK;                                                            \
  }
VEYRA_SHAPE(ShapeOffsetX, offsetX)
VEYRA_SHAPE(ShapeOffsetY, offsetY)
VEYRA_SHAPE(ShapeWidth, width)
VEYRA_SHAPE(ShapeHeight, height)
#undef VEYRA_SHAPE

HRESULT CImageModelContainer::SetFirstBitmapOffset(std::uint64_t offset) {
  LOCKED;
  firstBitmapOffset_ = offset;
  return S_OK;
}
void CImageModelContainer::SetUndoRedoFlag(_EdoFlag f) { doFlag_ = f; }
HRESULT CImageModelContainer::SetUndoRedoInformation(unsigned short n) {
  LOCKED;
  undoModelCount_ = n;
  return S_OK;
}
HRESULT CImageModelContainer::SetColorInfoType(short t) {
  LOCKED;
  s_.colorInfoType = t;
  return S_OK;
}

namespace {

// The line engines sit above the models: the analyzer is made by class id.
ComPtr<IHistogramAnalyzer> histogramAnalyzerFor(int pixmapType) {
  ComPtr<IVeyraCreate> create;
  const HRESULT hr = createInstance<IVeyraCreate>(CLSID_HistogramAnalyzer, create.ReleaseAndGetAddressOf());
  // Success without an object is treated as a failure too, reported as E_POINTER.
  if (FAILED(hr) || !create) ::MakeException(FAILED(hr) ? hr : E_POINTER, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  // The analyzer is set up through a four-byte record holding the pixel type, hence the copy into
  // a fixed-size integer whose address and size are passed on.
  std::int32_t record = pixmapType;
  VEYRA_CHECK(create->Create(reinterpret_cast<unsigned char*>(&record), sizeof record), create.Get());
  ComPtr<IHistogramAnalyzer> analyzer;
  VEYRA_CHECK(create.As(analyzer.ReleaseAndGetAddressOf()), create.Get());
  return analyzer;
}

}  // namespace

// Adds up all lines of a model into one array, which the caller frees with CoTaskMemFree. The lock
// is held for the whole walk, so neither the slot nor the width can change in between.
HRESULT CImageModelContainer::GetHistogram(unsigned short index, std::uint64_t** out, unsigned int* size) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  VEYRA_REQUIRE_OUT(size);
  *out = nullptr;
  *size = 0;
  LOCKED;
  requireIndex(index);
  const int bpp = bytesPerPixelOf(static_cast<_EPixmapType>(s_.props[index].usPixmapType));
  // One byte per pixel gives 256 bins, two give 4096, any other size 0. With 0 bins one element is
  // still allocated, so the caller gets a non-null pointer with size 0.
  const unsigned bins = bpp == 1 ? 256u : bpp == 2 ? 4096u : 0u;
  // The caller's array only once it is complete: a failed walk hands out nothing.
  std::unique_ptr<std::uint64_t, void (*)(void*)> counts(
      static_cast<std::uint64_t*>(CoTaskMemAlloc(sizeof(std::uint64_t) * std::max(1u, bins))), CoTaskMemFree);
  if (!counts) throw std::bad_alloc();
  // CoTaskMemAlloc does not clear its memory. For an empty slot these zeros are the whole result.
  std::fill_n(counts.get(), bins, 0);
  CImageModelBase* m = models_[index].get();
  if (bins != 0 && m) {
    // The analyzer of the model's own pixel type counts the lines as they are cached, so no
    // line changes its form; under the design lock it takes only its own and the line's.
    const ComPtr<IHistogramAnalyzer> analyzer = histogramAnalyzerFor(s_.props[index].usPixmapType);
    for (int x = 0; x < static_cast<int>(s_.width); ++x) {
      ILineData* line = nullptr;
      // Package 0 and the other packages use different read calls, and the discard below has to be
      // the partner of the read chosen here.
      VEYRA_CHECK(s_.package ? m->ReadLinesFromSecondaryPackages(x, 1, &line) : m->ReadLines(x, 1, &line), self());
      // The result is checked only after the line is released and discarded, so a failing analyzer
      // leaves no line held.
      const HRESULT hr = analyzer->Do(line, counts.get());
      line->Release();
      s_.package ? m->DiscardLinesFromSecondaryPackages(x, 1) : m->DiscardLines(x, 1);
      VEYRA_CHECK(hr, analyzer.Get());
    }
  }
  *out = counts.release();
  *size = bins;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainer::GetCachedNrOfLines(unsigned int* out) {
  if (!out) return E_POINTER;
  // While the cache is smaller than the width, one block less is reported. With 256 cached lines
  // in blocks of 16, a width of 1024 gives 240 and a width of 200 gives 256.
  LOCKED;
  *out = s_.cachedLines < s_.width ? s_.cachedLines - s_.linesPerBlock : s_.cachedLines;
  return S_OK;
}

HRESULT CImageModelContainer::UpdateDropPixel(int drop) {
  LOCKED;
  s_.drop = drop;
  return S_OK;
}

// Finds the first filled slot of a type. With loadedOnly the entry must be loaded and may be
// temporary; without it the entry must be permanent and may be unloaded. Finding nothing is a
// success with a null model and index -1; a model found carries a reference for the caller.
HRESULT CImageModelContainer::firstOfType(int type, bool loadedOnly, IImageModel** out, short* index) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  VEYRA_REQUIRE_OUT(index);
  LOCKED;
  *out = nullptr;
  *index = -1;
  for (std::size_t i = 0; i < s_.props.size(); ++i) {
    const auto& p = s_.props[i];
    const bool match = p.usModelType == type && (loadedOnly ? p.boLoaded != 0 : !p.boTemporary);
    if (match && models_[i]) {
      *out = models_[i].get();
      (*out)->AddRef();
      *index = static_cast<short>(i);
      break;
    }
  }
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainer::GetQuickMask(IImageModel** m, short* i) { return firstOfType(9, false, m, i); }
HRESULT CImageModelContainer::GetAlphaMask(IImageModel** m, short* i) { return firstOfType(3, false, m, i); }
HRESULT CImageModelContainer::GetEditProtectionModel(IImageModel** m, short* i) { return firstOfType(8, true, m, i); }
HRESULT CImageModelContainer::GetModelForChangeColor(IImageModel** m, short* i) { return firstOfType(11, true, m, i); }

HRESULT CImageModelContainer::UpdateLength(unsigned short index) {
  return onModel(index, __LINE__, [&] {
    // An empty slot keeps the size it had, and the call still succeeds.
    if (models_[index]) s_.props[index].ui64ModelSize = models_[index]->GetBitmapSize();
  });
}

HRESULT CImageModelContainer::SetWriteDirectlyIntoFile(char directly) {
  LOCKED;
  s_.writeDirectly = directly != 0;
  // Switching direct writing off also forgets the placement; switching it on does not set it,
  // which is left to StartProcessingPackage.
  if (!s_.writeDirectly) directPlaced_ = false;
  return S_OK;
}

HRESULT CImageModelContainer::CreateBitmapForModel(unsigned short index) {
  VEYRA_COM_TRY
  _EPixmapType type = PixmapType_None;
  {
    LOCKED;
    requireIndex(index);
    // The pixel type is copied out under the lock because the memory recalculation below runs
    // without it.
    type = static_cast<_EPixmapType>(s_.props[index].usPixmapType);
  }
  memoryRecalculation(type, static_cast<short>(s_.package));
  LOCKED;
  requireIndex(index);  // models may have gone while the lock was let go
  VEYRA_REQUIRE_IN(models_[index]);
  models_[index]->CreateBitmapForModel();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Marks the entry loaded, has memory recalculated for its pixel type, loads the lines and only
// then shows the model and tells the design. The flag is set first, so it is already visible
// during the recalculation.
HRESULT CImageModelContainer::LoadModel(unsigned short index) {
  VEYRA_COM_TRY
  informDesign(ObserverEvent_BeforeDocChanged, nullptr, 0);
  _EPixmapType type = PixmapType_None;
  {
    LOCKED;
    requireIndex(index);
    s_.props[index].boLoaded = 1;
    type = static_cast<_EPixmapType>(s_.props[index].usPixmapType);
  }
  memoryRecalculation(type, static_cast<short>(s_.package));
  unsigned short kind = 0;
  {
    LOCKED;
    requireIndex(index);  // models may have gone while the lock was let go
    VEYRA_REQUIRE_IN(models_[index]);
    models_[index]->LoadModel();
    kind = s_.props[index].usModelType;
  }
  showModel(s_.pattern, s_.header, s_.package, index, true);
  // Four 16-bit values make the 8 bytes passed on: model 1 of kind 1 in package 2 is sent as 2, 1,
  // 1, 0.
  const unsigned short data[4] = {s_.package, index, kind, 0};
  informDesign(ObserverEvent_LoadModel, data, 8);
  if (s_.pattern) {
    VEYRA_CHECK(s_.pattern->UpdateStructForOverlayCalc(1), s_.pattern);
    VEYRA_CHECK(s_.pattern->SetModifiedFlag(1), s_.pattern);
  }
  if (s_.header) VEYRA_CHECK(s_.header->SetModifiedExceptBitmap(1), s_.header);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainer::UnloadModel(unsigned short index) {
  VEYRA_COM_TRY
  informDesign(ObserverEvent_BeforeDocChanged, nullptr, 0);
  unsigned short kind = 0;
  {
    LOCKED;
    requireIndex(index);
    VEYRA_REQUIRE_IN(models_[index]);
    // Saving has to come before freeing, otherwise changed lines would be lost with their memory.
    models_[index]->SaveModel();
    models_[index]->FreeLineMemory();
    s_.props[index].boLoaded = 0;
    kind = s_.props[index].usModelType;
  }
  // No pixel type and package -1, as no model is being brought in here; the call comes after the
  // lines have been freed and the lock released.
  memoryRecalculation(PixmapType_None, -1);
  showModel(s_.pattern, s_.header, s_.package, index, false);
  const unsigned short data[4] = {s_.package, index, kind, 0};
  informDesign(ObserverEvent_UnloadModel, data, 8);
  if (s_.pattern) {
    VEYRA_CHECK(s_.pattern->UpdateStructForOverlayCalc(1), s_.pattern);
    VEYRA_CHECK(s_.pattern->SetModifiedFlag(1), s_.pattern);
  }
  if (s_.header) VEYRA_CHECK(s_.header->SetModifiedExceptBitmap(1), s_.header);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainer::SetBkgStructure(char b) {
  LOCKED;
  s_.bkgStructure = b != 0;
  return S_OK;
}
HRESULT CImageModelContainer::GetBkgStructure(char* b) {
  if (!b) return E_POINTER;
  LOCKED;
  *b = s_.bkgStructure ? 1 : 0;
  return S_OK;
}

// Counted afresh from the slots that are filled, not deleted and not virtual; the number given to
// SetNrOfStoredLineTables plays no part. Of four filled slots with one virtual and one deleted, 2
// are reported.
HRESULT CImageModelContainer::GetNrOfStoredLineTables(unsigned short* out) {
  if (!out) return E_POINTER;
  LOCKED;
  *out = 0;
  for (std::size_t i = 0; i < s_.props.size(); ++i)
    if (models_[i] && s_.props[i].boNonDeleted && !s_.props[i].boVirtual) ++*out;
  return S_OK;
}
HRESULT CImageModelContainer::SetNrOfStoredLineTables(unsigned short n) {
  LOCKED;
  storedLineTables_ = n;
  return S_OK;
}

}  // namespace veyra::models

using CImageModelContainer_ = veyra::models::CImageModelContainer;
// The class id and both program ids are the names under which COM clients create this class, so
// changing one cuts off those that use it.
VEYRA_REGISTER_CLASS(CImageModelContainer_, "{FFAFA97F-B130-11D3-A326-0008C799819E}", "Model.ImageModelContainer.1",
                     "Model.ImageModelContainer", "")
