#pragma once
// The tags of the predefined cursor file: a cursor (its brush parameters and square preview)
// and a named category of cursors. Every count and length read from a file is checked
// against the tag's own length before anything is allocated for it.
#include <QString>
#include <cstdint>
#include <vector>

#include "framework/interfaces/paint_cursor_types.h"
#include "tagfile/bin_archiver.h"
#include "tagfile/tag_file_object.h"

namespace veyra::paintcursors {

inline constexpr short kCursorMainID = 22384;  // bit 14 set: every tag has the 14-byte header
inline constexpr short kCursorVersion = 300;

// Bytes of a side × side preview, in 64 bits; more than a 32-bit count can report is refused.
std::uint64_t overviewBytes(std::uint64_t side);
inline constexpr std::uint64_t kMaxOverviewBytes = 0xFFFFFFFFu;

class CCursorParameter : public CTagFileObject {
 public:
  static constexpr short kSubID = 10;
  static constexpr std::uint32_t kDefaultSide = 41;

  CCursorParameter() : CTagFileObject(kCursorMainID, kSubID, kCursorVersion) {}

  _EBodyType body = BodyType_Ellipse;
  _ESoftType soft = SoftType_Linear;
  std::uint32_t diameter = 0;
  std::uint32_t roundness = 100;
  double angle = 0.0;
  std::uint32_t centreSize = 0;
  std::uint32_t centreTone = 100;
  std::uint32_t borderTone = 0;
  std::uint32_t pressureFactor = 0;
  std::uint32_t widthFactor = 0;
  std::uint32_t randomFactor = 0;

  std::uint32_t side() const { return side_; }
  bool hasOverview() const { return hasOverview_; }
  const std::vector<std::uint32_t>& overview() const { return overview_; }
  // A copy of side × side values; the previous preview is let go only once it is made.
  void setOverview(std::uint32_t side, const std::uint32_t* values);

  void SaveAsTagObj(CBinFileArchiver* a) override;
  void LoadAsTagObj(CBinFileArchiver* a) override;
  std::uint64_t GetSavedBytes() override;

 private:
  std::uint32_t side_ = kDefaultSide;
  bool hasOverview_ = false;  // a record made with the defaults has none
  std::vector<std::uint32_t> overview_;
};

class CCursorCategory : public CTagFileObject {
 public:
  static constexpr short kSubID = 20;
  static constexpr unsigned kNameUnits = 50;

  CCursorCategory() : CTagFileObject(kCursorMainID, kSubID, kCursorVersion) {}

  QString name;
  std::vector<CCursorParameter> records;

  // Before `position`, or appended when it is negative or not below the count.
  void insert(int position, const CCursorParameter& record);
  // The record ends at index `to`; nothing when either is beyond the count or they are equal.
  void move(std::uint32_t from, std::uint32_t to);
  void sort(_ESortCursor mode);

  // The records saved after the body in a file made before the table of positions: a count
  // and its positions where the archiver stands.
  void loadLegacyRecords(CBinFileArchiver* a);

  // The tag, then its cursors behind it: the container checks that a body is as long as
  // its tag announces, so what follows a tag is written after it.
  void saveWithRecords(CBinFileArchiver* a);

  std::uint64_t GetDeepSavedBytes() override;
  void SaveAsTagObj(CBinFileArchiver* a) override;
  void LoadAsTagObj(CBinFileArchiver* a) override;
  std::uint64_t GetSavedBytes() override;
};

// n 64-bit positions read where the archiver stands; the caller has checked that they fit.
std::vector<std::uint64_t> loadPositions(CBinFileArchiver* a, std::uint64_t n);
// Error 4136, naming the file, unless a count or length read from it fits.
void requireLength(bool fits, CBinFileArchiver* a);

// Tags loaded one after the other from their positions. Stored tags never overlap: each
// starts where the one before it ended or later, so what is loaded never outgrows the file.
template <class Tag>
std::vector<Tag> loadTags(CBinFileArchiver* a, const std::vector<std::uint64_t>& positions) {
  std::vector<Tag> tags;
  std::uint64_t end = 0;
  for (std::uint64_t position : positions) {
    requireLength(position >= end, a);
    tags.emplace_back().LoadTagObjFrom(a, position);
    end = a->GetPosition();
  }
  return tags;
}

}  // namespace veyra::paintcursors
