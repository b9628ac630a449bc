// The plug-in base's part in a run over vector objects: which packages' object groups are
// processed, in which order, and what the destination's object list takes over.
#include <algorithm>
#include <deque>

#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/vector_grp_list.h"
#include "framework/interfaces/vector_obj_list.h"
#include "plugins/base/plugin_impl.h"

namespace veyra {
namespace {

constexpr unsigned int kNoObject = 0xFFFFFFFFu;
constexpr unsigned short kNoPackage = 0xFFFF;

ComPtr<IVectorObjList> objectsOf(IPattern* design) {
  ComPtr<IVectorObjList> list;
  VEYRA_CHECK(design->GetVectorObjList(list.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(list.Get());
  return list;
}

}  // namespace

HRESULT CPlugInImpl::PreDoVectorObjects(char* u_pboIgnore, unsigned short* u_pusPackages, unsigned int u_uiCount) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pboIgnore);
  std::lock_guard g(lock_);
  const ComPtr<IPattern> design = Fire_GetPattern(handleFor(0));
  VEYRA_REQUIRE_IN(design.Get());
  const ComPtr<IVectorObjList> list = objectsOf(design.Get());
  VEYRA_CHECK(list->GetNrOfObjects(&vectorObjects_), list.Get());
  if ((vectorObjects_ == 0 && !ProcessesWithoutVectorObjects()) || !HandlesVectorObjects()) {
    *u_pboIgnore = 1;
    return S_OK;
  }
  if (u_uiCount > 0) VEYRA_REQUIRE_IN(u_pusPackages);
  unsigned short packages = 0;
  VEYRA_CHECK(design->GetNrOfPackages(&packages), design.Get());
  ComPtr<IImageModelContainerHeader> header;
  VEYRA_CHECK(design->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), design.Get());
  VEYRA_REQUIRE_IN(header.Get());
  ComPtr<IVectorGrpList> groups;
  VEYRA_CHECK(list->GetVectorGrpList(groups.ReleaseAndGetAddressOf()), list.Get());
  VEYRA_REQUIRE_IN(groups.Get());

  struct Collected {
    unsigned short package;
    unsigned int start;
  };
  std::deque<Collected> collected;
  for (unsigned int i = 0; i < u_uiCount; ++i) {
    const unsigned short package = u_pusPackages[i];
    if (package >= packages) continue;
    unsigned short position = 0;
    VEYRA_CHECK(header->GetPackagePosition(package, &position), header.Get());
    _SimpleGroupInfo info;
    VEYRA_CHECK(groups->GetGroupInfo(position, &info), groups.Get());
    if (info.m_uiStartIdx == kNoObject) continue;
    if (!collected.empty() && info.m_uiStartIdx < collected.back().start)
      collected.push_front({package, info.m_uiStartIdx});
    else
      collected.push_back({package, info.m_uiStartIdx});
  }
  processedObjects_.clear();
  for (unsigned int i = 0; i < u_uiCount; ++i) u_pusPackages[i] = kNoPackage;
  for (std::size_t i = 0; i < collected.size(); ++i) {
    u_pusPackages[i] = collected[i].package;
    processedObjects_.push_back(collected[i].start);
  }
  *u_pboIgnore = 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPlugInImpl::PostDoVectorObjects() {
  VEYRA_COM_TRY
  std::lock_guard g(lock_);
  if (vectorObjects_ == 0) return S_OK;
  const ComPtr<IPattern> source = Fire_GetPattern(handleFor(0));
  VEYRA_REQUIRE_IN(source.Get());
  if (!IsResultingInNewDesign()) {
    VEYRA_CHECK(source->SetModifiedFlag(1), source.Get());
    return S_OK;
  }
  const ComPtr<IPattern> destination = Fire_GetPattern(handleFor(-1));
  if (!destination) return S_OK;
  const ComPtr<IVectorObjList> from = objectsOf(source.Get()), to = objectsOf(destination.Get());
  std::vector<unsigned int> processed = processedObjects_;
  VEYRA_CHECK(to->ReorganizeObjects(processed.data(), static_cast<unsigned int>(processed.size())), to.Get());
  std::vector<unsigned int> order;
  for (const int index : objectOrder_)
    if (static_cast<unsigned int>(index) != kNoObject) order.push_back(static_cast<unsigned int>(index));
  VEYRA_CHECK(to->ModifiedCopyTreeFrom(from.Get(), order.data(), static_cast<unsigned int>(order.size())), to.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPlugInImpl::GetProcessedObjectsAfterPkg(unsigned int* u_puiProcessed) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_puiProcessed);
  std::lock_guard g(lock_);
  const auto end = std::find(processedObjects_.begin(), processedObjects_.end(), kNoObject);
  const auto largest = std::max_element(processedObjects_.begin(), end);
  *u_puiProcessed = largest == end ? 1 : *largest + 1;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra
