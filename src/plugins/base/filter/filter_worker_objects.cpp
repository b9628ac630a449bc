// A sub-thread's vector-object phase: the objects of each package's group, in blocks of
// ten, handed to DoVectorObject with how many of their models the run changes.
#include <memory>

#include "framework/interfaces/vector_grp_list.h"
#include "framework/interfaces/vector_obj.h"
#include "framework/interfaces/vector_obj_list.h"
#include "platform/memory.h"
#include "plugins/base/filter/filter_worker_p.h"

namespace veyra::filter {
namespace {

constexpr unsigned short kEndOfPackages = 0xFFFF;
constexpr unsigned int kNoObject = 0xFFFFFFFFu;

using ModelList = std::unique_ptr<unsigned short, decltype(&CoTaskMemFree)>;

}  // namespace

// Each sub-thread must pass the same barriers in the same order, so the decision to stop and the
// package list come from the shared state the leader fills in the first barrier, not from its own
// members.
void FilterWorker::vectorPhase() {
  para_.Barrier([&] {
    VEYRA_CHECK(filter_->PostModifyPattern(), filter_.Get());
    // A copy, because PreDoVectorObjects gets a writable list; the loop below stops at an entry of
    // 0xFFFF even if more follow.
    std::vector<unsigned short> list = packages_;
    // Stays 1 when the command offers no IFilterVectorObjects or there are no packages, and the
    // phase then ends for all sub-threads.
    char ignore = 1;
    ComPtr<IFilterVectorObjects> objects;
    if (SUCCEEDED(command_.As(objects.ReleaseAndGetAddressOf())) && objects && !list.empty())
      VEYRA_CHECK(objects->PreDoVectorObjects(&ignore, list.data(), static_cast<unsigned int>(list.size())),
                  objects.Get());
    shared_->SetPackageList(std::move(list));
    shared_->SetIgnoreObjects(ignore);
  });
  if (shared_->GetIgnoreObjects()) return;
  for (std::size_t i = 0; i < shared_->PackageCount(); ++i) {
    const unsigned short package = shared_->GetPackageAt(i);
    if (package == kEndOfPackages) break;
    processObjectsOf(package);
    // The leader asks for the count once all sub-threads have used up this package's blocks.
    // Without the barrier one could set the next package's range while another still draws from
    // this one.
    para_.Barrier([&] {
      ComPtr<IFilterVectorObjects> objects;
      VEYRA_CHECK(command_.As(objects.ReleaseAndGetAddressOf()), command_.Get());
      unsigned int processed = 0;
      VEYRA_CHECK(objects->GetProcessedObjectsAfterPkg(&processed), objects.Get());
      shared_->SetProcessedObjects(static_cast<int>(processed));
    });
  }
  para_.Barrier([&] {
    ComPtr<IFilterVectorObjects> objects;
    VEYRA_CHECK(command_.As(objects.ReleaseAndGetAddressOf()), command_.Get());
    VEYRA_CHECK(objects->PostDoVectorObjects(), objects.Get());
  });
}

void FilterWorker::processObjectsOf(unsigned short package) {
  ComPtr<IVectorObjList> list;
  VEYRA_CHECK(source_->GetVectorObjList(list.ReleaseAndGetAddressOf()), source_.Get());
  VEYRA_REQUIRE_IN(list.Get());
  ComPtr<IVectorGrpList> groups;
  VEYRA_CHECK(list->GetVectorGrpList(groups.ReleaseAndGetAddressOf()), list.Get());
  VEYRA_REQUIRE_IN(groups.Get());
  // Groups are looked up by the package's position in the target header, not by its number.
  unsigned short position = 0;
  VEYRA_CHECK(targetHeader_->GetPackagePosition(package, &position), targetHeader_.Get());
  _SimpleGroupInfo info;
  VEYRA_CHECK(groups->GetGroupInfo(position, &info), groups.Get());
  // -1 stands for a group without objects; SetObjectRange turns it into a count of 0 and no block
  // is handed out.
  const int first = info.m_uiStartIdx == kNoObject ? -1 : static_cast<int>(info.m_uiStartIdx);
  const int last = static_cast<int>(info.m_uiEndIdx);
  shared_->SetObjectRange(first, last, static_cast<short>(package));
  int start = 0, count = 0, processedBefore = 0;
  while (shared_->GetNextObjectBlock(&start, &count, &processedBefore)) {
    for (int i = 0; i < count; ++i) {
      ComPtr<IVectorObj> object;
      VEYRA_CHECK(list->GetObject(static_cast<unsigned int>(start + i), object.ReleaseAndGetAddressOf()), list.Get());
      VEYRA_REQUIRE_IN(object.Get());
      unsigned int index = 0;
      VEYRA_CHECK(list->GetIndexOfObject(object.Get(), &index), list.Get());
      processObject(object.Get(), index, package, first, last, processedBefore);
    }
  }
}

void FilterWorker::processObject(IVectorObj* object, unsigned int index, unsigned short package, int first, int last,
                                 int processedBefore) {
  unsigned short strokeCount = 0, fillCount = 0;
  unsigned short* strokes = nullptr;
  unsigned short* fills = nullptr;
  VEYRA_CHECK(object->GetSelectedModels(&strokeCount, &strokes), object);
  // Wrapped at once, so the stroke list is freed even if the fill query below throws.
  const ModelList ownedStrokes(strokes, &CoTaskMemFree);
  VEYRA_CHECK(object->GetSelectedFillModels(&fillCount, &fills), object);
  const ModelList ownedFills(fills, &CoTaskMemFree);
  const auto countSelected = [&](const unsigned short* models, unsigned short n) {
    unsigned int selected = 0;
    for (unsigned short i = 0; models && i < n; ++i)
      if (selectionOf(package, models[i]) != kNotSelected) ++selected;
    return selected;
  };
  const unsigned int selectedStrokes = countSelected(strokes, strokeCount);
  const unsigned int selectedFills = countSelected(fills, fillCount);
  _EModelsSelected how = EModelsSelected_All;
  // Of 3 strokes and 1 fill, all selected gives All, 2 and 1 gives Partly, and none skips the
  // object. An object without models also passes as All, since 0 equals 0.
  if (selectedStrokes != (strokes ? strokeCount : 0u) || selectedFills != (fills ? fillCount : 0u)) {
    if (selectedStrokes == 0 && selectedFills == 0) return;
    how = EModelsSelected_Partly;
  }
  // With objects 5 to 27, index 15 is passed with 10 as its place in the group and 23 as the
  // group's size; processedBefore is the count the leader took after the previous package, 0 for
  // the first.
  VEYRA_CHECK(filter_->DoVectorObject(object, how, index, index - static_cast<unsigned int>(first),
                                      static_cast<unsigned int>(processedBefore),
                                      static_cast<unsigned int>(last - first + 1), para_.m_uiSubThread),
              filter_.Get());
}

}  // namespace veyra::filter
