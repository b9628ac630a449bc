// The vector list and the models of the design: taking a model out of the objects,
// renumbering after a model was deleted, the objects lying in models, and the colours
// of objects that move into another package.
#include <memory>

#include "funclib/design_utils/model_queries_opacity.h"
#include "platform/memory.h"
#include "vector_obj_list_p.h"

namespace veyra::vectorlist {

namespace {

struct TaskMemFree {
  void operator()(void* p) const { CoTaskMemFree(p); }
};
template <class T>
using TaskMem = std::unique_ptr<T[], TaskMemFree>;

template <class T>
TaskMem<T> adoptTaskMem(T* p) {
  return TaskMem<T>(p);
}

// Buffers handed to an object's setter; the object copies them.
template <class T>
std::vector<T> copyOf(const T* p, std::size_t n) {
  return p ? std::vector<T>(p, p + n) : std::vector<T>(n);
}

using ModelListGetter = HRESULT (IVectorObj::*)(unsigned short*, unsigned short**);
using ModelListSetter = HRESULT (IVectorObj::*)(unsigned short, unsigned short*);
using ColourGetter = HRESULT (IVectorObj::*)(unsigned short*, unsigned short**, unsigned int**, unsigned int**);
using ColourSetter = HRESULT (IVectorObj::*)(unsigned short, unsigned short*, unsigned int*, unsigned int*);

void lowerModelsAbove(IVectorObj* obj, std::uint16_t deleted, ModelListGetter get, ModelListSetter set) {
  unsigned short n = 0;
  unsigned short* raw = nullptr;
  VEYRA_CHECK((obj->*get)(&n, &raw), obj);
  const TaskMem<unsigned short> held = adoptTaskMem(raw);
  if (n == 0 || !raw) return;
  std::vector<unsigned short> models = copyOf(raw, n);
  for (unsigned short& m : models)
    if (m > deleted) --m;
  VEYRA_CHECK((obj->*set)(n, models.data()), obj);
}

// What the opacities of a package give where no model object is.
constexpr unsigned kNoModelOpacity = 0xFFFFFFFFu;

// A model's colour value weighted by the model's opacity (in percent), truncated.
unsigned int weighted(unsigned int value, unsigned int opacityPercent) {
  // In 64 bits and by integer division: the product of a full 32-bit value and the
  // opacity must neither wrap nor come out one below the exact quotient.
  return static_cast<unsigned int>(std::uint64_t{value} * opacityPercent / 100u);
}

void remapColours(IVectorObj* obj, const std::vector<ModelPair>& pairs, const std::vector<unsigned>& opacities,
                  ColourGetter get, ColourSetter set) {
  unsigned short n = 0;
  unsigned short* rawModels = nullptr;
  unsigned int* rawTypes = nullptr;
  unsigned int* rawValues = nullptr;
  VEYRA_CHECK((obj->*get)(&n, &rawModels, &rawTypes, &rawValues), obj);
  const TaskMem<unsigned short> m = adoptTaskMem(rawModels);
  const TaskMem<unsigned int> t = adoptTaskMem(rawTypes);
  const TaskMem<unsigned int> v = adoptTaskMem(rawValues);
  if (n == 0 || !rawModels || !rawValues) return;
  std::vector<unsigned short> models = copyOf(rawModels, n);
  std::vector<unsigned int> types = copyOf(rawTypes, n);
  std::vector<unsigned int> values = copyOf(rawValues, n);
  bool changed = false;
  for (unsigned short k = 0; k < n; ++k)
    for (const ModelPair& p : pairs) {
      if (models[k] != p.source) continue;
      // A model the package does not know, or holds no object for, keeps its value.
      const unsigned opacity =
          p.source < opacities.size() && opacities[p.source] != kNoModelOpacity ? opacities[p.source] : 100u;
      models[k] = p.destination;
      values[k] = weighted(values[k], opacity);
      changed = true;
      break;
    }
  if (changed) VEYRA_CHECK((obj->*set)(n, models.data(), types.data(), values.data()), obj);
}

struct ModelHit {
  bool found = false;
  unsigned int marks = 0;
};

ModelHit lookInModel(IVectorObj* obj, std::uint16_t model, std::uint16_t package) {
  char found = 0, multiple = 0, touchFit = 0;
  VEYRA_CHECK(obj->IsThisVectorInModel(model, package, &found, &multiple, &touchFit), obj);
  ModelHit hit;
  hit.found = found != 0;
  if (multiple) hit.marks |= ModelIndex_Multiple;
  if (touchFit) hit.marks |= ModelIndex_TouchFit;
  return hit;
}

}  // namespace

bool CVectorObjList::isVectorObjOfPackage(IVectorObj* obj, std::uint16_t package) const {
  return obj && renderModeOf(obj) == ObjRenderMode_Vector && packageOf(obj) == package;
}

void CVectorObjList::moveColoursToPackage(std::uint32_t start, std::uint32_t end, std::uint16_t srcPackage,
                                          std::uint16_t dstPackage, const std::vector<ModelPair>& pairs) {
  const std::vector<unsigned> opacities =
      pairs.empty() ? std::vector<unsigned>{} : GetModelOpacitiesOfPackage(design_.Get(), srcPackage);
  for (std::uint32_t i = start; i <= end; ++i) {
    IVectorObj* obj = objects_[i].Get();
    if (!obj) continue;
    VEYRA_CHECK(obj->SetPackageNr(dstPackage), obj);
    if (pairs.empty()) continue;
    remapColours(obj, pairs, opacities, &IVectorObj::GetStrokeColor, &IVectorObj::SetStrokeColor);
    remapColours(obj, pairs, opacities, &IVectorObj::GetFillColor, &IVectorObj::SetFillColor);
  }
}

HRESULT CVectorObjList::DeselectModelInAllObjects(unsigned short u_usPackage, unsigned short u_usModel) {
  // Only the design's own list (sub id 0) keeps its objects' models; the other lists have
  // no models to look after.
  if (GetSubID() != 0) return E_NOTIMPL;
  VEYRA_COM_TRY
  removingModels_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{removingModels_};
  for (std::uint32_t i = 0; i < objects_.size();) {
    IVectorObj* obj = objects_[i].Get();
    if (!isVectorObjOfPackage(obj, u_usPackage)) {
      ++i;
      continue;
    }
    char found = 0, multiple = 0;
    VEYRA_CHECK(obj->DeselectModel(u_usModel, &found, &multiple), obj);
    if (found && !multiple) {
      // The object lay in this model only: it goes, and its index holds the next one.
      VEYRA_CHECK(DestroyObject(i), static_cast<IVectorObjList*>(this));
      continue;
    }
    ++i;
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjList::UpdateModelNrs(unsigned short u_usPackage, unsigned short u_usDeletedModel) {
  VEYRA_COM_TRY
  for (const ComPtr<IVectorObj>& o : objects_) {
    if (!o || packageOf(o.Get()) != u_usPackage) continue;
    lowerModelsAbove(o.Get(), u_usDeletedModel, &IVectorObj::GetSelectedModels, &IVectorObj::SetSelectedModels);
    lowerModelsAbove(o.Get(), u_usDeletedModel, &IVectorObj::GetSelectedFillModels, &IVectorObj::SetSelectedFillModels);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjList::HasModelVectorObjs(unsigned short u_usModel, unsigned short u_usPackage, char* u_pboHas) {
  // As above: only the design's own list knows models.
  if (GetSubID() != 0) return E_NOTIMPL;
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pboHas);
  *u_pboHas = 0;
  for (const ComPtr<IVectorObj>& o : objects_) {
    if (!o || renderModeOf(o.Get()) != ObjRenderMode_Vector) continue;
    if (lookInModel(o.Get(), u_usModel, u_usPackage).found) {
      *u_pboHas = 1;
      break;
    }
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjList::GetIndexesOfModels(unsigned short u_usPackage, unsigned int u_uiNrOfModels,
                                           unsigned short* u_pusModels, unsigned int* u_puiCount,
                                           unsigned int** u_ppuiIdx) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_puiCount);
  VEYRA_REQUIRE_OUT(u_ppuiIdx);
  *u_puiCount = 0;
  *u_ppuiIdx = nullptr;
  if (u_uiNrOfModels == 0) return S_OK;
  VEYRA_REQUIRE_IN(u_pusModels);
  std::vector<unsigned int> found;
  for (std::uint32_t i = 0; i < objects_.size(); ++i) {
    IVectorObj* obj = objects_[i].Get();
    if (!isVectorObjOfPackage(obj, u_usPackage)) continue;
    for (unsigned int k = 0; k < u_uiNrOfModels; ++k) {
      const ModelHit hit = lookInModel(obj, u_pusModels[k], u_usPackage);
      if (!hit.found) continue;
      found.push_back(i | hit.marks);
      break;
    }
  }
  if (found.empty()) return S_OK;
  auto* out = static_cast<unsigned int*>(CoTaskMemAlloc(found.size() * sizeof(unsigned int)));
  if (!out) throw std::bad_alloc();
  std::copy(found.begin(), found.end(), out);
  *u_ppuiIdx = out;
  *u_puiCount = static_cast<unsigned int>(found.size());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::vectorlist
