#pragma once
// The fields of the recorded job read back from the job archive, the reverse of JobWriter.
// Every count and length is checked against the bytes the archive still holds before it is
// used: a record cut short or a count beyond its bytes is error 6, and nothing is allocated
// for it.
#include <QString>
#include <cstdint>
#include <vector>

#include "job_writer_p.h"

class CBinFileArchiver;
struct ITagObject;

namespace veyra::colorinfo {

class JobReader {
 public:
  // Reads from the archive's current position.
  explicit JobReader(CBinFileArchiver& archive) : a_(&archive) {}

  unsigned char u8() { return value<unsigned char>(); }
  bool boolean() { return value<unsigned char>() != 0; }
  short i16() { return value<short>(); }
  unsigned short u16() { return value<unsigned short>(); }
  int i32() { return value<int>(); }
  unsigned int u32() { return value<unsigned int>(); }
  std::uint64_t u64() { return value<unsigned long long>(); }
  float f32() { return value<float>(); }
  double f64() { return value<double>(); }
  // Count (unsigned 32) and UTF-16 code units.
  QString text() { return units(u32()); }
  QString units(unsigned int count);
  // Signed 32-bit count and values; a negative count is refused like one too large.
  std::vector<int> ints();
  // Unsigned 16-bit count and values.
  std::vector<unsigned short> shorts();
  // Unsigned 16-bit point count and two values a point.
  std::vector<unsigned short> pointTable();
  PolygonRecord polygon();
  // One trailer block: its byte count and bytes.
  std::vector<unsigned char> block();
  // A tag object's own record at the current position (its non-thread-safe load), which
  // checks its lengths itself.
  void tag(ITagObject* object);

  std::uint64_t position();
  void seek(std::uint64_t position);
  std::uint64_t bytesLeft();

 private:
  template <class T>
  T value() {
    require(sizeof(T));
    T v{};
    load(v);
    return v;
  }
  // A signed 32-bit count; error 6 when negative.
  std::uint64_t count32();
  // Error 6 unless n more bytes are there.
  void require(std::uint64_t n);
  void load(unsigned char& v);
  void load(short& v);
  void load(unsigned short& v);
  void load(int& v);
  void load(unsigned int& v);
  void load(unsigned long long& v);
  void load(float& v);
  void load(double& v);
  template <class T>
  std::vector<T> values(std::uint64_t count);

  CBinFileArchiver* a_;
};

}  // namespace veyra::colorinfo
