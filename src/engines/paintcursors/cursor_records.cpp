// The cursor and category tags: their bodies, and the sort and move of a category.
#include "cursor_records_p.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include "error_numbers.h"
#include "tagfile/bin_archiver.h"

namespace veyra::paintcursors {

namespace {

// Two enums (8), diameter and roundness (8), the angle (8) and seven 32-bit values ending with the
// side (28). A field added to SaveAsTagObj must be added here and to LoadAsTagObj.
constexpr std::uint64_t kRecordFixedBytes = 52;
// 50 name units of two bytes each and the 4-byte count of records.
constexpr std::uint64_t kCategoryFixedBytes = 104;
constexpr int kPixelChunk = 1 << 20;  // the archiver counts values in an int

template <class T>
T load(CBinFileArchiver* a) {
  T v{};
  a->LoadValue(v);
  return v;
}

}  // namespace

// Saturates instead of wrapping: a side of 0x80000000 would give exactly 2^64, that is 0, and pass
// for an empty preview. The result fits kMaxOverviewBytes up to a side of 32767.
std::uint64_t overviewBytes(std::uint64_t side) {
  return side > 0x7FFFFFFFu ? std::numeric_limits<std::uint64_t>::max() : side * side * 4;
}

void CCursorParameter::setOverview(std::uint32_t side, const std::uint32_t* values) {
  const std::uint64_t count = std::uint64_t{side} * side;
  // If this allocation throws, the pixels, the side and the flag still describe the old preview. A
  // side of 0 gives an empty range and needs no buffer.
  std::vector<std::uint32_t> copy(values, values + count);
  overview_ = std::move(copy);
  side_ = side;
  hasOverview_ = true;
}

// Counts the preview even when there is none, since SaveAsTagObj then writes zeros in its place.
// With the default side of 41 that is 52 + 6724 = 6776 bytes.
std::uint64_t CCursorParameter::GetSavedBytes() {
  SetLength(kRecordFixedBytes + overviewBytes(side_));
  return GetLength();
}

void CCursorParameter::SaveAsTagObj(CBinFileArchiver* a) {
  a->SaveValue(std::int32_t(body));
  a->SaveValue(std::int32_t(soft));
  for (std::uint32_t v : {diameter, roundness}) a->SaveValue(v);
  a->SaveValue(angle);
  for (std::uint32_t v : {centreSize, centreTone, borderTone, pressureFactor, widthFactor, randomFactor, side_})
    a->SaveValue(v);
  // A record without a preview writes an empty one of its side.
  const std::uint64_t count = std::uint64_t{side_} * side_;
  std::vector<std::uint32_t> zeros;
  const std::uint32_t* pixels = overview_.data();
  if (!hasOverview_ || overview_.size() != count) {
    zeros.assign(count, 0);
    pixels = zeros.data();
  }
  // A side of 2000 has 4,000,000 values and goes out as three full chunks and one of 854,272.
  for (std::uint64_t done = 0; done < count; done += kPixelChunk)
    a->SaveValueA(pixels + done, static_cast<int>(std::min<std::uint64_t>(kPixelChunk, count - done)));
}

void CCursorParameter::LoadAsTagObj(CBinFileArchiver* a) {
  requireLength(GetLength() >= kRecordFixedBytes, a);
  // Everything is read into r and a local pixel vector first, so a damaged or truncated file
  // throws before any field of this record has changed.
  CCursorParameter r;
  r.body = _EBodyType(load<std::int32_t>(a));
  r.soft = _ESoftType(load<std::int32_t>(a));
  r.diameter = load<std::uint32_t>(a);
  r.roundness = load<std::uint32_t>(a);
  r.angle = load<double>(a);
  for (std::uint32_t* v :
       {&r.centreSize, &r.centreTone, &r.borderTone, &r.pressureFactor, &r.widthFactor, &r.randomFactor})
    *v = load<std::uint32_t>(a);
  const std::uint32_t side = load<std::uint32_t>(a);
  // The preview is as long as the tag says, never as long as a stored side asks.
  const std::uint64_t bytes = overviewBytes(side);
  // The order of the tests matters: a saturated size fails the first one, before the addition in
  // the second could wrap round.
  requireLength(bytes <= kMaxOverviewBytes && kRecordFixedBytes + bytes == GetLength(), a);
  std::vector<std::uint32_t> pixels(bytes / 4);
  for (std::uint64_t done = 0; done < pixels.size(); done += kPixelChunk)
    a->LoadValueA(pixels.data() + done, static_cast<int>(std::min<std::uint64_t>(kPixelChunk, pixels.size() - done)));
  body = r.body;
  soft = r.soft;
  diameter = r.diameter;
  roundness = r.roundness;
  angle = r.angle;
  centreSize = r.centreSize;
  centreTone = r.centreTone;
  borderTone = r.borderTone;
  pressureFactor = r.pressureFactor;
  widthFactor = r.widthFactor;
  randomFactor = r.randomFactor;
  overview_ = std::move(pixels);
  side_ = side;
  hasOverview_ = true;
  // The record now has the current layout in memory, whatever version its tag carried.
  SetVersion(kCursorVersion);
}

std::vector<std::uint64_t> loadPositions(CBinFileArchiver* a, std::uint64_t n) {
  std::vector<std::uint64_t> positions(n);
  for (std::uint64_t& p : positions) {
    unsigned long long v = 0;  // 8 bytes
    a->LoadValue(v);
    p = v;
  }
  return positions;
}

void requireLength(bool fits, CBinFileArchiver* a) {
  if (!fits) VEYRA_THROW_TEXT(err::DamagedFile, a->GetFileName());
}

void CCursorCategory::insert(int position, const CCursorParameter& record) {
  if (position >= 0 && static_cast<std::size_t>(position) < records.size())
    records.insert(records.begin() + position, record);
  else
    records.push_back(record);
}

// `to` is the index after the removal. Moving 0 to 2 in A, B, C, D leaves B, C, D after the erase
// and B, C, A, D after the insert. If `to` was the last index, it equals the shortened size and
// the insert appends.
void CCursorCategory::move(std::uint32_t from, std::uint32_t to) {
  if (from >= records.size() || to >= records.size() || from == to) return;
  CCursorParameter r = std::move(records[from]);
  records.erase(records.begin() + from);
  records.insert(records.begin() + to, std::move(r));
}

// Each key is a tuple compared from left to right, so later members only break ties. The body is
// widened to a signed type before it is negated. std::sort is not stable: records with equal keys
// may change places. An unknown mode leaves the order as it is.
void CCursorCategory::sort(_ESortCursor mode) {
  // Ellipses (1) before boxes (0): the cursor type sorts descending.
  const auto bySize = [](const CCursorParameter& r) {
    return std::make_tuple(r.diameter, r.roundness, -std::int64_t{r.body}, r.centreSize);
  };
  const auto byType = [](const CCursorParameter& r) {
    return std::make_tuple(-std::int64_t{r.body}, std::int64_t{r.soft}, r.centreSize, r.diameter);
  };
  const auto byGraduation = [](const CCursorParameter& r) {
    return std::make_tuple(r.borderTone, -std::int64_t{r.body}, r.diameter);
  };
  const auto sortBy = [&](auto key) {
    std::sort(records.begin(), records.end(), [&](const auto& x, const auto& y) { return key(x) < key(y); });
  };
  switch (mode) {
    case SortCursor_BySize: sortBy(bySize); break;
    case SortCursor_ByType: sortBy(byType); break;
    case SortCursor_ByGraduation: sortBy(byGraduation); break;
    default: break;
  }
}

std::uint64_t CCursorCategory::GetSavedBytes() {
  SetLength(kCategoryFixedBytes + 8 * std::uint64_t{records.size()});
  return GetLength();
}

// The category's body plus the header and body of each cursor. The category's own header is left
// out; CPreDefCursor adds it when it places the next category.
std::uint64_t CCursorCategory::GetDeepSavedBytes() {
  std::uint64_t bytes = GetSavedBytes();
  for (CCursorParameter& r : records) bytes += r.GetTagLength() + r.GetSavedBytes();
  return bytes;
}

void CCursorCategory::SaveAsTagObj(CBinFileArchiver* a) {
  // The first cursor starts right behind this body, so the position has to be taken before
  // anything of the body is written. Each further entry adds one cursor's header and body: with 14
  // bytes of header and a 41-pixel preview the next one starts 6790 bytes later. The table is
  // right only if saveWithRecords then writes the cursors in this order without gaps.
  std::uint64_t position = a->GetPosition() + GetSavedBytes();
  a->SaveBSTRAsUNICODE(name, kNameUnits);
  a->SaveValue(static_cast<std::uint32_t>(records.size()));
  for (CCursorParameter& r : records) {
    a->SaveValue(static_cast<unsigned long long>(position));
    position += r.GetTagLength() + r.GetSavedBytes();
  }
}

void CCursorCategory::saveWithRecords(CBinFileArchiver* a) {
  SaveTagObj(a, VersionToSave_Current);
  for (CCursorParameter& r : records) r.SaveTagObj(a, VersionToSave_Current);
}

void CCursorCategory::LoadAsTagObj(CBinFileArchiver* a) {
  QString loadedName;
  // Makes sure that the name and the count lie inside the tag before they are read.
  requireLength(GetLength() >= kCategoryFixedBytes, a);
  a->LoadString_U_AsBSTR(&loadedName, kNameUnits);
  const std::uint32_t n = load<std::uint32_t>(a);
  // The count is widened before it is multiplied, so a huge one cannot wrap to a length that fits.
  // This has to precede loadPositions, which allocates n entries at once.
  requireLength(kCategoryFixedBytes + 8 * std::uint64_t{n} == GetLength(), a);
  std::vector<CCursorParameter> loaded = loadTags<CCursorParameter>(a, loadPositions(a, n));
  name = loadedName;
  records = std::move(loaded);
  SetVersion(kCursorVersion);
}

// This block has no tag length of its own, so the count is checked against the rest of the file.
// here <= end is tested first because end - here is unsigned. The cursors are appended to those
// already in the category, and only after all of them have loaded.
void CCursorCategory::loadLegacyRecords(CBinFileArchiver* a) {
  const std::uint32_t m = load<std::uint32_t>(a);
  const std::uint64_t here = a->GetPosition(), end = a->GetLength();
  requireLength(here <= end && 8 * std::uint64_t{m} <= end - here, a);
  std::vector<CCursorParameter> loaded = loadTags<CCursorParameter>(a, loadPositions(a, m));
  for (CCursorParameter& r : loaded) records.push_back(std::move(r));
}

}  // namespace veyra::paintcursors
