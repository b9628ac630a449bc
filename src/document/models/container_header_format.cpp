// The header's record in the design file: the package table, the background raw data's tag
// and the container tags behind it, in the current form, the 3.00 form and written directly.
#include "container_header_p.h"
#include "error_numbers.h"
#include "framework/catching.h"
#include "framework/interfaces/overview.h"
#include "model_container_p.h"
#include "model_prescan.h"
#include "peer_query_p.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "services/service_registry/service_registry.h"
#include "tagfile/bin_archiver.h"
#include "tagfile/error_numbers.h"

namespace veyra::models {

namespace {
// Head length counted for a nested tag wherever its place is computed ahead of writing. It must
// match what the tags really write: if it were wrong for the background tag, package 0 would not
// start at its table offset and writeNested would throw WriteFailed.
constexpr std::uint64_t kTagHead = 14;

std::uint64_t deepBytes(IUnknown* o, _EVersionToSave v) {
  const ComPtr<ITagObject> t = tagOf(o);
  std::uint64_t n = 0;
  VEYRA_CHECK(t->GetDeepSavedBytes_COM(&n, v), t.Get());
  return n;
}

// The whole tag of a container: its head and its deep body.
std::uint64_t tagBytes(IUnknown* o, _EVersionToSave v) {
  const ComPtr<ITagObject> t = tagOf(o);
  unsigned int head = 0;
  VEYRA_CHECK(t->GetTagLength_COM(&head), t.Get());
  return head + deepBytes(o, v);
}

// Ends a started progress however the save or load leaves.
struct ProgressScope {
  // Stays empty when no progress was started, and is set only after startProgress has returned, so
  // a start that throws is not followed by an end.
  std::function<void()> end;
  ~ProgressScope() {
    if (end) end();
  }
};
}  // namespace

// Asking for the size also stores it through SetLength, so this call changes the header's own tag
// state. GetDeepSavedBytes goes through here and has the same effect.
std::uint64_t CImageModelContainerHeader::GetSavedBytes() {
  const std::uint64_t n = PackageTable::bodyBytes(count());
  SetLength(n);
  return n;
}

std::uint64_t CImageModelContainerHeader::GetDeepSavedBytes() {
  std::uint64_t n = GetSavedBytes();
  // The background tag counts only when both the raw data and its package exist. writeTable and
  // writeNested use the same test; if one of them differed, every package offset would be off by
  // the length of that tag.
  if (bkgRaw_ && hasBkgPackage()) n += kTagHead + deepBytes(bkgRaw_.Get(), VersionToSave_Current);
  return n;
}

// Virtual packages take no room in this form. With four packages, one of them virtual, v is 3 and
// the body is 5213 + 17 * 3 = 5264 bytes. SaveAsTagObj_3_00 repeats both the test and the sum, so
// the two must change together.
std::uint64_t CImageModelContainerHeader::GetSavedBytes_3_00() {
  std::uint64_t v = 0;
  for (unsigned short p = 0; p < count(); ++p)
    if (!packageVirtual(pattern_.Get(), p)) ++v;
  return 5213 + 17 * v;
}

std::uint64_t CImageModelContainerHeader::GetDeepSavedBytes_3_00() {
  std::uint64_t n = GetSavedBytes_3_00();
  if (bkgRaw_ && hasBkgPackage()) n += kTagHead + deepBytes(bkgRaw_.Get(), VersionToSave_3_00);
  return n;
}

// The body: the table with every package's place computed from the containers' sizes, so
// that nothing is patched afterwards.
void CImageModelContainerHeader::writeTable(CBinFileArchiver* a) {
  const unsigned short N = count();
  if (containers_.size() < N) VEYRA_THROW(err::PackageOutOfRange);
  const std::uint64_t bodyStart = a->GetPosition();
  // The first package starts behind the body and the background tag. With a body of 6000 bytes at
  // position 100 and a background tag of 14 + 500, that is 6614; if the first package's tag is 300
  // bytes long, the second starts at 6914.
  const std::uint64_t start = bodyStart + GetDeepSavedBytes();
  // A copy goes to the file because the stored shapes come from the containers while table_ keeps
  // its own. Offsets, model counts, line table counts, the background offset and the toggle are
  // the values that also go back into table_.
  PackageTable out = table_;
  std::uint64_t S = 0;
  for (unsigned short i = 0; i < N; ++i) {
    IImageModelContainer* c = container(i);
    PackageEntry& e = table_.entries[i];
    e.offset = start + S;
    VEYRA_CHECK(c->GetNrOfModels(&e.models), c);
    VEYRA_CHECK(c->GetNrOfStoredLineTables(&e.lineTables), c);
    S += tagBytes(c, VersionToSave_Current);
    PackageEntry& o = out.entries[i];
    o.offset = e.offset;
    o.models = e.models;
    o.lineTables = e.lineTables;
    // The stored shapes are the containers' own rectangles.
    VEYRA_CHECK(c->GetShapeOffsetX(&o.x), c);
    VEYRA_CHECK(c->GetShapeOffsetY(&o.y), c);
    VEYRA_CHECK(c->GetShapeWidth(&o.width), c);
    VEYRA_CHECK(c->GetShapeHeight(&o.height), c);
  }
  const bool bkg = bkgRaw_ && hasBkgPackage();
  if (!bkg) table_.toggle = 0;
  // The background tag stands directly behind the body, before the packages. An offset of 0 means
  // there is none, which is what LoadAsTagObj tests for.
  table_.bkgOffset = bkg ? bodyStart + PackageTable::bodyBytes(N) : 0;
  out.bkgCount = bkg ? 1 : 0;
  out.bkgOffset = table_.bkgOffset;
  out.toggle = table_.toggle;
  out.save(a);
}

// What follows the body: the background raw data's tag and, unless the packages already
// stand in the file, the containers' tags exactly where the table says.
void CImageModelContainerHeader::writeNested(CBinFileArchiver* a, bool withContainers) {
  const unsigned short N = count();
  if (bkgRaw_ && hasBkgPackage())
    VEYRA_CHECK(tagOf(bkgRaw_.Get())->SaveTagObj_COM(a, VersionToSave_Current), bkgRaw_.Get());
  if (!withContainers) return;
  // Each container is told its offset before any container tag is written. From position 1000 the
  // first gets 1000 + 14 + 8 = 1022, and if its deep body is 300 bytes the second gets 1022 + 314
  // = 1336.
  std::uint64_t F = a->GetPosition() + kTagHead + 8;
  for (unsigned short i = 0; i < N; ++i) {
    IImageModelContainer* c = container(i);
    VEYRA_CHECK(c->SetFirstBitmapOffset(F), c);
    F += kTagHead + deepBytes(c, VersionToSave_Current);
  }
  ProgressScope scope;
  if (progressInUse_) {
    startProgress();
    scope.end = [this] { endProgress(); };
  }
  for (unsigned short i = 0; i < N; ++i) {
    IImageModelContainer* c = container(i);
    // The table was written from announced sizes. A container that wrote more or fewer bytes than
    // it announced would make the following offsets point into the wrong place, so the save stops
    // here instead of going on with a table that does not fit.
    if (table_.entries[i].offset != a->GetPosition())
      VEYRA_THROW_TEXT(veyra::tagfile::err::WriteFailed,
                       QStringLiteral("package %1 is not where the table says").arg(i));
    progressFrame(i, N);
    VEYRA_CHECK(tagOf(c)->SaveTagObj_COM(a, VersionToSave_Current), c);
  }
}

void CImageModelContainerHeader::SaveAsTagObj(CBinFileArchiver* a) { writeTable(a); }

HRESULT CImageModelContainerHeader::EndSave(char u_boKept) {
  VEYRA_COM_TRY
  const unsigned short N = count();
  for (unsigned short i = 0; i < N; ++i) {
    IImageModelContainer* c = container(i);
    ComPtr<IPatternSaveOutcome> outcome;
    // Empty slots and containers that do not offer IPatternSaveOutcome are passed over without an
    // error.
    if (c && SUCCEEDED(queryInterface(c, outcome.ReleaseAndGetAddressOf())))
      VEYRA_CHECK(outcome->EndSave(u_boKept), outcome.Get());
  }
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

void CImageModelContainerHeader::prepareSave() {
  // Reset before the early return, since writeNested reads it to decide whether to start a
  // progress at all.
  progressInUse_ = false;
  if (!saveBitmap_) return;
  progressInUse_ = displayProgress_;
  // Temporary models go first, so the sizes and offsets computed later count only the models that
  // remain.
  VEYRA_CHECK(RemoveAllTemporaryModels(), self());
  char valid = 0;
  if (pattern_) VEYRA_CHECK(pattern_->IsValid(&valid), pattern_.Get());
  if (valid == 1) {
    informDesign(ObserverEvent_BeforeDocChanged);
    // Must run before saveWhole raises the freeze counter: ReallocAllModels returns at once while
    // the counter is above zero, and a new cache size would then not reach the models.
    updateMemCache();
    VEYRA_CHECK(pattern_->UpdateStructForOverlayCalc(1), pattern_.Get());
  }
  fileVersion_ = kHeaderVersion;
}

// The header's tag is its body only; the tags behind it are written once the body stands.
void CImageModelContainerHeader::saveWhole(CBinFileArchiver* a, _EVersionToSave v) {
  VEYRA_REQUIRE_IN(a);
  if (v == VersionToSave_3_00) {
    HeaderFreeze freeze(budget_);
    // SaveAsTagObj_3_00 fills written3_00_ while the body is written, and writeNested3_00 walks
    // that list, so this order is fixed.
    SaveTagObj(a, v);
    writeNested3_00(a);
    return;
  }
  prepareSave();
  HeaderFreeze freeze(budget_);
  SaveTagObj(a, v);
  // A save of the whole design goes into a new file: packages written directly into the
  // previous one are written again there.
  writeNested(a, !writeDirectly_ || saveBitmap_ != 0);
}

HRESULT CImageModelContainerHeader::SaveTagObj_COM(CBinFileArchiver* a, _EVersionToSave v) {
  VEYRA_COM_TRY
  saveWhole(a, v);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainerHeader::SaveTagObjAt_COM(CBinFileArchiver* a, std::uint64_t position, _EVersionToSave v) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(a);
  // Only EndOfFile is tolerated; any other error from the seek ends the save before a byte is
  // written.
  veyra::tolerating(veyra::tagfile::err::EndOfFile, [&] {  // beyond the end: append
    a->Seek(static_cast<std::int64_t>(position), 0, false);
  });
  saveWhole(a, v);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

void CImageModelContainerHeader::SaveAsTagObj_3_00(CBinFileArchiver* a) {
  const unsigned short N = count();
  written3_00_.clear();
  for (unsigned short p = 0; p < N; ++p)
    if (!packageVirtual(pattern_.Get(), p)) written3_00_.push_back(p);
  const bool bkg = bkgRaw_ && hasBkgPackage();
  const auto V = static_cast<unsigned short>(written3_00_.size());
  const std::uint64_t start = a->GetPosition() + GetDeepSavedBytes_3_00();
  PackageTable out;  // entries beyond V: offset 0, no models, position k, name k + 1
  out.count = V;
  out.bkgCount = bkg ? 1 : 0;
  std::uint64_t S = 0;
  for (unsigned short k = 0; k < V; ++k) {
    IImageModelContainer* c = container(written3_00_[k]);
    PackageEntry& o = out.entries[k];
    // The entry is copied whole, then the values that differ in this form are replaced. If
    // packages 0, 2 and 3 are written, package 2 becomes entry 1 with position 1, its new offset
    // and the count from GetNrOfModels3_00.
    o = table_.entries[written3_00_[k]];
    o.offset = start + S;
    VEYRA_CHECK(c->GetNrOfModels3_00(&o.models), c);
    o.position = static_cast<short>(k);
    S += tagBytes(c, VersionToSave_3_00);
    VEYRA_CHECK(c->GetShapeOffsetX(&o.x), c);
    VEYRA_CHECK(c->GetShapeOffsetY(&o.y), c);
    VEYRA_CHECK(c->GetShapeWidth(&o.width), c);
    VEYRA_CHECK(c->GetShapeHeight(&o.height), c);
  }
  if (!bkg) table_.toggle = 0;
  out.toggle = table_.toggle;
  out.bkgOffset = bkg ? a->GetPosition() + 5213 + 17ull * V : 0;
  out.save3_00(a);
}

void CImageModelContainerHeader::writeNested3_00(CBinFileArchiver* a) {
  if (bkgRaw_ && hasBkgPackage())
    VEYRA_CHECK(tagOf(bkgRaw_.Get())->SaveTagObj_COM(a, VersionToSave_3_00), bkgRaw_.Get());
  ProgressScope scope;
  startProgress();
  scope.end = [this] { endProgress(); };
  const auto N = static_cast<unsigned int>(count());
  // k counts written packages, not packages of the design: with package 1 virtual, k = 1 is
  // container 2.
  for (std::size_t k = 0; k < written3_00_.size(); ++k) {
    IImageModelContainer* c = container(written3_00_[k]);
    if (progressInUse_) progressFrame(static_cast<unsigned int>(k), N);
    VEYRA_CHECK(tagOf(c)->SaveTagObj_COM(a, VersionToSave_3_00), c);
  }
}

// Serves two kinds of load. With doFlag_None everything is replaced and new containers are made;
// with an undo or redo flag the existing containers are kept, adjusted by the history and
// reloaded.
void CImageModelContainerHeader::LoadAsTagObj(CBinFileArchiver* a) {
  HeaderFreeze freeze(budget_);
  const short version = GetVersion();
  const bool normal = doFlag_ == doFlag_None;
  // The whole table is read and checked before anything is let go.
  PackageTable t;
  t.load(a, version, designWidth_, designHeight_);
  const unsigned short N = t.count;
  const unsigned short ordinary = static_cast<unsigned short>(N - t.bkgCount);
  // Loading the background data moves the archiver, so the place behind the table is kept and
  // sought again before the containers are loaded.
  const std::uint64_t Q = a->GetPosition();
  // An undo or redo step changes the number of packages by one at most: a design with 5 packages
  // accepts a stored table of 4, 5 or 6.
  if (!normal && (N > count() + 1 || N + 1 < count()))
    VEYRA_THROW_TEXT(err::DamagedPackageTable,
                     QStringLiteral("undo storage holds %1 packages, the design %2").arg(N).arg(count()));
  if (!normal) requireUndoSteps(N);
  // The models' places are checked against the file too before anything is let go.
  std::vector<ModelMemoryItem> items;
  if (normal) {
    // The items serve twice: for the memory fit, as the models are not loaded yet, and for the
    // list of pictures at the end. In an undo load they stay empty.
    items = prescanStoredModels(a, t, version, [&](int p, int m) {
      return halftoneModeOf(pattern_.Get(), static_cast<unsigned short>(p), static_cast<unsigned short>(m),
                            HalftoneMode_256);
    });
  }
  progressInUse_ = false;
  if (normal) {
    progressInUse_ = displayProgress_;
    destroyAllContainers();
    fileVersion_ = version;
  }
  if (bkgRaw_ && t.bkgCount == 0) dropBkgRaw();
  if (!normal && pattern_) {
    unsigned short current = 0;
    VEYRA_CHECK(pattern_->GetCurrentPackage(&current), pattern_.Get());
    // Done before the count shrinks, so the current package does not point past the end. With
    // ordinary = 4, a current package of 4 is moved to 0 and one of 3 stays.
    if (current >= ordinary) VEYRA_CHECK(pattern_->SetCurrentPackage(0, 0), pattern_.Get());
  }
  if (pattern_) VEYRA_CHECK(pattern_->SetNrOfPackages(ordinary), pattern_.Get());
  if (t.bkgOffset != 0) {
    if (!bkgRaw_) VEYRA_CHECK(createInstance<IRawData>(CLSID_RawData, bkgRaw_.ReleaseAndGetAddressOf()), nullptr);
    VEYRA_CHECK(bkgRaw_->SetVersionOfBackgroundStructure(), bkgRaw_.Get());
    const ComPtr<ITagObject> tag = tagOf(bkgRaw_.Get());
    VEYRA_CHECK(tag->SetSubID_COM(10), tag.Get());
    // Only the kLength64Flag bit of the header's main ID is handed on to the background tag.
    VEYRA_CHECK(tag->UpdateMainID_COM(static_cast<short>(GetMainID() & CTagFileObject::kLength64Flag)), tag.Get());
    VEYRA_CHECK(tag->LoadTagObjFrom_COM(a, t.bkgOffset), tag.Get());
  }
  table_.count = N;
  table_.bkgCount = t.bkgCount;
  table_.bkgOffset = t.bkgOffset;
  table_.toggle = t.toggle;
  for (unsigned short i = 0; i < N; ++i) table_.entries[i] = t.entries[i];
  if (!normal) adjustPackagesForUndo(a, N);
  unsigned int lines = budget_.memCacheSize;
  if (normal) {
    // NoLoad and NotLess keep no lines, Min keeps one and Full takes the design width. Any other
    // mode lets the budget fit the size to the items found by the prescan.
    switch (loadModelMode_) {
      case LoadModelMode_NoLoad:
      case LoadModelMode_NotLess: lines = 0; break;
      case LoadModelMode_Full: lines = designWidth_; break;
      case LoadModelMode_Min: lines = 1; break;
      default: {
        const ComPtr<IMemMgr> mgr = [] {
          ComPtr<IMemMgr> m;
          DllGetMemMgr(m.ReleaseAndGetAddressOf());
          return m;
        }();
        lines = budget_.fitAtLoad(items, geometry(), readBudgetSettings(), mgr.Get());
        setFullModelInMemory();
        if (mgr) VEYRA_CHECK(mgr->UpdateMemObject(), mgr.Get());
      }
    }
    budget_.memCacheSize = lines;
    // The new slots are empty; loadContainers fills them one by one and relies on there being N of
    // them.
    containers_.clear();
    containers_.resize(N);
  }
  ProgressScope scope;
  if (progressInUse_) {
    startProgress();
    scope.end = [this] { endProgress(); };
  }
  a->Seek(static_cast<std::int64_t>(Q), 0);
  loadContainers(a, t, lines);
  SetVersion(kHeaderVersion);
  if (t.bkgCount == 0) table_.toggle = 0;
  transformPackage_ = -1;
  std::vector<_UIModelProperties> pictures;
  for (const ModelMemoryItem& it : items)
    if (it.type == PixmapType_TrCCompressed || it.type == PixmapType_TrCExpanded)
      pictures.push_back({it.package, SelectStatus_On, SelectStatus_On});
  if (!pictures.empty())
    if (const auto info = colorInfoOf(pattern_.Get()))
      VEYRA_CHECK(info->SetPictureProperties(static_cast<unsigned short>(pictures.size()), pictures.data()),
                  info.Get());
  if (!normal) {
    long long extra = 0;
    // UpdateMemoryDemand does nothing while the counter is above zero, so this function's own
    // freeze is lifted for the call. It is raised again before the result is checked, so that a
    // throw still leaves the HeaderFreeze destructor one step to take back.
    --budget_.freeze;
    const HRESULT hr = UpdateMemoryDemand(0, &extra);
    ++budget_.freeze;
    VEYRA_CHECK(hr, self());
  }
}

void CImageModelContainerHeader::loadContainers(CBinFileArchiver* a, const PackageTable& t, unsigned int lines) {
  const bool normal = doFlag_ == doFlag_None;
  for (unsigned short i = 0; i < t.count; ++i) {
    const PackageEntry& e = t.entries[i];
    if (normal) {
      // The new container is told its model and line table counts from the table before its tag is
      // loaded.
      containers_[i] = makeContainer(createRecord(i, lines, LoadModelMode_Min));
      IImageModelContainer* c = container(i);
      VEYRA_CHECK(c->SetNrOfModels(e.models), c);
      VEYRA_CHECK(c->SetNrOfStoredLineTables(e.lineTables), c);
    } else {
      VEYRA_CHECK(container(i)->SetUndoRedoInformation(e.models), container(i));
    }
    IImageModelContainer* c = container(i);
    progressFrame(i, t.count);
    VEYRA_CHECK(tagOf(c)->LoadTagObjFrom_COM(a, e.offset), c);
    // The background package is the last one in the table, so with t.count = 4 it is container 3.
    if (t.bkgCount == 1 && i == t.count - 1) VEYRA_CHECK(c->SetBkgStructure(1), c);
  }
}

// The overview follows the models just written. A failure is only logged: the design file
// stands without it.
// A design without an overview is skipped.
void CImageModelContainerHeader::refreshOverview() {
  // Nothing may escape from here: EndProcessingAllPackages still has to put the archiver back to
  // its old position afterwards.
  try {
    ComPtr<IOverview> overview;
    VEYRA_CHECK(pattern_->GetOverview(overview.ReleaseAndGetAddressOf()), pattern_.Get());
    if (overview) VEYRA_CHECK(overview->SetOverviewTRC(pattern_.Get()), overview.Get());
  } catch (const CVeyraException& e) {
    VEYRA_LOG(veyra::LogLevel::Warning,
              QStringLiteral("Warning: Failed to create file overwiew ! Error number  = %1 ").arg(e.errNumber()));
  } catch (...) {
    VEYRA_LOG(veyra::LogLevel::Error, QStringLiteral("Error: Failed to createOverview !"));
  }
}

HRESULT CImageModelContainerHeader::StartProcessingAllPackages() {
  VEYRA_COM_TRY
  if (!writeDirectly_) return S_OK;
  // Stays raised until EndProcessingAllPackages lowers it, so the line caches keep their size
  // while the packages are processed. The two calls must come in pairs.
  ++budget_.freeze;
  CBinFileArchiver* a = nullptr;
  VEYRA_CHECK(pattern_->GetArchiver(&a), pattern_.Get());
  VEYRA_REQUIRE_IN(a);
  directPosition_ = a->GetPosition();
  directEnded_ = false;
  // Written now to take up its room, so that the packages can follow behind it; the sizes known
  // here are replaced when EndProcessingAllPackages writes the record again.
  SaveTagObj(a, VersionToSave_Current);
  writeNested(a, false);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainerHeader::EndProcessingAllPackages() {
  VEYRA_COM_TRY
  if (!writeDirectly_) return S_OK;
  CBinFileArchiver* a = nullptr;
  VEYRA_CHECK(pattern_->GetArchiver(&a), pattern_.Get());
  VEYRA_REQUIRE_IN(a);
  const std::uint64_t back = a->GetPosition();
  // The final record goes over the first one. It has to keep its length, because the first package
  // begins directly behind it.
  a->Seek(static_cast<std::int64_t>(directPosition_), 0);
  SaveTagObj(a, VersionToSave_Current);
  writeNested(a, false);
  // From here on GetInPlaceRecord may report a range; before this it answers 0 and 0.
  directEnded_ = true;
  --budget_.freeze;
  refreshOverview();
  a->Seek(static_cast<std::int64_t>(back), 0);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

}  // namespace veyra::models
