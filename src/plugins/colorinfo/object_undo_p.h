#pragma once
// What the undo of the vector objects of a job keeps: buffer 6 the number of objects, buffer 5
// their indexes (bit 31 set: the object stays in the list, only its data changes; clear: the
// job takes it out), a list of copies of them, the list's group tree, and for a merge the index
// moves of the list (buffer 7) and the (source, target) models it wrote (buffer 10, u16 pairs).
#include <optional>
#include <utility>
#include <vector>

#include "design_parts_p.h"
#include "framework/interfaces/tag_object.h"
#include "framework/interfaces/vector_obj.h"
#include "framework/interfaces/vector_obj_list.h"
#include "job_replay_p.h"

namespace veyra::colorinfo::objectundo {

inline constexpr unsigned int kCountBuffer = 6, kIndexBuffer = 5, kIndexMovesBuffer = 7, kMergePairsBuffer = 10;
inline constexpr short kCopiesSubId = 10000;
inline constexpr unsigned int kStays = 0x80000000u, kIndexBits = 0x3FFFFFFFu;

inline ComPtr<IVectorObjList> objectList(IPattern* d) {
  return parts::take<IVectorObjList>(d, [&](IVectorObjList** p) { return d->GetVectorObjList(p); });
}

// An empty list of the design's kind, tagged as the copies are.
inline ComPtr<IVectorObjList> copiesList(IVectorObjList* list) {
  ComPtr<IVectorObjList> copies;
  VEYRA_CHECK(list->CloneEmpty(copies.ReleaseAndGetAddressOf()), list);
  if (!copies) VEYRA_THROW(CVeyraException::NullPointer);
  ComPtr<ITagObject> tag;
  VEYRA_CHECK(copies.As(&tag), copies.Get());
  VEYRA_CHECK(tag->SetSubID_COM(kCopiesSubId), tag.Get());
  return copies;
}

// The jobs that keep the objects of their package with the group tree: 56 takes them out of
// the list, 16 moves them into package 0.
bool KeepsPackageObjects(const std::optional<ReplayJob>& job);
// The jobs that remove screens (3, 4, 5), a package (14) or a picture (15): the objects lying
// only in what goes go with it, the others lose those models (or move one package down).
bool RemovesModels(const std::optional<ReplayJob>& job);

// Entries of objects taken out one after the other in buffer order: each later index above a
// removed one is one less by then.
void AdjustForRemoval(std::vector<unsigned int>& entries);
ComPtr<IUnknown> GroupTree(IVectorObjList* list);
// The objects of a package: how many and the first one's index.
std::pair<unsigned int, unsigned int> ObjectsOfPackage(IVectorObjList* list, unsigned short package);

}  // namespace veyra::colorinfo::objectundo
