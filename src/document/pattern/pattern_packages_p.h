#pragma once
// Arrays handed to callers from the COM task allocator, held until they are handed out.
#include <cstddef>
#include <memory>

#include "document/pattern/error_numbers.h"
#include "framework/interfaces/raw_data.h"

#include "framework/veyra_exception.h"
#include "platform/memory.h"

namespace veyra::pattern {

struct TaskMemFree {
  void operator()(void* p) const { CoTaskMemFree(p); }
};
template <class T>
using TaskMem = std::unique_ptr<T, TaskMemFree>;

// n elements of T, null for none; out of memory is error 1.
template <class T>
T* taskArray(std::size_t n) {
  if (n == 0) return nullptr;
  void* p = CoTaskMemAlloc(static_cast<SIZE_T>(n * sizeof(T)));
  if (!p) VEYRA_THROW(CVeyraException::OutOfMemory);
  return static_cast<T*>(p);
}

// The limits of a design's parts; an array sized from a count beyond them is refused.
inline constexpr std::size_t kMaxPackages = 100;  // a file's packages, the background one included
inline constexpr std::size_t kMaxSequence = 66;   // 65 screens of a colorway and its background
inline constexpr std::size_t kMaxMasks = 24;
inline constexpr std::size_t kMaxShades = 4096;

template <class N>
N checkedCount(N n, std::size_t limit) {
  if (static_cast<std::size_t>(n) > limit) VEYRA_THROW(err::CountOutOfRange);
  return n;
}

// The repeat of a design as the folding of positions needs it.
struct Repeat {
  unsigned int width = 0, height = 0;
  double dropMM = 0, resX = 1, resY = 1;
  _EDropKind kind = DropKind_None;
};
Repeat repeatOf(IRawData* raw);
void foldIntoRepeat(int x, int y, unsigned int width, unsigned int height, double dropMM, double resX, double resY,
                    int kind, int* outX, int* outY);
// (x, y) of the endless plane inside the repeat.
inline void foldIntoRepeat(const Repeat& r, int x, int y, int* outX, int* outY) {
  foldIntoRepeat(x, y, r.width, r.height, r.dropMM, r.resX, r.resY, r.kind, outX, outY);
}

}  // namespace veyra::pattern
