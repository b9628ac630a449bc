#pragma once
// The typed fields of a recorded job on the job archive, and the checks a job's arguments
// pass before the first of them is written.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/com_ptr.h"
#include "platform/memory.h"

class CBinFileArchiver;
struct ICoordPolygon;
struct IPattern;
struct ITagObject;
struct IUnknown;

namespace veyra::colorinfo {

struct PolygonRecord;

// Frees a block the task allocator handed out.
struct TaskMemFree {
  void operator()(void* p) const { CoTaskMemFree(p); }
};

class JobWriter {
 public:
  explicit JobWriter(CBinFileArchiver& archive) : a_(archive) {}

  void u8(unsigned char v);
  void boolean(bool v);
  void i16(short v);
  void u16(unsigned short v);
  void i32(int v);
  void u32(unsigned int v);
  void u64(std::uint64_t v);
  void f32(float v);
  void f64(double v);
  void bytes(const unsigned char* data, unsigned int n);
  // Count (unsigned 32) and UTF-16 code units, no terminator.
  void text(const QString& s);
  // The code units without their count.
  void units(const QString& s);
  // Signed 32-bit count and values.
  void ints(const std::vector<int>& values);
  // Unsigned 16-bit count and values; the count was checked (checkedCount16).
  void shorts(const std::vector<unsigned short>& values);
  // Unsigned 16-bit point count and two values a point.
  void pointTable(const std::vector<unsigned short>& values);
  // The object's own record at the current position; nts: the non-thread-safe call.
  void tag(ITagObject* object, bool nts);
  // Round mode, resolutions, point count, the x and then the y coordinates.
  void polygon(const PolygonRecord& polygon);
  std::uint64_t position();
  void seek(std::uint64_t position);

 private:
  CBinFileArchiver& a_;
};

// A selection polygon's fields, read before the job is written.
struct PolygonRecord {
  int roundMode = 0;
  double resX = 0, resY = 0;
  std::vector<int> xs, ys;  // fixed-point design coordinates
};
// Error 7 without a polygon.
PolygonRecord readPolygon(ICoordPolygon* polygon);

// The object's ITagObject; error 7 for a null object or one that is no tag object.
ComPtr<ITagObject> requireTagObject(IUnknown* object);
// The design's path; error 7 without a design.
QString requireDesignPath(IPattern* design);
// Error 6 for a list that a 16-bit count cannot hold.
void requireCount16(std::size_t count);

}  // namespace veyra::colorinfo
