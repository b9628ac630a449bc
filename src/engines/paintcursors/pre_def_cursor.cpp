// The predefined cursor store: its categories, its cursors and its tag.
#include "pre_def_cursor_p.h"

#include <cstring>

#include "error_numbers.h"
#include "platform/class_table.h"
#include "platform/memory.h"

namespace veyra::paintcursors {

namespace {

// The 32-bit number of categories; a 64-bit position for each of them follows.
constexpr std::uint64_t kStoreFixedBytes = 4;
constexpr short kLegacyVersion = 100;
const QString kLegacyCategoryName = QStringLiteral("Cursor");

// The side of a preview given by a caller: a null buffer is E_POINTER, a preview larger than
// a 32-bit byte count E_INVALIDARG.
HRESULT checkOverview(const unsigned int* values, unsigned int side) {
  // A null buffer is accepted with a side of 0, which stands for an empty preview. A side of 32767
  // still passes the size test; 32768 makes exactly 2^32 bytes and is refused.
  if (!values && side > 0) return E_POINTER;
  if (overviewBytes(side) > kMaxOverviewBytes) return E_INVALIDARG;
  return S_OK;
}

}  // namespace

// Runs body under the lock and inside comGuard. The lock is taken within the inner lambda, so
// unwinding has released it before an exception gets to comGuard. The body may return an HRESULT
// or nothing. lock_ has to be recursive, because the save and load methods reached from such
// bodies take it again.
template <class Body>
HRESULT CPreDefCursor::guarded(int line, Body&& body) noexcept {
  return veyra::comGuard(*this, VEYRA_SOURCE_FILE, line, [&] {
    std::lock_guard g(lock_);
    return body();
  });
}

// Call it with lock_ held; the reference is good only until categories_ changes. line comes from
// the calling method, so the error points there and not here.
CCursorCategory& CPreDefCursor::category(unsigned int index, int line) {
  if (index >= categories_.size()) throw CVeyraException(err::IndexOutOfRange, VEYRA_SOURCE_FILE, line);
  return categories_[index];
}

// Unlike category it never throws: a null result covers a bad category and a bad cursor alike. The
// pointer leads into the vectors, so it must not outlive the lock.
const CCursorParameter* CPreDefCursor::find(unsigned int cat, unsigned int cursor) const {
  if (cat >= categories_.size() || cursor >= categories_[cat].records.size()) return nullptr;
  return &categories_[cat].records[cursor];
}

// Shared by the setters of single fields. A bad category raises IndexOutOfRange, whereas a bad
// cursor changes nothing and returns S_FALSE. The value is stored as given, without a range check.
template <class T>
HRESULT CPreDefCursor::write(unsigned int cat, unsigned int cursor, T CCursorParameter::*field, T value, int line) {
  return guarded(line, [&] {
    CCursorCategory& c = category(cat, line);
    if (cursor >= c.records.size()) return S_FALSE;
    c.records[cursor].*field = value;
    return S_OK;
  });
}

// Shared by the getters of single fields. A bad category or cursor is no error here: the caller
// gets the fallback and S_FALSE, so the output is set in every case except a null pointer.
template <class T>
HRESULT CPreDefCursor::read(unsigned int cat, unsigned int cursor, T CCursorParameter::*field, T* out, T fallback) {
  if (!out) return E_POINTER;
  std::lock_guard g(lock_);
  const CCursorParameter* r = find(cat, cursor);
  *out = r ? r->*field : fallback;
  return r ? S_OK : S_FALSE;
}

HRESULT CPreDefCursor::GetNrOfCategories(unsigned int* u_puiCount) {
  if (!u_puiCount) return E_POINTER;
  std::lock_guard g(lock_);
  *u_puiCount = static_cast<unsigned int>(categories_.size());
  return S_OK;
}

HRESULT CPreDefCursor::GetCategoryNames(unsigned int u_uiCategory, QString* u_pName) {
  if (!u_pName) return E_POINTER;
  std::lock_guard g(lock_);
  // Asking past the end gives an empty name and S_FALSE, while renaming or sorting past the end
  // raises an error.
  if (u_uiCategory >= categories_.size()) {
    *u_pName = QString();
    return S_FALSE;
  }
  *u_pName = categories_[u_uiCategory].name;
  return S_OK;
}

HRESULT CPreDefCursor::GetNrOfSavedCursors(unsigned int u_uiCategory, unsigned int* u_puiCount) {
  if (!u_puiCount) return E_POINTER;
  std::lock_guard g(lock_);
  if (u_uiCategory >= categories_.size()) {
    *u_puiCount = 0;
    return S_FALSE;
  }
  *u_puiCount = static_cast<unsigned int>(categories_[u_uiCategory].records.size());
  return S_OK;
}

HRESULT CPreDefCursor::AddCategory(const QString& u_Name) {
  return guarded(__LINE__, [&] {
    CCursorCategory c;
    c.name = u_Name;
    categories_.push_back(std::move(c));
  });
}

HRESULT CPreDefCursor::RemoveCategory(unsigned int u_uiCategory) {
  return guarded(__LINE__, [&] {
    // On an empty store any index is accepted and nothing happens; otherwise a bad index raises an
    // error on the next line.
    if (categories_.empty()) return;
    // Called for its range check alone, which the erase below relies on.
    category(u_uiCategory, __LINE__);
    categories_.erase(categories_.begin() + u_uiCategory);
  });
}

HRESULT CPreDefCursor::RenameCategory(unsigned int u_uiCategory, const QString& u_Name) {
  return guarded(__LINE__, [&] { category(u_uiCategory, __LINE__).name = u_Name; });
}

HRESULT CPreDefCursor::SortCategory(unsigned int u_uiCategory, _ESortCursor u_eMode) {
  return guarded(__LINE__, [&] { category(u_uiCategory, __LINE__).sort(u_eMode); });
}

HRESULT CPreDefCursor::InsertCursor(unsigned int u_uiCategory, int u_inPosition, _EBodyType u_eCursorType,
                                    _ESoftType u_eSoftType, unsigned int u_uiDiameter, unsigned int u_uiRoundness,
                                    double u_dbAngle, unsigned int u_uiCenterSize, unsigned int u_uiCenterTone,
                                    unsigned int u_uiBorderTone, unsigned int u_uiWidthF, unsigned int u_uiPressF,
                                    unsigned int u_uiRandomF, const unsigned int* u_puiOverview,
                                    unsigned int u_uiSide) {
  // Tested before the lock is taken and before any index is looked at, so a bad preview is
  // reported ahead of a bad category.
  if (const HRESULT hr = checkOverview(u_puiOverview, u_uiSide); FAILED(hr)) return hr;
  return guarded(__LINE__, [&] {
    // Looked up first, so a bad category raises its error before the preview is copied. The
    // reference stays good because nothing below changes categories_.
    CCursorCategory& c = category(u_uiCategory, __LINE__);
    CCursorParameter r;
    r.body = u_eCursorType;
    r.soft = u_eSoftType;
    r.diameter = u_uiDiameter;
    r.roundness = u_uiRoundness;
    r.angle = u_dbAngle;
    r.centreSize = u_uiCenterSize;
    r.centreTone = u_uiCenterTone;
    r.borderTone = u_uiBorderTone;
    // The parameters bring width before pressure, the reverse of the order in the record and in
    // the file. Both have the same type, so the compiler would not notice a swap.
    r.widthFactor = u_uiWidthF;
    r.pressureFactor = u_uiPressF;
    r.randomFactor = u_uiRandomF;
    r.setOverview(u_uiSide, u_puiOverview);
    // The record is complete by now, so a failed preview copy leaves the category as it was. A
    // position of -1, or one not below the count, appends.
    c.insert(u_inPosition, r);
  });
}

HRESULT CPreDefCursor::MoveCursor(unsigned int u_uiCategory, unsigned int u_uiFrom, unsigned int u_uiTo) {
  // Only the category index can raise an error; cursor indices out of range leave the order
  // unchanged.
  return guarded(__LINE__, [&] { category(u_uiCategory, __LINE__).move(u_uiFrom, u_uiTo); });
}

HRESULT CPreDefCursor::RemoveCursor(unsigned int u_uiCategory, unsigned int u_uiCursor) {
  return guarded(__LINE__, [&] {
    auto& records = category(u_uiCategory, __LINE__).records;
    // An index past the end is ignored without an S_FALSE, unlike in the setters.
    if (u_uiCursor < records.size()) records.erase(records.begin() + u_uiCursor);
  });
}

HRESULT CPreDefCursor::RemoveAllCursor(unsigned int u_uiCategory) {
  return guarded(__LINE__, [&] { category(u_uiCategory, __LINE__).records.clear(); });
}

// The setters from here on differ only in the member they hand to write. Passing __LINE__ from
// each one keeps them apart in an error report.
HRESULT CPreDefCursor::SetDiameter(unsigned int c, unsigned int n, unsigned int v) {
  return write(c, n, &CCursorParameter::diameter, v, __LINE__);
}
HRESULT CPreDefCursor::SetRoundness(unsigned int c, unsigned int n, unsigned int v) {
  return write(c, n, &CCursorParameter::roundness, v, __LINE__);
}
HRESULT CPreDefCursor::SetAngle(unsigned int c, unsigned int n, double v) {
  return write(c, n, &CCursorParameter::angle, v, __LINE__);
}
HRESULT CPreDefCursor::SetCursorType(unsigned int c, unsigned int n, _EBodyType v) {
  return write(c, n, &CCursorParameter::body, v, __LINE__);
}
HRESULT CPreDefCursor::SetSoftType(unsigned int c, unsigned int n, _ESoftType v) {
  return write(c, n, &CCursorParameter::soft, v, __LINE__);
}
HRESULT CPreDefCursor::SetWidthF(unsigned int c, unsigned int n, unsigned int v) {
  return write(c, n, &CCursorParameter::widthFactor, v, __LINE__);
}
HRESULT CPreDefCursor::SetPressF(unsigned int c, unsigned int n, unsigned int v) {
  return write(c, n, &CCursorParameter::pressureFactor, v, __LINE__);
}
HRESULT CPreDefCursor::SetCenterTone(unsigned int c, unsigned int n, unsigned int v) {
  return write(c, n, &CCursorParameter::centreTone, v, __LINE__);
}
HRESULT CPreDefCursor::SetBorderTone(unsigned int c, unsigned int n, unsigned int v) {
  return write(c, n, &CCursorParameter::borderTone, v, __LINE__);
}
HRESULT CPreDefCursor::SetCenterSize(unsigned int c, unsigned int n, unsigned int v) {
  return write(c, n, &CCursorParameter::centreSize, v, __LINE__);
}
HRESULT CPreDefCursor::SetRandomF(unsigned int c, unsigned int n, unsigned int v) {
  return write(c, n, &CCursorParameter::randomFactor, v, __LINE__);
}

HRESULT CPreDefCursor::SetOverview(unsigned int u_uiCategory, unsigned int u_uiCursor,
                                   const unsigned int* u_puiOverview, unsigned int u_uiSide) {
  if (const HRESULT hr = checkOverview(u_puiOverview, u_uiSide); FAILED(hr)) return hr;
  return guarded(__LINE__, [&] {
    auto& records = category(u_uiCategory, __LINE__).records;
    // Same answer as write gives for a missing cursor; the preview passed in is then not copied.
    if (u_uiCursor >= records.size()) return S_FALSE;
    records[u_uiCursor].setOverview(u_uiSide, u_puiOverview);
    return S_OK;
  });
}

HRESULT CPreDefCursor::GetDiameter(unsigned int c, unsigned int n, unsigned int* out) {
  // The fallback is written 0u because T is deduced from the field, the pointer and the fallback
  // together; a plain 0 would be an int and not compile.
  return read(c, n, &CCursorParameter::diameter, out, 0u);
}
// A missing cursor reads as 100, the roundness of a new record, not as 0.
HRESULT CPreDefCursor::GetRoundness(unsigned int c, unsigned int n, unsigned int* out) {
  return read(c, n, &CCursorParameter::roundness, out, 100u);
}
HRESULT CPreDefCursor::GetAngle(unsigned int c, unsigned int n, double* out) {
  return read(c, n, &CCursorParameter::angle, out, 0.0);
}
HRESULT CPreDefCursor::GetCursorType(unsigned int c, unsigned int n, _EBodyType* out) {
  return read(c, n, &CCursorParameter::body, out, BodyType_Ellipse);
}
HRESULT CPreDefCursor::GetSoftType(unsigned int c, unsigned int n, _ESoftType* out) {
  return read(c, n, &CCursorParameter::soft, out, SoftType_Linear);
}
HRESULT CPreDefCursor::GetWidthF(unsigned int c, unsigned int n, unsigned int* out) {
  return read(c, n, &CCursorParameter::widthFactor, out, 0u);
}
HRESULT CPreDefCursor::GetPressF(unsigned int c, unsigned int n, unsigned int* out) {
  return read(c, n, &CCursorParameter::pressureFactor, out, 0u);
}
HRESULT CPreDefCursor::GetCenterTone(unsigned int c, unsigned int n, unsigned int* out) {
  return read(c, n, &CCursorParameter::centreTone, out, 0u);
}
HRESULT CPreDefCursor::GetBorderTone(unsigned int c, unsigned int n, unsigned int* out) {
  return read(c, n, &CCursorParameter::borderTone, out, 0u);
}
HRESULT CPreDefCursor::GetCenterSize(unsigned int c, unsigned int n, unsigned int* out) {
  return read(c, n, &CCursorParameter::centreSize, out, 0u);
}
HRESULT CPreDefCursor::GetRandomF(unsigned int c, unsigned int n, unsigned int* out) {
  return read(c, n, &CCursorParameter::randomFactor, out, 0u);
}

HRESULT CPreDefCursor::GetOverview(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int* u_puiBytes,
                                   unsigned int** u_ppuiOverview) {
  // Both outputs are cleared right after this test, so every path that delivers no preview leaves
  // a size of 0 and a null pointer.
  if (!u_puiBytes || !u_ppuiOverview) return E_POINTER;
  *u_puiBytes = 0;
  *u_ppuiOverview = nullptr;
  return guarded(__LINE__, [&] {
    const CCursorParameter* r = find(u_uiCategory, u_uiCursor);
    // S_FALSE means that there is no such cursor; a cursor without a preview, or with one of side
    // 0, answers S_OK with empty outputs.
    if (!r) return S_FALSE;
    const std::uint64_t bytes = r->hasOverview() ? overviewBytes(r->side()) : 0;
    if (bytes == 0) return S_OK;
    // The buffer passes to the caller, who frees it with CoTaskMemFree, so it must not come from
    // new or malloc.
    auto* copy = static_cast<unsigned int*>(CoTaskMemAlloc(bytes));
    if (!copy) throw std::bad_alloc();
    // The size matches the vector because setOverview and LoadAsTagObj set side and pixels
    // together. Both ways into the store also refuse more than kMaxOverviewBytes, so the size fits
    // the 32-bit output.
    std::memcpy(copy, r->overview().data(), bytes);
    *u_puiBytes = static_cast<unsigned int>(bytes);
    *u_ppuiOverview = copy;
    return S_OK;
  });
}

// Three categories make 4 + 24 = 28 bytes. The length is also stored in the tag, so a call
// refreshes it after categories were added or removed.
std::uint64_t CPreDefCursor::GetSavedBytes() {
  std::lock_guard g(lock_);
  SetLength(kStoreFixedBytes + 8 * std::uint64_t{categories_.size()});
  return GetLength();
}

std::uint64_t CPreDefCursor::GetDeepSavedBytes() {
  std::lock_guard g(lock_);
  // GetSavedBytes takes lock_ a second time on this thread.
  std::uint64_t bytes = GetSavedBytes();
  for (CCursorCategory& c : categories_) bytes += c.GetTagLength() + c.GetDeepSavedBytes();
  return bytes;
}

void CPreDefCursor::SaveAsTagObj(CBinFileArchiver* a) {
  std::lock_guard g(lock_);
  // The first category tag follows directly behind this body. Each step adds a category's header,
  // body and all its cursors, since those lie between one category tag and the next: an empty
  // category with a 14-byte header takes 14 + 104 = 118 bytes. saveCategories must write in the
  // same order for these positions to hold.
  std::uint64_t position = a->GetPosition() + GetSavedBytes();
  a->SaveValue(static_cast<std::uint32_t>(categories_.size()));
  for (CCursorCategory& c : categories_) {
    a->SaveValue(static_cast<unsigned long long>(position));
    position += c.GetTagLength() + c.GetDeepSavedBytes();
  }
}

// Takes no lock itself; both callers run it inside guarded.
void CPreDefCursor::saveCategories(CBinFileArchiver* a, _EVersionToSave v) {
  // The 3.00 form has no store: its tag is skipped and nothing follows it.
  if (v != VersionToSave_Current) return;
  for (CCursorCategory& c : categories_) c.saveWithRecords(a);
}

HRESULT CPreDefCursor::SaveTagObj_COM(CBinFileArchiver* a, _EVersionToSave v) {
  // One lock spans both steps. If a category changed between them, the positions already written
  // would no longer match the tags that follow.
  return guarded(__LINE__, [&] {
    VEYRA_REQUIRE_IN(a);
    SaveTagObj(a, v);
    saveCategories(a, v);
  });
}

HRESULT CPreDefCursor::SaveTagObjAt_COM(CBinFileArchiver* a, std::uint64_t position, _EVersionToSave v) {
  return guarded(__LINE__, [&] {
    VEYRA_REQUIRE_IN(a);
    SaveTagObjAt(a, position, v);
    // Writes on from where SaveTagObjAt left the archiver, which has to be the end of the store's
    // tag for the table to be right.
    saveCategories(a, v);
  });
}

void CPreDefCursor::LoadAsTagObj(CBinFileArchiver* a) {
  std::lock_guard g(lock_);
  // Selects among three layouts: version 100 has no table, versions below 300 have a table
  // followed by untagged categories, and from 300 on the table points to category tags.
  const short version = GetVersion();
  // Filled completely before it replaces categories_, so a load that throws leaves the store with
  // what it had.
  std::vector<CCursorCategory> loaded;
  std::uint64_t legacyCategories = 1;  // a version-100 store is one category without a table
  if (version != kLegacyVersion) {
    std::uint32_t n = 0;
    a->LoadValue(n);
    // The body holds the table and nothing else; older forms carry more behind it.
    const std::uint64_t tableBytes = kStoreFixedBytes + 8 * std::uint64_t{n};
    // A current store with three categories must be exactly 28 bytes long; an older one must be at
    // least that. The test comes before loadPositions so that a false count allocates nothing.
    requireLength(version >= kCursorVersion ? tableBytes == GetLength() : tableBytes <= GetLength(), a);
    // In the older layouts the positions are read just to move the archiver past them; the loop
    // below takes the categories in sequence.
    const std::vector<std::uint64_t> positions = loadPositions(a, n);
    if (version >= kCursorVersion) loaded = loadTags<CCursorCategory>(a, positions);
    legacyCategories = n;
  }
  // Before the category tags, each category is its cursors' count and positions in place.
  for (std::uint64_t i = 0; version < kCursorVersion && i < legacyCategories; ++i) {
    // The older layouts store no category names, so all of these get the same one.
    CCursorCategory& c = loaded.emplace_back();
    c.name = kLegacyCategoryName;
    // Starts where the previous category's load left the archiver, so the categories have to be
    // read in file order.
    c.loadLegacyRecords(a);
  }
  categories_ = std::move(loaded);
  // What was loaded from an older layout counts as current from here on, in line with the layout
  // SaveAsTagObj writes.
  SetVersion(kCursorVersion);
}

}  // namespace veyra::paintcursors

using veyra::paintcursors::CPreDefCursor;
// COM clients find the class through this id and these names, so changing them cuts off existing
// callers.
VEYRA_REGISTER_CLASS(CPreDefCursor, "{A45DE750-BE6E-4055-BBA1-237C0B32BE15}", "Brushlet.PreDefCursor.1",
                     "Brushlet.PreDefCursor", "")
