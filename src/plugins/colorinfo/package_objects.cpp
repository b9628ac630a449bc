// The vector objects of the package of job 56, which takes them out of the list once they are
// rendered into its models, and of job 16, which moves them into package 0 with the package's
// pixels: their undo and redo. The undo side keeps the objects' indexes and copies of them,
// both sides the list's group tree, which can be read back only into a list that holds the
// objects it groups.
#include <cstring>

#include "color_info_modifier.h"
#include "error_numbers.h"
#include "funclib/design_utils/model_queries_opacity.h"
#include "merge_jobs_p.h"
#include "object_undo_p.h"
#include "render_jobs_p.h"

namespace veyra::colorinfo {

using namespace objectundo;

namespace {

constexpr unsigned int kNoOpacity = 0xFFFFFFFFu;

bool removesObjects(const std::optional<ReplayJob>& job) {
  return job && job->pass && renderjobs::IsFlattenJob(job->pass->code);
}

using ColourGetter = HRESULT (IVectorObj::*)(unsigned short*, unsigned short**, unsigned int**, unsigned int**);
using ColourSetter = HRESULT (IVectorObj::*)(unsigned short, unsigned short*, unsigned int*, unsigned int*);

// Redo of job 16: the object's colours of the merged package's models go to the package-0
// models that took their pixels, at the source model's opacity.
void moveColours(IVectorObj* o, const std::vector<MergedModel>& merges, const std::vector<unsigned int>& opacities,
                 ColourGetter get, ColourSetter set) {
  unsigned short n = 0, *models = nullptr;
  unsigned int *types = nullptr, *values = nullptr;
  VEYRA_CHECK((o->*get)(&n, &models, &types, &values), o);
  const std::unique_ptr<unsigned short, decltype(&CoTaskMemFree)> m(models, &CoTaskMemFree);
  const std::unique_ptr<unsigned int, decltype(&CoTaskMemFree)> t(types, &CoTaskMemFree), v(values, &CoTaskMemFree);
  if (n == 0 || !models || !values) return;
  bool moved = false;
  for (unsigned short k = 0; k < n; ++k) {
    const auto to = std::ranges::find_if(merges, [&](const MergedModel& x) { return x.source == short(models[k]); });
    if (to == merges.end() || to->target < 0) continue;
    const unsigned int opacity =
        models[k] < opacities.size() && opacities[models[k]] != kNoOpacity ? opacities[models[k]] : 100u;
    values[k] = static_cast<unsigned int>(opacity * double(values[k]) * 0.01);
    models[k] = static_cast<unsigned short>(to->target);
    moved = true;
  }
  if (moved) VEYRA_CHECK((o->*set)(n, models, types, values), o);
}

}  // namespace

void objectundo::AdjustForRemoval(std::vector<unsigned int>& entries) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i] & kStays) continue;
    const unsigned int removed = entries[i] & kIndexBits;
    for (std::size_t j = i + 1; j < entries.size(); ++j)
      if ((entries[j] & kIndexBits) > removed) --entries[j];
  }
}

ComPtr<IUnknown> objectundo::GroupTree(IVectorObjList* list) {
  ComPtr<IUnknown> tree;
  VEYRA_CHECK(list->GetGroupTreeTagObject(tree.ReleaseAndGetAddressOf()), list);
  if (!tree) VEYRA_THROW(CVeyraException::NullPointer);
  return tree;
}

std::pair<unsigned int, unsigned int> objectundo::ObjectsOfPackage(IVectorObjList* list, unsigned short package) {
  unsigned int count = 0, start = 0;
  VEYRA_CHECK(list->GetObjectNrsOfPackage(package, &count, &start), list);
  return {count, start};
}

bool objectundo::KeepsPackageObjects(const std::optional<ReplayJob>& job) {
  return job && job->pass && (renderjobs::IsFlattenJob(job->pass->code) || mergejobs::IsMergeJob(job->pass->code));
}

// The undo side's entries: bit 31 clear for the objects job 56 takes out, set for those job 16
// keeps.
void CColorInfoModifier::storePackageObjects(IPattern* d, bool undo) {
  const ComPtr<IVectorObjList> list = objectList(d);
  Fire_CopyTagObjToStorage(ownHandle(), undo ? 1 : 0, GroupTree(list.Get()).Get());
  if (!undo) return;
  const auto [count, start] = ObjectsOfPackage(list.Get(), job_->pass->package);
  Fire_CopyBufferToStorage(ownHandle(), 1, kCountBuffer, reinterpret_cast<const char*>(&count), 4);
  if (count == 0) return;
  const ComPtr<IVectorObjList> copies = copiesList(list.Get());
  std::vector<unsigned int> entries;
  for (unsigned int x = start; x < start + count; ++x) {
    ComPtr<IVectorObj> o;
    VEYRA_CHECK(list->GetObject(x, o.ReleaseAndGetAddressOf()), list.Get());
    VEYRA_CHECK(copies->AppendObject(o.Get()), copies.Get());
    entries.push_back(removesObjects(job_) ? x : x | kStays);
  }
  Fire_CopyTagObjToStorage(ownHandle(), 1, copies.Get());
  AdjustForRemoval(entries);
  Fire_CopyBufferToStorage(ownHandle(), 1, kIndexBuffer, reinterpret_cast<const char*>(entries.data()),
                           static_cast<unsigned int>(entries.size() * 4));
}

// Job 16, once its package is done: the package's objects join package 0's before the package
// goes; how the list moved them is kept for undo and redo.
void CColorInfoModifier::moveMergedObjects(IPattern* d) {
  const std::vector<_SimpleIndexOPRec> moves = mergejobs::CombineObjects(*job_->pass, d);
  // The models the merge wrote, as the run found them: a redo starts before package 0 has the
  // picture the run may have added.
  std::vector<unsigned int> pairs;
  for (const MergedModel& m : job_->pass->merges)
    pairs.push_back(static_cast<unsigned short>(m.source) |
                    static_cast<unsigned int>(static_cast<unsigned short>(m.target)) << 16);
  Fire_CopyBufferToStorage(ownHandle(), 1, kMergePairsBuffer, reinterpret_cast<const char*>(pairs.data()),
                           static_cast<unsigned int>(pairs.size() * 4));
  if (!moves.empty())
    Fire_CopyBufferToStorage(ownHandle(), 1, kIndexMovesBuffer, reinterpret_cast<const char*>(moves.data()),
                             static_cast<unsigned int>(moves.size() * sizeof(_SimpleIndexOPRec)));
}

std::vector<_SimpleIndexOPRec> CColorInfoModifier::storedMoves() {
  const std::vector<unsigned int> words = storedBuffer(kIndexMovesBuffer);
  std::vector<_SimpleIndexOPRec> moves(words.size() * 4 / sizeof(_SimpleIndexOPRec));
  if (!moves.empty()) std::memcpy(moves.data(), words.data(), moves.size() * sizeof(_SimpleIndexOPRec));
  return moves;
}

// Undo puts job 56's copies back at their indexes from the last to the first, unless the
// package holds objects still (the job took none out), and then the group tree; job 16's
// objects get the tree, go back to their places and take their saved data. Redo takes job 56's
// objects out again from the first and moves job 16's; the tree follows (RedoExtras).
void CColorInfoModifier::restorePackageObjects(IPattern* d, bool undo) {
  const ComPtr<IVectorObjList> list = objectList(d);
  const std::vector<unsigned int> count = storedBuffer(kCountBuffer);
  unsigned int n = count.empty() ? 0 : count[0];
  const bool removes = removesObjects(job_);
  if (undo && removes && ObjectsOfPackage(list.Get(), job_->pass->package).first != 0) n = 0;
  if (undo && !removes) restoreGroupTree(d, true);
  std::vector<_SimpleIndexOPRec> moves = removes ? std::vector<_SimpleIndexOPRec>{} : storedMoves();
  if (undo && !moves.empty())
    VEYRA_CHECK(list->RewindIndexOperationRecords(moves.data(), static_cast<unsigned int>(moves.size())), list.Get());
  if (n != 0) {
    const std::vector<unsigned int> entries = storedEntries(n);
    if (undo)
      putCopiesBack(list.Get(), entries, n);
    else if (removes)
      for (unsigned int i = 0; i < n; ++i) VEYRA_CHECK(list->DestroyObject(entries[i] & kIndexBits), list.Get());
    else
      moveIntoFirstPackage(d, list.Get(), entries, n);
  }
  if (!undo && !moves.empty())
    VEYRA_CHECK(list->PlayIndexOperationRecords(moves.data(), static_cast<unsigned int>(moves.size())), list.Get());
  if (undo && removes) restoreGroupTree(d, true);
}

void CColorInfoModifier::putCopiesBack(IVectorObjList* list, const std::vector<unsigned int>& entries, unsigned int n) {
  const ComPtr<IVectorObjList> copies = copiesList(list);
  Fire_CopyTagObjFromStorage(ownHandle(), 1, copies.Get());
  unsigned int held = 0;
  VEYRA_CHECK(copies->GetNrOfObjects(&held), copies.Get());
  if (held < n)
    VEYRA_THROW_TEXT(err::BadJobArgument, QStringLiteral("The undo storage misses vector objects of the job."));
  for (unsigned int i = n; i-- > 0;) {
    ComPtr<IVectorObj> saved;
    VEYRA_CHECK(copies->GetObject(i, saved.ReleaseAndGetAddressOf()), copies.Get());
    const unsigned int x = entries[i] & kIndexBits;
    VEYRA_CHECK(
        (entries[i] & kStays) ? list->CopyVecObjHandlerDataTo(saved.Get(), x) : list->RawInsertObject(saved.Get(), x),
        list);
  }
}

// Redo of job 16 on the design as it was before it: the merged package's objects go to package
// 0 with their colours in package 0's models.
void CColorInfoModifier::moveIntoFirstPackage(IPattern* d, IVectorObjList* list,
                                              const std::vector<unsigned int>& entries, unsigned int n) {
  const PixelPass& pass = *job_->pass;
  std::vector<MergedModel> merges;
  for (const unsigned int pair : storedBuffer(kMergePairsBuffer))
    merges.push_back({static_cast<short>(pair & 0xFFFF), static_cast<short>(pair >> 16)});
  const std::vector<unsigned int> opacities = GetModelOpacitiesOfPackage(d, pass.package);
  for (unsigned int i = 0; i < n; ++i) {
    ComPtr<IVectorObj> o;
    VEYRA_CHECK(list->GetObject(entries[i] & kIndexBits, o.ReleaseAndGetAddressOf()), list);
    unsigned short q = 0;
    VEYRA_CHECK(o->GetPackageNr(&q), o.Get());
    if (q != pass.package) continue;
    moveColours(o.Get(), merges, opacities, &IVectorObj::GetStrokeColor, &IVectorObj::SetStrokeColor);
    moveColours(o.Get(), merges, opacities, &IVectorObj::GetFillColor, &IVectorObj::SetFillColor);
    VEYRA_CHECK(o->SetPackageNr(0), o.Get());
  }
}

void CColorInfoModifier::restoreGroupTree(IPattern* d, bool undo) {
  if (!KeepsPackageObjects(job_) && !RemovesModels(job_)) return;
  Fire_CopyTagObjFromStorage(ownHandle(), undo ? 1 : 0, GroupTree(objectList(d).Get()).Get());
}

}  // namespace veyra::colorinfo
