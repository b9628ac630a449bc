/*
 * Turns a job's arguments into consecutive binary fields of the job archive. The number writers
 * each pass one value to the archiver, and the list, text and polygon writers are built on them,
 * so the order of calls is the record's layout. The free functions at the end take data out of COM
 * objects or refuse the job. They belong before the first field, because a throw between two
 * fields would leave half a record behind.
 */
#include "job_writer_p.h"

#include <limits>
#include <memory>

#include "error_numbers.h"
#include "framework/interfaces/coord.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/tag_object.h"
#include "platform/memory.h"
#include "tagfile/bin_archiver.h"

namespace veyra::colorinfo {
namespace {

using TaskInts = std::unique_ptr<int, TaskMemFree>;

TaskInts pointBuffer(ICoordPolygon* polygon, bool x, unsigned int* count) {
  int* raw = nullptr;
  const HRESULT hr = x ? polygon->GetPointBufferFPX(count, &raw) : polygon->GetPointBufferFPY(count, &raw);
  // The block is taken over before the result is checked, so it is freed even if the call hands
  // one out and then reports failure.
  TaskInts held(raw);
  VEYRA_CHECK(hr, polygon);
  return held;
}

}  // namespace

// The argument's type tells SaveValue what to store, so changing a parameter type in these writers
// can change the record's layout.
void JobWriter::u8(unsigned char v) { a_.SaveValue(v); }
void JobWriter::boolean(bool v) { a_.SaveValue(v); }
void JobWriter::i16(short v) { a_.SaveValue(v); }
void JobWriter::u16(unsigned short v) { a_.SaveValue(v); }
void JobWriter::i32(int v) { a_.SaveValue(v); }
void JobWriter::u32(unsigned int v) { a_.SaveValue(v); }
void JobWriter::u64(std::uint64_t v) { a_.SaveValue(static_cast<unsigned long long>(v)); }
void JobWriter::f32(float v) { a_.SaveValue(v); }
void JobWriter::f64(double v) { a_.SaveValue(v); }

void JobWriter::bytes(const unsigned char* data, unsigned int n) {
  a_.SaveBuffer(reinterpret_cast<const char*>(data), n);
}

void JobWriter::text(const QString& s) {
  // size() counts UTF-16 code units, so a character outside the basic plane counts as 2. An empty
  // string is recorded as the count 0.
  u32(static_cast<unsigned int>(s.size()));
  units(s);
}

void JobWriter::units(const QString& s) { a_.SaveString_U(s, static_cast<UINT>(s.size())); }

void JobWriter::ints(const std::vector<int>& values) {
  i32(static_cast<int>(values.size()));
  for (const int v : values) i32(v);
}

void JobWriter::shorts(const std::vector<unsigned short>& values) {
  // The cast keeps only 16 bits: 65536 values would be recorded with the count 0 and still be
  // followed by all the values. requireCount16 has to come first.
  u16(static_cast<unsigned short>(values.size()));
  for (const unsigned short v : values) u16(v);
}

void JobWriter::pointTable(const std::vector<unsigned short>& values) {
  // The list holds two numbers for each point and must have an even length: 6 values are written
  // as the count 3 and then 6 numbers.
  u16(static_cast<unsigned short>(values.size() / 2));
  for (const unsigned short v : values) u16(v);
}

void JobWriter::tag(ITagObject* object, bool nts) {
  const HRESULT hr = nts ? object->SaveTagObj_COM_NonThreadSafe(&a_, VersionToSave_Current)
                         : object->SaveTagObj_COM(&a_, VersionToSave_Current);
  VEYRA_CHECK(hr, object);
}

void JobWriter::polygon(const PolygonRecord& p) {
  i32(p.roundMode);
  f64(p.resX);
  f64(p.resY);
  // One count serves both coordinate lists, so xs and ys must be equally long; readPolygon refuses
  // a polygon where they differ.
  u32(static_cast<unsigned int>(p.xs.size()));
  for (const int x : p.xs) i32(x);
  for (const int y : p.ys) i32(y);
}

std::uint64_t JobWriter::position() { return a_.GetPosition(); }
void JobWriter::seek(std::uint64_t position) { a_.Seek(static_cast<std::int64_t>(position), 0); }

PolygonRecord readPolygon(ICoordPolygon* polygon) {
  if (!polygon)
    VEYRA_THROW_TEXT(CVeyraException::NullPointer, QStringLiteral("A selection job needs the selection polygon."));
  PolygonRecord p;
  _ERoundMode round{};
  VEYRA_CHECK(polygon->GetRoundMode(&round), polygon);
  p.roundMode = static_cast<int>(round);
  VEYRA_CHECK(polygon->GetResX(&p.resX), polygon);
  VEYRA_CHECK(polygon->GetResY(&p.resY), polygon);
  unsigned int nx = 0, ny = 0;
  const TaskInts xs = pointBuffer(polygon, true, &nx);
  const TaskInts ys = pointBuffer(polygon, false, &ny);
  // An empty polygon is accepted: with both counts 0 the buffers may be null, and the two lists
  // stay empty.
  if (nx != ny || (nx && (!xs || !ys))) VEYRA_THROW(CVeyraException::Unexpected);
  p.xs.assign(xs.get(), xs.get() + nx);
  p.ys.assign(ys.get(), ys.get() + ny);
  return p;
}

ComPtr<ITagObject> requireTagObject(IUnknown* object) {
  ComPtr<ITagObject> tag;
  if (!object || FAILED(queryInterface(object, tag.ReleaseAndGetAddressOf())) || !tag)
    VEYRA_THROW_TEXT(CVeyraException::NullPointer, QStringLiteral("A job needs a design data object to record."));
  return tag;
}

QString requireDesignPath(IPattern* design) {
  if (!design) VEYRA_THROW_TEXT(CVeyraException::NullPointer, QStringLiteral("A job needs a design to record."));
  QString path;
  VEYRA_CHECK(design->GetName(&path), design);
  return path;
}

void requireCount16(std::size_t count) {
  // 65535 values still pass; 65536 is the first count refused.
  if (count > std::numeric_limits<unsigned short>::max())
    VEYRA_THROW_TEXT(err::BadJobArgument,
                     QStringLiteral("A list of %1 values is longer than a job can record (65535).").arg(count));
}

}  // namespace veyra::colorinfo
