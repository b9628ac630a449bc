// The vector objects of the jobs that remove screens (3, 4, 5), a package (14) or a picture
// (15), for their undo and redo. Removing a model takes it out of the objects of its package,
// and an object that lay in it alone goes; removing a package takes its objects out and moves
// those of the later packages one package down. The undo side keeps the objects' indexes
// (bit 31 set: the object stays and only changes; clear: it goes), each index as it is once the
// objects before it in the buffer are taken out, copies of the objects, and the list's group
// tree on both sides. Undo puts the copies back from the last entry to the first; redo repeats
// the change on the design as it was before the job, from the first entry to the last.
#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <set>

#include "color_info_modifier.h"
#include "error_numbers.h"
#include "object_undo_p.h"

namespace veyra::colorinfo {

using namespace objectundo;

namespace {

constexpr unsigned int kTouchFit = 0x40000000u;

using ColourGetter = HRESULT (IVectorObj::*)(unsigned short*, unsigned short**, unsigned int**, unsigned int**);

// The objects of the package that lie in one of its models, with the list's flags.
std::vector<unsigned int> objectsInModels(IVectorObjList* list, unsigned short package,
                                          std::vector<unsigned short> models) {
  unsigned int n = 0, *raw = nullptr;
  VEYRA_CHECK(list->GetIndexesOfModels(package, static_cast<unsigned int>(models.size()), models.data(), &n, &raw),
              list);
  const std::unique_ptr<unsigned int, decltype(&CoTaskMemFree)> held(raw, &CoTaskMemFree);
  return raw ? std::vector<unsigned int>(raw, raw + n) : std::vector<unsigned int>{};
}

// The models of an object's fill or stroke that count for a touch fit on screen `touch`: none
// for 0, the screen's model in the object's package for a screen, all without a touch fit.
bool allCountedModelsIn(IVectorObj* o, ColourGetter get, short touch, IScreenInfo* info, unsigned short package,
                        const std::set<unsigned short>& removed) {
  if (touch == 0) return true;
  if (touch > 0) {
    const short model = parts::screenModel(info, static_cast<unsigned short>(touch), package);
    return model < 0 || removed.contains(static_cast<unsigned short>(model));
  }
  unsigned short n = 0, *models = nullptr;
  unsigned int *types = nullptr, *values = nullptr;
  VEYRA_CHECK((o->*get)(&n, &models, &types, &values), o);
  const std::unique_ptr<unsigned short, decltype(&CoTaskMemFree)> m(models, &CoTaskMemFree);
  const std::unique_ptr<unsigned int, decltype(&CoTaskMemFree)> t(types, &CoTaskMemFree), v(values, &CoTaskMemFree);
  for (unsigned short k = 0; models && k < n; ++k)
    if (!removed.contains(models[k])) return false;
  return true;
}

// Whether an object in several models of its package lies in removed ones only: it goes.
bool liesOnlyIn(IVectorObj* o, IScreenInfo* info, const std::set<unsigned short>& removed) {
  unsigned short package = 0;
  VEYRA_CHECK(o->GetPackageNr(&package), o);
  short fill = -1, stroke = -1;
  if (FAILED(o->GetTouchFitScreen(&fill, &stroke))) fill = stroke = -1;  // an object without touch fits
  return allCountedModelsIn(o, &IVectorObj::GetStrokeColor, stroke, info, package, removed) &&
         allCountedModelsIn(o, &IVectorObj::GetFillColor, fill, info, package, removed);
}

// The objects of every model of a package, each kept with bit 31 set (it stays and only
// changes), as job 14 keeps those of the packages after the one it removes.
std::vector<unsigned int> objectsOfAllModels(IPattern* d, IVectorObjList* list, unsigned short package) {
  unsigned short n = 0;
  const ComPtr<IImageModelContainer> c = parts::package(d, package);
  VEYRA_CHECK(c->GetNrOfModels(&n), c.Get());
  std::vector<unsigned short> models(n);
  for (unsigned short i = 0; i < n; ++i) models[i] = i;
  std::vector<unsigned int> out;
  for (const unsigned int e : objectsInModels(list, package, models)) out.push_back((e & kIndexBits) | kStays);
  return out;
}

unsigned short packageOf(IVectorObjList* list, unsigned int entry) {
  ComPtr<IVectorObj> o;
  VEYRA_CHECK(list->GetObject(entry & kIndexBits, o.ReleaseAndGetAddressOf()), list);
  unsigned short package = 0;
  if (o) VEYRA_CHECK(o->GetPackageNr(&package), o.Get());
  return package;
}

}  // namespace

bool objectundo::RemovesModels(const std::optional<ReplayJob>& job) {
  return job && !job->pass && ((job->code >= 3 && job->code <= 5) || job->code == 14 || job->code == 15);
}

// The entries in the order the job meets the objects.
std::vector<unsigned int> CColorInfoModifier::removalEntries(IPattern* d, IVectorObjList* list) {
  const ReplayJob& job = *job_;
  std::vector<unsigned int> entries;
  if (job.code == 14) {
    const auto [count, start] = ObjectsOfPackage(list, job.package);
    for (unsigned int x = start; x < start + count; ++x) entries.push_back(x);
    unsigned short packages = 0;
    VEYRA_CHECK(d->GetNrOfPackages(&packages), d);
    for (unsigned short g = static_cast<unsigned short>(job.package + 1); g < packages; ++g)
      std::ranges::copy(objectsOfAllModels(d, list, g), std::back_inserter(entries));
    return entries;
  }
  if (job.code == 15) {
    const short picture = parts::picturePosition(parts::package(d, job.package).Get());
    if (picture < 0) return entries;
    return objectsInModels(list, job.package, {static_cast<unsigned short>(picture)});
  }
  const ComPtr<IScreenInfo> info = parts::screens(d);
  for (std::size_t i = 0; i < undoModels_.size();) {
    const unsigned short p = undoModels_[i].first;
    std::vector<unsigned short> models;
    for (; i < undoModels_.size() && undoModels_[i].first == p; ++i) models.push_back(undoModels_[i].second);
    const std::set<unsigned short> removed(models.begin(), models.end());
    for (unsigned int e : objectsInModels(list, p, models)) {
      e &= ~kTouchFit;
      if (job.code != 3 && (e & kStays)) {
        ComPtr<IVectorObj> o;
        VEYRA_CHECK(list->GetObject(e & kIndexBits, o.ReleaseAndGetAddressOf()), list);
        if (o && liesOnlyIn(o.Get(), info.Get(), removed)) e &= kIndexBits;
      }
      entries.push_back(e);
    }
  }
  const std::vector<unsigned short> along = packagesTakenAlong(d);
  return along.empty() ? entries : withPackagesTakenAlong(d, list, std::move(entries), along);
}

// Removing a screen from every package takes along a package other than 0 that has no picture
// once its last screen goes: one whose screens are all removed.
std::vector<unsigned short> CColorInfoModifier::packagesTakenAlong(IPattern* d) const {
  if (!job_ || job_->code < 3 || job_->code > 5 || job_->package != 0) return {};
  const std::vector<int> removed = removedScreens(d);
  unsigned short packages = 0;
  VEYRA_CHECK(d->GetNrOfPackages(&packages), d);
  std::vector<unsigned short> along;
  for (unsigned short p = 1; p < packages; ++p) {
    if (parts::picturePosition(parts::package(d, p).Get()) >= 0) continue;
    const std::vector<unsigned short> screens = parts::screensOfPackage(d, p);
    if (!screens.empty() && std::ranges::all_of(screens, [&](unsigned short s) {
          return std::ranges::find(removed, int(s)) != removed.end();
        }))
      along.push_back(p);
  }
  return along;
}

// The objects of the packages taken along go, whatever models they lie in; those of the
// packages after the first of them stay and move down (undo gives back their package), unless
// they lay only in removed models.
std::vector<unsigned int> CColorInfoModifier::withPackagesTakenAlong(IPattern* d, IVectorObjList* list,
                                                                     std::vector<unsigned int> entries,
                                                                     const std::vector<unsigned short>& along) {
  const auto isAlong = [&](unsigned short p) { return std::ranges::find(along, p) != along.end(); };
  std::erase_if(entries, [&](unsigned int e) { return isAlong(packageOf(list, e)); });
  const auto listed = [&](unsigned int x) {
    return std::ranges::any_of(entries, [&](unsigned int e) { return (e & kIndexBits) == x; });
  };
  unsigned short packages = 0;
  VEYRA_CHECK(d->GetNrOfPackages(&packages), d);
  for (unsigned short g = along.front(); g < packages; ++g) {
    if (isAlong(g)) {
      const auto [count, start] = ObjectsOfPackage(list, g);
      for (unsigned int x = start; x < start + count; ++x) entries.push_back(x);
      continue;
    }
    for (const unsigned int e : objectsOfAllModels(d, list, g))
      if (!listed(e & kIndexBits)) entries.push_back(e);
  }
  return entries;
}

void CColorInfoModifier::storeRemovalObjects(IPattern* d, bool undo) {
  const ComPtr<IVectorObjList> list = objectList(d);
  Fire_CopyTagObjToStorage(ownHandle(), undo ? 1 : 0, GroupTree(list.Get()).Get());
  if (!undo) return;
  std::vector<unsigned int> entries = removalEntries(d, list.Get());
  const auto n = static_cast<unsigned int>(entries.size());
  Fire_CopyBufferToStorage(ownHandle(), 1, kCountBuffer, reinterpret_cast<const char*>(&n), 4);
  if (n == 0) return;
  const ComPtr<IVectorObjList> copies = copiesList(list.Get());
  for (const unsigned int e : entries) {
    ComPtr<IVectorObj> o;
    VEYRA_CHECK(list->GetObject(e & kIndexBits, o.ReleaseAndGetAddressOf()), list.Get());
    VEYRA_CHECK(copies->AppendObject(o.Get()), copies.Get());
  }
  Fire_CopyTagObjToStorage(ownHandle(), 1, copies.Get());
  AdjustForRemoval(entries);
  Fire_CopyBufferToStorage(ownHandle(), 1, kIndexBuffer, reinterpret_cast<const char*>(entries.data()), n * 4);
}

// Undo runs once the colour information and the packages are back; redo before they go again,
// so the screens' models are still where the job found them.
void CColorInfoModifier::restoreRemovalObjects(IPattern* d, bool undo) {
  const std::vector<unsigned int> count = storedBuffer(kCountBuffer);
  const unsigned int n = count.empty() ? 0 : count[0];
  const ComPtr<IVectorObjList> list = objectList(d);
  if (n != 0) {
    const std::vector<unsigned int> entries = storedEntries(n);
    if (undo)
      putCopiesBack(list.Get(), entries, n);
    else
      for (unsigned int i = 0; i < n; ++i) {
        const unsigned int x = entries[i] & kIndexBits;
        if (!(entries[i] & kStays)) {
          VEYRA_CHECK(list->DestroyObject(x), list.Get());
          continue;
        }
        ComPtr<IVectorObj> o;
        VEYRA_CHECK(list->GetObject(x, o.ReleaseAndGetAddressOf()), list.Get());
        if (o) redoRemovalOnObject(d, o.Get());
      }
  }
  if (undo) restoreGroupTree(d, true);
}

// What the job did to an object that stayed.
void CColorInfoModifier::redoRemovalOnObject(IPattern* d, IVectorObj* o) {
  unsigned short q = 0;
  VEYRA_CHECK(o->GetPackageNr(&q), o);
  std::vector<short> models;
  if (job_->code == 14) {
    if (q > 0) VEYRA_CHECK(o->SetPackageNr(static_cast<unsigned short>(q - 1)), o);
    return;
  }
  if (job_->code == 15) {
    if (q == job_->package) models.push_back(parts::picturePosition(parts::package(d, q).Get()));
  } else if (job_->package == 0 || job_->package == q) {
    // From the last screen to the first, as the job removes them.
    std::vector<int> screens = removedScreens(d);
    std::ranges::sort(screens, std::greater<>());
    const ComPtr<IScreenInfo> info = parts::screens(d);
    for (const int s : screens) models.push_back(parts::screenModel(info.Get(), static_cast<unsigned short>(s), q));
  }
  for (const short m : models) {
    if (m < 0) continue;
    char found = 0, multiple = 0;
    VEYRA_CHECK(o->DeselectModel(static_cast<unsigned short>(m), &found, &multiple), o);
  }
  if (job_->code >= 3 && job_->code <= 5) {
    const std::vector<unsigned short> along = packagesTakenAlong(d);
    const auto below =
        static_cast<unsigned short>(std::ranges::count_if(along, [&](unsigned short p) { return p < q; }));
    if (below != 0) VEYRA_CHECK(o->SetPackageNr(static_cast<unsigned short>(q - below)), o);
  }
}

}  // namespace veyra::colorinfo
