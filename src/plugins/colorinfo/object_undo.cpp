// The vector objects of a screen conversion for its undo and redo: their indexes (buffer 6
// their count, buffer 5 the indexes with bit 31 set: the objects stay in the list) on the undo
// side, and a list of copies of them on each side, whose data is taken back into the design's
// objects in place.
#include <cstring>

#include "color_info_modifier.h"
#include "error_numbers.h"
#include "object_undo_p.h"
#include "pixel_pass_p.h"

namespace veyra::colorinfo {

using namespace objectundo;

namespace {

bool convertsScreens(const std::optional<ReplayJob>& job) {
  return job && job->pass && (job->pass->code == 35 || job->pass->code == 36 || job->pass->code == 48);
}

}  // namespace

std::vector<unsigned int> CColorInfoModifier::storedBuffer(unsigned int id) {
  char* bytes = nullptr;
  unsigned int size = 0;
  Fire_CopyBufferFromStorage(ownHandle(), 1, id, &bytes, &size);
  std::vector<unsigned int> values(size / 4);
  if (bytes && !values.empty()) std::memcpy(values.data(), bytes, values.size() * 4);
  CoTaskMemFree(bytes);
  return values;
}

std::vector<unsigned int> CColorInfoModifier::storedEntries(unsigned int n) {
  std::vector<unsigned int> entries = storedBuffer(kIndexBuffer);
  if (entries.size() < n)
    VEYRA_THROW_TEXT(
        err::BadJobArgument,
        QStringLiteral("The undo storage holds %1 of the %2 vector objects of the job.").arg(entries.size()).arg(n));
  return entries;
}

void CColorInfoModifier::storeObjects(IPattern* d, bool undo) {
  if (KeepsPackageObjects(job_)) return storePackageObjects(d, undo);
  if (RemovesModels(job_)) return storeRemovalObjects(d, undo);
  if (!convertsScreens(job_)) return;
  std::vector<unsigned int> indexes;
  if (undo) {
    indexes = pixels::ObjectsOfScreens(*job_->pass, d);
    const auto n = static_cast<unsigned int>(indexes.size());
    Fire_CopyBufferToStorage(ownHandle(), 1, kCountBuffer, reinterpret_cast<const char*>(&n), 4);
    if (indexes.empty()) return;
  } else {
    indexes = storedBuffer(kIndexBuffer);
    for (unsigned int& e : indexes) e &= kIndexBits;
    if (indexes.empty()) return;
  }
  const ComPtr<IVectorObjList> list = objectList(d);
  const ComPtr<IVectorObjList> copies = copiesList(list.Get());
  for (const unsigned int x : indexes) {
    ComPtr<IVectorObj> o;
    VEYRA_CHECK(list->GetObject(x, o.ReleaseAndGetAddressOf()), list.Get());
    VEYRA_CHECK(copies->AppendObject(o.Get()), copies.Get());
  }
  Fire_CopyTagObjToStorage(ownHandle(), undo ? 1 : 0, copies.Get());
  if (!undo) return;
  std::vector<unsigned int> entries = indexes;
  for (unsigned int& e : entries) e |= kStays;
  Fire_CopyBufferToStorage(ownHandle(), 1, kIndexBuffer, reinterpret_cast<const char*>(entries.data()),
                           static_cast<unsigned int>(entries.size() * 4));
}

// Undo walks the copies from the last to the first, redo from the first; a buffer of indexes
// shorter than its count restores nothing (error 6).
void CColorInfoModifier::restoreObjects(IPattern* d, bool undo) {
  if (KeepsPackageObjects(job_)) return restorePackageObjects(d, undo);
  if (RemovesModels(job_)) return restoreRemovalObjects(d, undo);
  if (!convertsScreens(job_)) return;
  const std::vector<unsigned int> count = storedBuffer(kCountBuffer);
  const unsigned int n = count.empty() ? 0 : count[0];
  if (n == 0) return;
  const std::vector<unsigned int> entries = storedEntries(n);
  const ComPtr<IVectorObjList> list = objectList(d);
  const ComPtr<IVectorObjList> copies = copiesList(list.Get());
  Fire_CopyTagObjFromStorage(ownHandle(), undo ? 1 : 0, copies.Get());
  unsigned int held = 0;
  VEYRA_CHECK(copies->GetNrOfObjects(&held), copies.Get());
  if (held < n)
    VEYRA_THROW_TEXT(err::BadJobArgument, QStringLiteral("The undo storage misses vector objects of the job."));
  for (unsigned int k = 0; k < n; ++k) {
    const unsigned int i = undo ? n - 1 - k : k;
    ComPtr<IVectorObj> saved;
    VEYRA_CHECK(copies->GetObject(i, saved.ReleaseAndGetAddressOf()), copies.Get());
    VEYRA_CHECK(list->CopyVecObjHandlerDataTo(saved.Get(), entries[i] & kIndexBits), list.Get());
  }
}

}  // namespace veyra::colorinfo
