/*
 * Converts a JobTrailer to and from a set of flat byte buffers, each holding one group of its
 * fields. Pack and Unpack walk the fields in the same order with a running offset, so a change to
 * one must be mirrored in the other and in the size tables. Values are copied in the machine's own
 * byte order.
 */
#include "dialog_state_p.h"

#include <cstring>

namespace veyra::colorinfo::dialogstate {
namespace {

constexpr unsigned int kTable = 64;
// Per package one int and one unsigned short, 6 bytes; all the ints come first, then all the
// shorts.
constexpr unsigned int kEntries = kTrailerPackages * (4 + 2);
constexpr unsigned int kPoints = 4 * kTrailerPackages * 8;
constexpr unsigned int kPointsPadding = 8;  // written as zeros, never read
// Indexed by buffer number, in the order of the switch cases below. Only buffer 1 is larger here
// than in kUsed, by its 8 bytes of padding.
constexpr unsigned int kSizes[kBuffers] = {kEntries, kPoints + kPointsPadding, kTrailerPackages* kTable, kTable,
                                           kTable};
// The bytes of a buffer that carry values.
constexpr unsigned int kUsed[kBuffers] = {kEntries, kPoints, kTrailerPackages* kTable, kTable, kTable};

// Copies bytes, so the offset need not be aligned for T. There is no bounds check: the buffer must
// already have its full size.
template <class T>
void put(std::vector<unsigned char>& out, std::size_t& at, T v) {
  std::memcpy(out.data() + at, &v, sizeof v);
  at += sizeof v;
}

template <class T>
T get(const unsigned char* in, std::size_t& at) {
  T v{};
  std::memcpy(&v, in + at, sizeof v);
  at += sizeof v;
  return v;
}

}  // namespace

// An unknown buffer has size 0, which makes Pack return an empty vector.
unsigned int BufferSize(unsigned int buffer) { return buffer < kBuffers ? kSizes[buffer] : 0; }

std::vector<unsigned char> Pack(const JobTrailer& s, unsigned int buffer) {
  // The zero fill also supplies the padding after the points.
  std::vector<unsigned char> out(BufferSize(buffer), 0);
  std::size_t at = 0;
  switch (buffer) {
    case 0:
      for (const int v : s.packageValues) put(out, at, v);
      for (const unsigned short n : s.packageNumbers) put(out, at, n);
      break;
    case 1:
      for (const auto& table : s.points)
        for (const TrailerPoint& p : table) {
          put(out, at, p.x);
          put(out, at, p.y);
        }
      break;
    case 2:
      for (const auto& table : s.packageTables) {
        std::memcpy(out.data() + at, table.data(), kTable);
        at += kTable;
      }
      break;
    case 3: std::memcpy(out.data(), s.mainTable1.data(), kTable); break;
    case 4: std::memcpy(out.data(), s.mainTable2.data(), kTable); break;
    default: break;
  }
  return out;
}

bool Unpack(JobTrailer& s, unsigned int buffer, const unsigned char* in, std::size_t size) {
  // Refused input leaves the trailer untouched. The test uses the value bytes only, so a points
  // buffer without its padding is accepted, and surplus bytes are ignored.
  if (buffer >= kBuffers || !in || size < kUsed[buffer]) return false;
  std::size_t at = 0;
  switch (buffer) {
    case 0:
      for (int& v : s.packageValues) v = get<int>(in, at);
      for (unsigned short& n : s.packageNumbers) n = get<unsigned short>(in, at);
      break;
    case 1:
      for (auto& table : s.points)
        for (TrailerPoint& p : table) {
          p.x = get<int>(in, at);
          p.y = get<int>(in, at);
        }
      break;
    case 2:
      for (auto& table : s.packageTables) {
        std::memcpy(table.data(), in + at, kTable);
        at += kTable;
      }
      break;
    case 3: std::memcpy(s.mainTable1.data(), in, kTable); break;
    default: std::memcpy(s.mainTable2.data(), in, kTable); break;
  }
  return true;
}

}  // namespace veyra::colorinfo::dialogstate
