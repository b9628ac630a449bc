// The vector object list: creation, the object array, placement of vector objects in
// their package's top-level group, removal and the design's events.
#include "vector_obj_list_p.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "error_numbers.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/text_manager.h"
#include "framework/out_param.h"
#include "framework/plugin_end.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"
#include "stored_form_p.h"
#include "tagfile/bin_archiver.h"

namespace veyra::vectorlist {

namespace {
constexpr int kDefaultGroupNameText = 450;
constexpr int kRepairTitleText = 487;
constexpr int kSubGroupsRepairedText = 495;
}  // namespace

_EObjRenderMode renderModeOf(IVectorObj* obj) {
  _EObjRenderMode mode = ObjRenderMode_Bitmap;
  VEYRA_CHECK(obj->GetObjRenderMode(&mode), obj);
  return mode;
}

std::uint16_t packageOf(IVectorObj* obj) {
  unsigned short package = 0;
  VEYRA_CHECK(obj->GetPackageNr(&package), obj);
  return package;
}

CVectorObjList::CVectorObjList()
    : ComObject(stored::kVectorListMain, static_cast<short>(0), stored::kVectorListVersion) {
  GetObserver();
  holdSelf();
}

CVectorObjList::~CVectorObjList() {
  if (root_) root_->detachOwner();
}

bool CVectorObjList::isRaw() const { return GetSubID() == stored::kRawListSub; }
bool CVectorObjList::isVectorList() const {
  // Both list ids carry the 64-bit length bit already; a record read back keeps it.
  return (GetMainID() | CTagFileObject::kLength64Flag) == stored::kVectorListMain;
}

CGroupInfoList* CVectorObjList::ownList(IVectorGrpList* list) {
  if (!list) return nullptr;
  CGroupInfoList* impl = CGroupInfoList::implOf(list);
  if (!impl || !root_ || impl->rootOfTree() != root_.Get()) VEYRA_THROW(err::UnknownName);
  return impl;
}

void CVectorObjList::checkSlot(std::uint32_t idx) const {
  if (idx >= objects_.size()) VEYRA_THROW(err::IndexOutOfRange);
}

void CVectorObjList::ensureRoot() {
  if (!root_) root_ = ComPtr<CGroupInfoList>(new CGroupInfoList(this, nullptr, 0));
}

HRESULT CVectorObjList::Create(unsigned char* u_pbyCreateInfo, unsigned int) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pbyCreateInfo);
  _VectorObjListCreateInfo info{};
  std::memcpy(&info, u_pbyCreateInfo, sizeof info);
  VEYRA_REQUIRE_IN(info.pPattern);
  AddObserverTo(info.pPattern, 0);
  design_ = ComPtr<IPattern>(info.pPattern);
  if (info.uiKind == VectorObjListKind_Annotation) {
    SetMainID(stored::kAnnotationListMain);
    SetSubID(0);
    SetVersion(stored::kAnnotationListVersion);
    return S_OK;
  }
  ensureRoot();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// ---- helpers

void CVectorObjList::inform(_EObserverEvent event, const std::uint32_t* index) {
  ComPtr<IObserving> observing;
  if (!design_ || FAILED(queryInterface(design_.Get(), &observing)) || !observing) return;
  std::uint32_t data = index ? *index : 0;
  VEYRA_CHECK(observing->InformObservers(event, index ? reinterpret_cast<unsigned char*>(&data) : nullptr,
                                         index ? static_cast<int>(sizeof data) : 0),
              observing.Get());
}

void CVectorObjList::markModified() {
  if (design_) VEYRA_CHECK(design_->SetModifiedFlag(1), design_.Get());
}

void CVectorObjList::informGroupingChanged(std::uint32_t index) {
  inform(ObserverEvent_VectorObjGroupingChanged, &index);
}

QString CVectorObjList::designPath() {
  QString path;
  if (design_ && FAILED(design_->GetName(&path))) path.clear();
  return path;
}

QString CVectorObjList::defaultGroupName() {
  if (!defaultNameFetched_) {
    defaultNameFetched_ = true;
    ComPtr<ITextManager> texts;
    DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
    if (texts) texts->GetString(kDefaultGroupNameText, &defaultName_);
  }
  return defaultName_;
}

void CVectorObjList::tellSubGroupsRepaired() {
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
  if (!texts) return;  // nobody to tell
  QString title, text;
  VEYRA_CHECK(texts->GetString(kRepairTitleText, &title), texts.Get());
  VEYRA_CHECK(texts->GetString(kSubGroupsRepairedText, &text), texts.Get());
  // The text manager only logs the message in a background job or without a screen, so
  // the repair never waits for a user who is not there.
  VEYRA_CHECK(texts->SetCustomDialog(title, text, MB_ICONINFORMATION), texts.Get());
}

ComPtr<IVectorObj> CVectorObjList::cloneOf(IVectorObj* obj) {
  VEYRA_REQUIRE_IN(obj);
  ComPtr<IVectorObj> clone;
  VEYRA_CHECK(obj->CloneForList(1, clone.ReleaseAndGetAddressOf(), design_.Get()), obj);
  if (!clone) VEYRA_THROW(framework::err::Unexpected);
  return clone;
}

namespace {

ComPtr<IImageModelContainerHeader> headerOf(IPattern* design) {
  ComPtr<IImageModelContainerHeader> header;
  if (design) VEYRA_CHECK(design->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), design);
  if (!header) VEYRA_THROW(CVeyraException::NullPointer);
  return header;
}

}  // namespace

std::uint16_t CVectorObjList::positionOfPackage(std::uint16_t package) {
  const ComPtr<IImageModelContainerHeader> header = headerOf(design_.Get());
  unsigned short position = 0;
  VEYRA_CHECK(header->GetPackagePosition(package, &position), header.Get());
  return position;
}

std::uint16_t CVectorObjList::packageAtPosition(std::uint16_t position) {
  const ComPtr<IImageModelContainerHeader> header = headerOf(design_.Get());
  unsigned short package = 0;
  VEYRA_CHECK(header->GetPackageFromPosition(position, &package), header.Get());
  return package;
}

GroupRec* CVectorObjList::topLevel(std::uint16_t position) {
  if (!root_ || position >= root_->records().size()) return nullptr;
  return &root_->records()[position];
}

void CVectorObjList::endObject(ComPtr<IVectorObj> obj) {
  if (!obj) return;
  ComPtr<IPlugIn> plugin;
  if (FAILED(queryInterface(obj.Get(), &plugin)) || !plugin) return;  // only released
  obj = nullptr;
  veyra::finalDestroy(plugin);
}

ComPtr<IVectorObj> CVectorObjList::takeOut(std::uint32_t idx) {
  checkSlot(idx);
  ComPtr<IVectorObj> obj = std::move(objects_[idx]);
  objects_.erase(objects_.begin() + idx);
  return obj;
}

void CVectorObjList::moveObject(std::uint32_t from, std::uint32_t to) {
  checkSlot(from);
  checkSlot(to);
  auto b = objects_.begin();
  if (from < to)
    std::rotate(b + from, b + from + 1, b + to + 1);
  else if (from > to)
    std::rotate(b + to, b + from, b + from + 1);
}

void CVectorObjList::destroyObjectAt(std::uint32_t index) {
  if (isRaw())
    takeOut(index);
  else
    endObject(takeOut(index));
}

void CVectorObjList::endAllObjects() {
  std::vector<ComPtr<IVectorObj>> objects = std::move(objects_);
  objects_.clear();
  for (ComPtr<IVectorObj>& o : objects)
    if (!isRaw()) endObject(std::move(o));
}

// The objects keep the design's repeat, drop and resolution from their binding and draw
// their repeat copies by them: a change of the design's geometry binds them again, before the
// view redraws, so that they follow at once (as the picture's copies do) and not only once
// the design is reopened.
void CVectorObjList::followDesignGeometry() {
  if (isRaw()) return;
  for (const ComPtr<IVectorObj>& o : objects_)
    if (o)
      VEYRA_CHECK(o->SetVectorObjDataForCloneForList(VecObjCopyMode_SavedDataAndPtrs, design_.Get(), nullptr), o.Get());
}

void CVectorObjList::removeEmptySlots(bool adaptTree) {
  for (std::uint32_t i = static_cast<std::uint32_t>(objects_.size()); i-- > 0;) {
    if (objects_[i]) continue;
    objects_.erase(objects_.begin() + i);
    if (adaptTree && root_) root_->removeObjectIdx(i);
  }
}

// ---- lifetime

// GetFinalDestroy always answers, so its unmarshalled fallback has nothing to give.
HRESULT CVectorObjList::GetFinalDestroyUnMshld(int*) { return E_NOTIMPL; }

HRESULT CVectorObjList::GetFinalDestroy(IFinalDestroy** u_ppFinalDestroy) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppFinalDestroy);
  *u_ppFinalDestroy = this;
  AddRef();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjList::Destroy() {
  VEYRA_COM_TRY
  endAllObjects();
  if (root_) {
    root_->clearRecords(0);
  }
  InformObservers(ObserverEvent_Destroy, nullptr, 0);
  if (design_) {
    RemoveObserverFrom(design_.Get(), 1);
    design_ = nullptr;
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjList::InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                                       int u_inDataSize) {
  InformedActionGuard guard(*this);
  if (!guard.entered()) return S_OK;
  VEYRA_COM_TRY
  if (!design_) return S_OK;
  switch (u_eReason) {
    case ObserverEvent_Destroy:
      if (!IsSameObserver(u_ulInfoSource, design_.Get())) return S_OK;
      RemoveObserverFrom(design_.Get(), 1);
      design_ = nullptr;
      InformObservers(ObserverEvent_Destroy, nullptr, 0);
      endAllObjects();
      return S_OK;
    case ObserverEvent_PackageSequenceChanged: {
      if (!hasTree() || !u_pvData || u_inDataSize < 4) return S_OK;
      std::uint16_t from = 0, to = 0;
      std::memcpy(&from, u_pvData, 2);
      std::memcpy(&to, u_pvData + 2, 2);
      auto& recs = root_->records();
      if (from >= recs.size() || to >= recs.size() || from == to) return S_OK;
      GroupRec moved = std::move(recs[from]);
      recs.erase(recs.begin() + from);
      recs.insert(recs.begin() + to, std::move(moved));
      root_->relink();
      return S_OK;
    }
    case ObserverEvent_AddPackage:
      if (hasTree()) root_->records().emplace_back();
      return S_OK;
    case ObserverEvent_DropChanged:
    case ObserverEvent_RawDataChanged: followDesignGeometry(); return S_OK;
    case ObserverEvent_PatternValidityChanged:
      if (isVectorList() && u_pvData && u_inDataSize >= 1 && u_pvData[0] && root_ && root_->records().empty()) {
        unsigned short packages = 0;
        VEYRA_CHECK(design_->GetNrOfPackages(&packages), design_.Get());
        root_->records().resize(packages);
      }
      return S_OK;
    default: return S_OK;
  }
  VEYRA_COM_CATCH(*this)
}

// ---- reading

HRESULT CVectorObjList::GetNrOfObjects(unsigned int* u_puiCount) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_puiCount);
  *u_puiCount = static_cast<unsigned int>(objects_.size());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjList::GetObject(unsigned int u_uiIdx, IVectorObj** u_ppObj) {
  if (!u_ppObj) return E_POINTER;
  VEYRA_COM_TRY
  *u_ppObj = nullptr;
  checkSlot(u_uiIdx);
  *u_ppObj = ComPtr<IVectorObj>(objects_[u_uiIdx]).Detach();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

namespace {

unsigned long observerIdOf(IUnknown* obj) {
  ComPtr<IObserverSink> sink;
  unsigned long id = 0;
  if (obj && SUCCEEDED(queryInterface(obj, &sink)) && sink) VEYRA_CHECK(sink->GetObserverID(&id), sink.Get());
  return id;
}

}  // namespace

HRESULT CVectorObjList::GetIndexOfObject(IVectorObj* u_pObj, unsigned int* u_puiIdx) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_puiIdx);
  *u_puiIdx = kNoIndex;
  const unsigned long id = observerIdOf(u_pObj);
  for (std::uint32_t i = 0; i < objects_.size(); ++i)
    if (id && objects_[i] && observerIdOf(objects_[i].Get()) == id) {
      *u_puiIdx = i;
      return S_OK;
    }
  VEYRA_THROW(err::UnknownName);
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjList::GetIndexesOfObjects(IVectorObj** u_ppObjs, unsigned int u_uiNrOfObjs, unsigned int* u_puiIdx) {
  VEYRA_COM_TRY
  if (u_uiNrOfObjs == 0) return S_OK;
  VEYRA_REQUIRE_IN(u_ppObjs);
  VEYRA_REQUIRE_OUT(u_puiIdx);
  std::vector<unsigned long> ids(objects_.size());
  for (std::size_t i = 0; i < objects_.size(); ++i) ids[i] = objects_[i] ? observerIdOf(objects_[i].Get()) : 0;
  for (unsigned int k = 0; k < u_uiNrOfObjs; ++k) {
    const unsigned long id = observerIdOf(u_ppObjs[k]);
    const auto it = id ? std::find(ids.begin(), ids.end(), id) : ids.end();
    u_puiIdx[k] = it == ids.end() ? kNoIndex : static_cast<unsigned int>(it - ids.begin());
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjList::GetNrOfInvalidObjects(unsigned int* u_puiCount) {
  return putOut(*this, u_puiCount, invalidObjects_);
}

HRESULT CVectorObjList::IsDuringRemoveModels(char* u_pboRemoving) {
  return putOut(*this, u_pboRemoving, removingModels_);
}

HRESULT CVectorObjList::GetVectorGrpList(IVectorGrpList** u_ppList) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppList);
  *u_ppList = nullptr;
  if (!root_) VEYRA_THROW(framework::err::Unexpected);
  *u_ppList = ComPtr<IVectorGrpList>(root_.Get()).Detach();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjList::GetObjectNrsOfPackage(unsigned short u_usPackage, unsigned int* u_puiCount,
                                              unsigned int* u_puiStart) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_puiCount);
  VEYRA_REQUIRE_OUT(u_puiStart);
  *u_puiCount = 0;
  *u_puiStart = kNoIndex;
  const GroupRec* r = topLevel(positionOfPackage(u_usPackage));
  if (r && !r->empty()) {
    *u_puiStart = r->start;
    *u_puiCount = r->size();
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// ---- adding

std::uint32_t CVectorObjList::place(IVectorObj* obj, ComPtr<IVectorObj>* stored) {
  VEYRA_REQUIRE_IN(obj);
  const _EObjRenderMode mode = renderModeOf(obj);
  ComPtr<IVectorObj> clone = cloneOf(obj);
  if (stored) *stored = clone;
  if (mode != ObjRenderMode_Vector) {
    objects_.push_back(std::move(clone));
    return kNoIndex;
  }
  GroupRec* r = topLevel(positionOfPackage(packageOf(clone.Get())));
  if (!r) {
    // A package without a top-level group takes no vector objects.
    if (stored) *stored = nullptr;
    endObject(std::move(clone));
    return kNoIndex;
  }
  const auto n = static_cast<std::uint32_t>(objects_.size());
  if (r->empty() || r->end == n - 1) {
    objects_.push_back(std::move(clone));
    if (r->empty()) r->start = n;
    r->end = n;
    return kNoIndex;
  }
  const std::uint32_t at = r->end + 1;
  objects_.insert(objects_.begin() + at, std::move(clone));
  root_->adaptForAppendAfter(at - 1);
  return at;
}

HRESULT CVectorObjList::AppendObject(IVectorObj* u_pObj) {
  VEYRA_COM_TRY
  if (isRaw()) {
    VEYRA_REQUIRE_IN(u_pObj);
    objects_.emplace_back(u_pObj);
    return S_OK;
  }
  const std::uint32_t at = place(u_pObj, nullptr);
  markModified();
  if (indexEventEnabled_) inform(ObserverEvent_VectorObjIdxChanged, at == kNoIndex ? nullptr : &at);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjList::AppendObjects(IVectorObj** u_ppObjs, unsigned int u_uiNrOfObjs) {
  VEYRA_COM_TRY
  if (u_uiNrOfObjs == 0) return S_OK;
  VEYRA_REQUIRE_IN(u_ppObjs);
  if (isRaw()) {
    for (unsigned int i = 0; i < u_uiNrOfObjs; ++i) objects_.emplace_back(u_ppObjs[i]);
    return S_OK;
  }
  std::uint32_t first = kNoIndex;
  for (unsigned int i = 0; i < u_uiNrOfObjs; ++i) {
    const std::uint32_t at = place(u_ppObjs[i], nullptr);
    if (i == 0) first = at;
  }
  markModified();
  inform(ObserverEvent_VectorObjIdxChanged, &first);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjList::AppendAndGetObject(IVectorObj* u_pObj, unsigned int* u_puiIdx, IVectorObj** u_ppStored) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_puiIdx);
  VEYRA_REQUIRE_OUT(u_ppStored);
  *u_ppStored = nullptr;
  ComPtr<IVectorObj> stored;
  std::uint32_t at = kNoIndex;
  if (isRaw()) {
    VEYRA_REQUIRE_IN(u_pObj);
    objects_.emplace_back(u_pObj);
    stored = u_pObj;
  } else {
    at = place(u_pObj, std::addressof(stored));
    markModified();
  }
  *u_puiIdx = at != kNoIndex ? at : static_cast<unsigned int>(objects_.size()) - 1;
  *u_ppStored = stored.Detach();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjList::RawAppendObject(IVectorObj* u_pObj) {
  VEYRA_COM_TRY
  objects_.push_back(cloneOf(u_pObj));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjList::InsertObjects(IVectorObj** u_ppObjs, unsigned int u_uiNrOfObjs, unsigned int u_uiIdx,
                                      IVectorGrpList* u_pGroupList, unsigned int u_uiGroupIdx) {
  VEYRA_COM_TRY
  if (u_uiNrOfObjs == 0) return S_OK;
  VEYRA_REQUIRE_IN(u_ppObjs);
  if (u_uiIdx > objects_.size()) VEYRA_THROW(err::IndexOutOfRange);
  VEYRA_REQUIRE_IN(u_ppObjs[0]);
  const bool vector = renderModeOf(u_ppObjs[0]) == ObjRenderMode_Vector;
  CGroupInfoList* group = ownList(u_pGroupList);
  std::uint32_t groupIdx = u_uiGroupIdx;
  std::uint32_t at = u_uiIdx;
  for (unsigned int i = 0; i < u_uiNrOfObjs; ++i) {
    ComPtr<IVectorObj> clone = cloneOf(u_ppObjs[i]);
    if (vector && hasTree()) {
      GroupRec* top = topLevel(positionOfPackage(packageOf(clone.Get())));
      if (!top) {
        endObject(std::move(clone));
        continue;
      }
      if (!group) {
        const GroupRef deepest = at < objects_.size() ? root_->findDeepestListAndIdx(at) : GroupRef{};
        group = deepest.list ? deepest.list : root_.Get();
        groupIdx = deepest.list ? deepest.idx : static_cast<std::uint32_t>(top - root_->records().data());
      }
      objects_.insert(objects_.begin() + at, std::move(clone));
      root_->adaptForInsertAt(at, group, groupIdx);
    } else {
      objects_.insert(objects_.begin() + at, std::move(clone));
    }
    ++at;
  }
  markModified();
  inform(ObserverEvent_VectorObjIdxChanged, &u_uiIdx);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjList::InsertObject(IVectorObj* u_pObj, unsigned int u_uiIdx, IVectorGrpList* u_pGroupList,
                                     unsigned int u_uiGroupIdx) {
  return InsertObjects(&u_pObj, 1, u_uiIdx, u_pGroupList, u_uiGroupIdx);
}

HRESULT CVectorObjList::RawInsertObject(IVectorObj* u_pObj, unsigned int u_uiIdx) {
  VEYRA_COM_TRY
  if (u_uiIdx > objects_.size()) VEYRA_THROW(err::IndexOutOfRange);
  objects_.insert(objects_.begin() + u_uiIdx, cloneOf(u_pObj));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjList::ForcedRawInsertObject(IVectorObj* u_pObj, unsigned int u_uiIdx) {
  VEYRA_COM_TRY
  ComPtr<IVectorObj> clone = cloneOf(u_pObj);
  if (u_uiIdx >= objects_.size()) objects_.resize(std::size_t{u_uiIdx} + 1);
  objects_.insert(objects_.begin() + u_uiIdx, std::move(clone));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// ---- removing

HRESULT CVectorObjList::RemoveObject(unsigned int u_uiIdx) {
  VEYRA_COM_TRY
  ComPtr<IVectorObj> obj = takeOut(u_uiIdx);
  if (obj && root_ && renderModeOf(obj.Get()) == ObjRenderMode_Vector) root_->removeObjectIdx(u_uiIdx);
  markModified();
  inform(ObserverEvent_VectorObjIdxChanged);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjList::DestroyObject(unsigned int u_uiIdx) {
  VEYRA_COM_TRY
  ComPtr<IVectorObj> obj = takeOut(u_uiIdx);
  const bool vector = obj && renderModeOf(obj.Get()) == ObjRenderMode_Vector;
  endObject(std::move(obj));
  if (vector && root_) {
    root_->removeObjectIdx(u_uiIdx);
    root_->dissolveSingleObjectGroups();
  }
  markModified();
  if (vector && indexEventEnabled_) inform(ObserverEvent_VectorObjIdxChanged);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjList::RawDestroyObject(unsigned int u_uiIdx) {
  VEYRA_COM_TRY
  if (u_uiIdx >= objects_.size()) VEYRA_THROW(err::UnknownName);
  endObject(takeOut(u_uiIdx));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjList::DestroyObjects(unsigned int* u_puiIdx, unsigned int u_uiNrOfIdx) {
  VEYRA_COM_TRY
  if (u_uiNrOfIdx == 0) return S_OK;
  VEYRA_REQUIRE_IN(u_puiIdx);
  for (unsigned int k = 0; k < u_uiNrOfIdx; ++k) {
    ComPtr<IVectorObj> obj = takeOut(u_puiIdx[k]);
    const bool vector = obj && renderModeOf(obj.Get()) == ObjRenderMode_Vector;
    endObject(std::move(obj));
    if (vector && root_) root_->removeObjectIdx(u_puiIdx[k]);
  }
  if (root_) root_->dissolveSingleObjectGroups();
  markModified();
  if (root_) inform(ObserverEvent_VectorObjIdxChanged);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjList::RemoveAllObjectsOfPackage(unsigned short u_usPackagePosition, char u_boRemoveGroup) {
  VEYRA_COM_TRY
  const GroupRec* r = topLevel(u_usPackagePosition);
  if (!r) VEYRA_THROW(err::IndexOutOfRange);
  removingModels_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{removingModels_};
  if (!r->empty()) {
    std::vector<unsigned int> indexes(r->size(), r->start);
    VEYRA_CHECK(DestroyObjects(indexes.data(), static_cast<unsigned int>(indexes.size())),
                static_cast<IVectorObjList*>(this));
  }
  if (u_boRemoveGroup) root_->removeGroupLocal(u_usPackagePosition, true);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjList::RemoveAllVectorObjects() {
  VEYRA_COM_TRY
  for (ComPtr<IVectorObj>& o : objects_) {
    if (!o || renderModeOf(o.Get()) != ObjRenderMode_Vector) continue;
    ComPtr<IVectorObj> obj = std::move(o);
    if (!isRaw()) endObject(std::move(obj));
  }
  removeEmptySlots(false);
  inform(ObserverEvent_VectorObjIdxChanged);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjList::CleanUp() {
  VEYRA_COM_TRY
  removeEmptySlots(false);
  inform(ObserverEvent_VectorObjIdxChanged);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjList::EnableEventIndexChanged(char u_boEnable) {
  VEYRA_COM_TRY
  const bool was = indexEventEnabled_;
  indexEventEnabled_ = u_boEnable != 0;
  if (!was && indexEventEnabled_) inform(ObserverEvent_VectorObjIdxChanged);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjList::CreateTopLevelGroups() {
  VEYRA_COM_TRY
  if (!root_) {
    ensureRoot();
    root_->records().emplace_back();
    return S_OK;
  }
  unsigned short packages = 0;
  if (design_) VEYRA_CHECK(design_->GetNrOfPackages(&packages), design_.Get());
  if (packages < root_->records().size())
    root_->clearRecords(packages);
  else
    root_->records().resize(packages);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjList::CloneEmpty(IVectorObjList** u_ppList) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppList);
  *u_ppList = nullptr;
  ComPtr<CVectorObjList> list(new CVectorObjList);
  if (design_) {
    list->AddObserverTo(design_.Get(), 0);
    list->design_ = design_;
  }
  *u_ppList = ComPtr<IVectorObjList>(list.Get()).Detach();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::vectorlist

using CVectorObjListClass = veyra::vectorlist::CVectorObjList;
VEYRA_REGISTER_CLASS(CVectorObjListClass, "{82EA41AD-1D38-4600-B1AA-25BEDE6E46DA}", "Stackorder.VectorObjList.1",
                     "Stackorder.VectorObjList", "")
