// The common record's three sections: writing, and reading every stored form.
#include "vector_record.h"

#include <limits>

#include "framework/veyra_exception.h"
#include "plugins/edit/vectorbase/error_numbers.h"
#include "tagfile/bin_archiver.h"

namespace veyra::vector {

namespace {

// From this layout on, an edit section also holds the algorithm, the edge-to-edge flag and the
// opacity; for a lower one loadEdit leaves those three members as they were.
constexpr std::uint16_t kLayoutWithAlgorithm = 110;
constexpr std::uint64_t kHeaderBytes = 8;      // layout, id, length
constexpr std::uint64_t kOldHeaderBytes = 4;   // layout, id
constexpr std::uint64_t kEditFixedBytes = 27;  // current form without the models
constexpr std::uint64_t kGraphicsFixedBytes = 121;
// The old sizes lack the 4 length bytes of the current ones: 52 - 48, 121 - 117 and, for an edit
// section with the algorithm, 27 - (14 + 9).
constexpr std::uint64_t kOldIdentityBytes = 48;
constexpr std::uint64_t kOldEditBytes = 14;
constexpr std::uint64_t kOldEditAlgorithmBytes = 9;
constexpr std::uint64_t kOldGraphicsBytes = 117;
constexpr std::uint64_t kModelEntryBytes = 10;  // u16 number, u32 colour, i32 pixmap type
constexpr int kCapFlagsMask = 0x10;

// Also raised for a section that is there but too short, runs past the record or claims more
// entries than it can hold; the text names the section, not the cause.
[[noreturn]] void sectionMissing(CBinFileArchiver* a, const char* what) {
  VEYRA_THROW_TEXT(err::SectionMissing,
                   QStringLiteral("%1: vector object %2 section").arg(a->GetFileName(), QLatin1String(what)));
}

// Where one section lies: its start (for the identity, the class id in front of it), its
// layout number and id, and its end. Older sections (id 0) have no stored end; their end
// follows from the counts read and is bounded by the record's end.
struct Section {
  std::uint64_t start = 0;
  std::uint16_t layout = 0;
  std::uint16_t id = 0;
  std::uint64_t end = 0;  // the record's end while id is 0
  const char* name = "";

  bool old() const { return id == 0; }
  // Bytes still inside the section (or the record) from the archiver's position.
  std::uint64_t left(CBinFileArchiver* a) const {
    const std::uint64_t pos = a->GetPosition();
    // Past the end this is 0, because the unsigned subtraction would wrap to a huge number and let
    // any count through.
    return pos > end ? 0 : end - pos;
  }
  // A count of entries of entryBytes each that the section cannot hold is refused before
  // anything is allocated.
  void requireRoom(CBinFileArchiver* a, std::uint64_t count, std::uint64_t entryBytes) const {
    // Dividing avoids the overflow that count * entryBytes could have. With 25 bytes left and 10
    // per entry, 2 entries pass and 3 are refused.
    if (count > left(a) / entryBytes) sectionMissing(a, name);
  }
};

// bytes is the size of the whole section including these 8 header bytes; an edit section with two
// models stores 27 + 20 = 47.
void saveHeader(CBinFileArchiver* a, std::uint16_t id, std::uint64_t bytes) {
  a->SaveValue(kSectionLayout);
  a->SaveValue(id);
  a->SaveValue(static_cast<std::int32_t>(bytes));
}

// The length counts from `from`, not from behind the header: a section at 100 with length 47 ends
// at 147 and is refused if the record ends at 140.
void readLength(CBinFileArchiver* a, Section& s, std::uint64_t from, std::uint64_t recordEnd) {
  std::int32_t length = 0;
  a->LoadValue(length);
  if (length < 0 || from + static_cast<std::uint64_t>(length) > recordEnd) sectionMissing(a, s.name);
  s.end = from + static_cast<std::uint64_t>(length);
}

// The start of every section reader: the header at the archiver's position, passing over
// foreign sections until the wanted id. The identity's start lies 16 bytes before its header.
Section openSection(CBinFileArchiver* a, std::uint16_t wanted, std::uint64_t start, std::uint64_t recordEnd,
                    std::uint64_t fixedBytes, const char* name) {
  Section s;
  s.start = start;
  s.name = name;
  a->LoadValue(s.layout);
  a->LoadValue(s.id);
  // With id 0 no length follows. The next bytes are already the section's first field, so the
  // position must stay here.
  if (s.old()) {
    s.end = recordEnd;
    return s;
  }
  readLength(a, s, s.start, recordEnd);
  for (int headers = 0; s.id != wanted; ++headers) {
    // The limit also ends the walk when a stored length of 0 leads back to the same header again
    // and again.
    if (headers == kMaxForeignSections) sectionMissing(a, name);
    const std::uint64_t next = s.end;
    // The header itself must fit: in a record ending at 200, a next section at 193 has 7 bytes and
    // is refused before the read.
    if (next + kHeaderBytes > recordEnd) sectionMissing(a, name);
    a->Seek(static_cast<std::int64_t>(next), 0);
    a->LoadValue(s.layout);
    a->LoadValue(s.id);
    s.start = next;
    readLength(a, s, next, recordEnd);
  }
  // A longer section is accepted, since a newer writer may have appended fields. A shorter one
  // cannot hold the fixed fields.
  if (s.end - s.start < fixedBytes) sectionMissing(a, name);
  return s;
}

void closeSection(CBinFileArchiver* a, const Section& s, std::uint64_t oldBytes) {
  // Fields that ran over the section's end belong to no section this reader knows.
  if (!s.old() && a->GetPosition() > s.end) sectionMissing(a, s.name);
  // The next section's reader takes this position as its start. It is therefore set whatever was
  // read: behind appended bytes in the current form, or at the size the caller added up from the
  // counts in an old one.
  a->Seek(static_cast<std::int64_t>(s.old() ? s.start + oldBytes : s.end), 0);
}

// Stored column by column, all numbers, then all colours, then all pixmap types, so the three
// arrays must each hold count() entries.
void saveModels(CBinFileArchiver* a, const ModelList& m) {
  const int n = static_cast<int>(m.count());
  a->SaveValueA(m.numbers.data(), n);
  a->SaveValueA(m.colours.data(), n);
  a->SaveValueA(m.pixmapTypes.data(), n);
}

// The caller reads selected and count because a graphics section has the touch-fit values between
// them and the entries. The lists are filled aside and moved in at the end, so a failure leaves m
// unchanged.
void loadModels(CBinFileArchiver* a, const Section& s, std::uint32_t selected, std::uint32_t count, ModelList& m) {
  s.requireRoom(a, count, kModelEntryBytes);
  ModelList read;
  read.selected = selected;
  read.numbers.resize(count);
  read.colours.resize(count);
  read.pixmapTypes.resize(count);
  a->LoadValueA(read.numbers.data(), static_cast<int>(count));
  a->LoadValueA(read.colours.data(), static_cast<int>(count));
  a->LoadValueA(read.pixmapTypes.data(), static_cast<int>(count));
  m = std::move(read);
}

// Written as 4 + 2 + 2 + 8 bytes, the 16 that loadIdentity steps over.
void saveClsid(CBinFileArchiver* a, const CLSID& c) {
  a->SaveValue(c.Data1);
  a->SaveValue(c.Data2);
  a->SaveValue(c.Data3);
  a->SaveValueA(c.Data4.data(), 8);
}

// Shared by the current record and the 3.00 one. These 28 bytes give 16 + 8 + 28 = 52 with the
// class id and the full header, and 16 + 4 + 28 = 48 with the short one; a field added here would
// change both forms.
void saveIdentityFields(CBinFileArchiver* a, const VectorCommonData& d) {
  a->SaveValue(static_cast<std::int32_t>(d.renderMode));
  a->SaveValue(static_cast<unsigned long long>(d.offsetToNext));
  a->SaveValueA(d.rect.data(), 4);
}

// The length of 52 includes the class id although it lies in front of the header, which is why
// loadIdentity hands openSection the start before the id.
void saveIdentity(CBinFileArchiver* a, const CLSID& clsid, const VectorCommonData& d) {
  saveClsid(a, clsid);
  saveHeader(a, kIdentitySection, kIdentityBytes);
  saveIdentityFields(a, d);
}

// The header goes out first, so the bytes written after it must add up to editSectionBytes; the
// reader jumps to the end that length gives.
void saveEdit(CBinFileArchiver* a, const VectorCommonData& d) {
  saveHeader(a, kEditSection, editSectionBytes(d));
  a->SaveValue(d.packageNr);
  a->SaveValue(d.strokeModels.selected);
  a->SaveValue(d.strokeModels.count());
  saveModels(a, d.strokeModels);
  a->SaveValue(static_cast<std::uint32_t>(d.algorithm));
  a->SaveValue(static_cast<std::uint8_t>(d.edgeToEdge));
  a->SaveValue(d.opacity);
}

void saveGraphics(CBinFileArchiver* a, const VectorCommonData& d) {
  const GraphicState& g = d.graphics;
  saveHeader(a, kGraphicsSection, graphicsSectionBytes(d));
  a->SaveValue(static_cast<std::int32_t>(g.joining));
  a->SaveValue(static_cast<std::int32_t>(g.startCap));
  a->SaveValue(static_cast<std::int32_t>(g.endCap));
  a->SaveValue(static_cast<std::int32_t>(g.dashCap));
  a->SaveValue(g.strokeWidth);
  a->SaveValue(g.miterLimit);
  a->SaveValue(static_cast<std::int32_t>(d.fillMode));
  a->SaveValueA(d.matrix.data(), 6);
  a->SaveValue(static_cast<std::uint32_t>(d.points.size()));
  for (const PointF& p : d.points) {
    a->SaveValue(p.x);
    a->SaveValue(p.y);
  }
  // Unlike in the edit section, the touch-fit values stand between the model count and the
  // entries, and loadGraphics expects them there.
  a->SaveValue(d.fillModels.selected);
  a->SaveValue(d.fillModels.count());
  a->SaveValue(d.touchFitFill);
  a->SaveValue(d.touchFitStroke);
  saveModels(a, d.fillModels);
  a->SaveValue(g.dashOffset);
  a->SaveValue(static_cast<std::int32_t>(g.dashes.size()));
  a->SaveValueA(g.dashes.data(), static_cast<int>(g.dashes.size()));
  a->SaveValue(std::int32_t{0});  // reserved count
  a->SaveValue(std::uint8_t{0});  // reserved flag
}

void loadIdentity(CBinFileArchiver* a, std::uint64_t recordEnd, VectorCommonData& d) {
  const std::uint64_t start = a->GetPosition();
  // This tests the smallest form before anything is read; openSection applies the larger size once
  // the id shows the current form.
  if (start + kOldIdentityBytes > recordEnd) sectionMissing(a, "identity");
  a->Seek(16, 1);  // the class id: the list created the object by it
  const Section s = openSection(a, kIdentitySection, start, recordEnd, kIdentityBytes, "identity");
  std::int32_t mode = 0;
  unsigned long long next = 0;
  a->LoadValue(mode);
  a->LoadValue(next);
  a->LoadValueA(d.rect.data(), 4);
  d.renderMode = static_cast<_EObjRenderMode>(mode);
  d.offsetToNext = next;
  closeSection(a, s, kOldIdentityBytes);
}

void loadEdit(CBinFileArchiver* a, std::uint64_t recordEnd, VectorCommonData& d) {
  const std::uint64_t start = a->GetPosition();
  if (start + kOldEditBytes > recordEnd) sectionMissing(a, "edit");
  const Section s = openSection(a, kEditSection, start, recordEnd, kEditFixedBytes, "edit");
  std::uint32_t selected = 0, count = 0;
  a->LoadValue(d.packageNr);
  a->LoadValue(selected);
  a->LoadValue(count);
  loadModels(a, s, selected, count, d.strokeModels);
  const bool withAlgorithm = s.layout >= kLayoutWithAlgorithm;
  if (withAlgorithm) {
    // The fixed size checked at opening does not cover this: a section of 30 bytes with one model
    // passes it, yet leaves 30 - 18 - 10 = 2 bytes here.
    if (s.left(a) < kOldEditAlgorithmBytes) sectionMissing(a, "edit");
    std::uint32_t algorithm = 0;
    std::uint8_t edge = 0;
    a->LoadValue(algorithm);
    a->LoadValue(edge);
    a->LoadValue(d.opacity);
    // The step through int32 brings back a negative value that was saved as unsigned: 4294967295
    // becomes -1.
    d.algorithm = static_cast<_EEditAlgorithm>(static_cast<std::int32_t>(algorithm));
    d.edgeToEdge = static_cast<char>(edge);
  }
  // The sum counts for an old section only: layout 110 with two models takes 14 + 20 + 9 = 43
  // bytes.
  closeSection(a, s, kOldEditBytes + kModelEntryBytes * count + (withAlgorithm ? kOldEditAlgorithmBytes : 0));
}

// The flag bit is cleared before the range check, so 0x12 is looked at as 2. A negative value
// stays negative and becomes flat, like one above the triangle.
_EVectorLineCap loadedCap(std::int32_t stored) {
  const std::int32_t cap = stored & ~kCapFlagsMask;
  return cap < 0 || cap > VectorLineCap_Triangle ? VectorLineCap_Flat : static_cast<_EVectorLineCap>(cap);
}

void loadPoints(CBinFileArchiver* a, const Section& s, std::vector<PointF>& points) {
  std::uint32_t count = 0;
  a->LoadValue(count);
  s.requireRoom(a, count, 8);
  std::vector<PointF> read(count);
  for (PointF& p : read) {
    a->LoadValue(p.x);
    a->LoadValue(p.y);
  }
  points = std::move(read);
}

// A negative count stands for none.
std::uint32_t loadSignedCount(CBinFileArchiver* a, const Section& s, std::uint64_t entryBytes) {
  std::int32_t count = 0;
  a->LoadValue(count);
  // The 0 also enters the size loadGraphics adds up for an old section, so a stored -1 adds no
  // bytes there.
  if (count <= 0) return 0;
  s.requireRoom(a, static_cast<std::uint64_t>(count), entryBytes);
  return static_cast<std::uint32_t>(count);
}

void loadGraphics(CBinFileArchiver* a, std::uint64_t recordEnd, VectorCommonData& d) {
  const std::uint64_t start = a->GetPosition();
  if (start + kOldGraphicsBytes > recordEnd) sectionMissing(a, "graphics");
  const Section s = openSection(a, kGraphicsSection, start, recordEnd, kGraphicsFixedBytes, "graphics");
  GraphicState& g = d.graphics;
  std::int32_t joining = 0, startCap = 0, endCap = 0, dashCap = 0, fillMode = 0;
  a->LoadValue(joining);
  a->LoadValue(startCap);
  a->LoadValue(endCap);
  a->LoadValue(dashCap);
  a->LoadValue(g.strokeWidth);
  a->LoadValue(g.miterLimit);
  a->LoadValue(fillMode);
  a->LoadValueA(d.matrix.data(), 6);
  // An unknown joining or dash cap is kept as stored; the pen's switches draw it as a miter join
  // and a flat cap.
  g.joining = static_cast<_EVectorJoiningMode>(joining);
  g.dashCap = static_cast<_EVectorDashCap>(dashCap);
  d.fillMode = static_cast<_EVectorFillMode>(fillMode);
  if (g.strokeWidth > kMaxStrokeWidth) g.strokeWidth = kMaxStrokeWidth;
  loadPoints(a, s, d.points);
  std::uint32_t selected = 0, count = 0;
  a->LoadValue(selected);
  a->LoadValue(count);
  a->LoadValue(d.touchFitFill);
  a->LoadValue(d.touchFitStroke);
  loadModels(a, s, selected, count, d.fillModels);
  a->LoadValue(g.dashOffset);
  const std::uint32_t dashes = loadSignedCount(a, s, 4);
  std::vector<float> pattern(dashes);
  a->LoadValueA(pattern.data(), static_cast<int>(dashes));
  g.dashes = std::move(pattern);
  // saveGraphics writes 0 here. Entries stored by another writer are stepped over unread, 4 bytes
  // each.
  const std::uint32_t reserved = loadSignedCount(a, s, 4);
  a->Seek(static_cast<std::int64_t>(4 * std::uint64_t{reserved}), 1);
  a->Seek(1, 1);  // the reserved flag
  g.startCap = loadedCap(startCap);
  g.endCap = loadedCap(endCap);
  // The points were just replaced, so a path marked valid before no longer fits them.
  d.pathValid = 0;
  // An old section with four points, one model and two dashes takes 117 + 32 + 10 + 8 = 167 bytes.
  closeSection(
      a, s,
      kOldGraphicsBytes + 8 * std::uint64_t{d.points.size()} + kModelEntryBytes * count + 4 * std::uint64_t{dashes});
}

}  // namespace

std::uint64_t editSectionBytes(const VectorCommonData& d) {
  return kEditFixedBytes + kModelEntryBytes * d.strokeModels.count();
}

// Must equal what saveGraphics writes: four points, one model and two dashes give 121 + 32 + 10 +
// 8 = 171.
std::uint64_t graphicsSectionBytes(const VectorCommonData& d) {
  return kGraphicsFixedBytes + 8 * std::uint64_t{d.points.size()} + kModelEntryBytes * d.fillModels.count() +
         4 * std::uint64_t{d.graphics.dashes.size()};
}

// Without models, points and dashes this is 52 + 27 + 121 = 200. The class's own bytes are not
// counted.
std::uint64_t commonRecordBytes(const VectorCommonData& d) {
  return kIdentityBytes + editSectionBytes(d) + graphicsSectionBytes(d);
}

// The order is fixed because readers do not go back: with graphics in front of edit, loadEdit
// would pass over it as foreign and loadGraphics would no longer find it.
void saveCommonRecord(CBinFileArchiver* a, const CLSID& clsid, const VectorCommonData& d) {
  saveIdentity(a, clsid, d);
  saveEdit(a, d);
  saveGraphics(a, d);
}

// The int32 100 takes the place of the header. Stored low byte first, it reads back as layout 100
// and id 0, the mark of an old section.
void saveRecord300(CBinFileArchiver* a, const CLSID& clsid, const VectorCommonData& d) {
  saveClsid(a, clsid);
  a->SaveValue(std::int32_t{100});
  saveIdentityFields(a, d);
}

void loadCommonRecord(CBinFileArchiver* a, std::uint64_t recordEnd, VectorCommonData& d) {
  loadIdentity(a, recordEnd, d);
  loadEdit(a, recordEnd, d);
  loadGraphics(a, recordEnd, d);
}

QByteArray loadClassTail(CBinFileArchiver* a, std::uint64_t recordEnd) {
  const std::uint64_t pos = a->GetPosition();
  if (pos >= recordEnd) return {};
  const std::uint64_t bytes = recordEnd - pos;
  // The min keeps the subtraction from wrapping when the position lies behind the end of the file;
  // then 0 bytes remain and the tail is refused before it is allocated.
  if (bytes > a->GetLength() - std::min(a->GetLength(), pos) ||
      bytes > static_cast<std::uint64_t>(std::numeric_limits<int>::max() / 2))
    sectionMissing(a, "class");
  QByteArray tail(static_cast<qsizetype>(bytes), Qt::Uninitialized);
  // The buffer starts uninitialised, so a short read is refused instead of keeping bytes that were
  // never filled.
  if (a->LoadBuffer(tail.data(), static_cast<UINT>(bytes)) != bytes) sectionMissing(a, "class");
  return tail;
}

}  // namespace veyra::vector
