#pragma once
// The line codec: free functions over compressed pixel lines of 8-, 16- and 32-bit
// elements. All sizes are element counts. A function that receives a buffer by address
// may free it and put a larger one from the line heap (line_heap.h) in its place,
// updating the used and alloc sizes passed beside it.
//
// Every walk reads only the used elements it is given and stays inside the line's pixels:
// a damaged line throws CVeyraException 4242 (4241 when it uses more than it allocates)
// instead of reading past its buffer. The forms without a used size are for lines the
// caller knows to be sound.
//
// Compressed form (native order), decided by the first element:
//   0                      uniform line: 0, then the value of every pixel (2 elements);
//   literal flag           whole literal line: the flag, then all pixels;
//   anything else          segment list: headers h with count 1..largest count;
//                          h < flag: a run of h pixels and its value,
//                          h >= flag: a literal of (h & mask) pixels and the pixels.
#include <cstdint>
#include <type_traits>

#include "framework/interfaces/line_data.h"

namespace veyra::lines {

template <class T>
struct CompressedForm {
  static_assert(std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::uint16_t> ||
                std::is_same_v<T, std::uint32_t>);
  static constexpr T literalFlag = static_cast<T>(T{1} << (sizeof(T) * 8 - 1));
  static constexpr T countMask = static_cast<T>(literalFlag - 1);
  static constexpr T largestCount = countMask;
};

// A segment start of a line: the header at element `off` starts pixel `pos`. {0, 0} is
// one on every line.
struct SegmentPlace {
  std::uint64_t off = 0, pos = 0;
};
// What a reader that takes a line in stretches keeps between them: where the walk may
// begin (taken when it lies at or before the stretch), and after a stretch of a segment
// list the starts of the segments that held its first and its last pixel.
struct SegmentSeek {
  SegmentPlace from, first, last;
};

}  // namespace veyra::lines

template <class T>
void CompressLine(const T* pixels, unsigned int count, T** out, unsigned int* outUsed, unsigned int* outAlloc);
template <class T>
void CompressPart(const T* pixels, unsigned int count, T** out, unsigned int* outUsed, unsigned int* outAlloc);
template <class T>
void UncompressLine(const T* compressed, T* target, unsigned int uncompressedSize);
template <class T>
void UncompressLine(const T* compressed, T* target, unsigned int uncompressedSize, unsigned int usedSize);
template <class T>
void UncompressPart(const T* compressed, unsigned int first, T* target, unsigned int targetStart, unsigned int count);
template <class T>
void UncompressPart(const T* compressed, unsigned int first, T* target, unsigned int targetStart, unsigned int count,
                    unsigned int usedSize, unsigned int uncompressedSize);
// The same for a reader that takes a line in stretches: the walk begins at `seek.from` when
// that lies at or before `first` (it must be a segment start of this line).
template <class T>
void UncompressPartFrom(const T* compressed, unsigned int first, T* target, unsigned int count, unsigned int usedSize,
                        unsigned int uncompressedSize, veyra::lines::SegmentSeek& seek);
template <class T>
void GetCompressedPart(const T* compressed, unsigned int uncompressedSize, unsigned int usedSize, unsigned int first,
                       unsigned int count, T** out, unsigned int* outUsed, unsigned int* outAlloc);
template <class T>
void PutCompressedPart(const T* part, unsigned int partUsed, T** line, unsigned int uncompressedSize,
                       unsigned int* lineUsed, unsigned int* lineAlloc, unsigned int start, unsigned int count,
                       _EOptimizeMode mode);
// The segments whose headers lie from `from` to `to` (inclusive; `to` at the end of the
// used elements means to the end) joined where possible; same pixels.
template <class T>
void OptimizeCompressedLine(T** line, T* from, T* to, unsigned int uncompressedSize, unsigned int* lineUsed,
                            unsigned int* lineAlloc);
// The same stretch re-encoded as a whole; same pixels.
template <class T>
void OptimizeCompressionSegments(T** line, T* from, T* to, unsigned int uncompressedSize, unsigned int* lineUsed,
                                 unsigned int* lineAlloc);
template <class T>
void OptimizeUniColored(T* line, unsigned int uncompressedSize, unsigned int* lineUsed);
template <class T>
void GetCompressionSegmentOffsets(T* line, unsigned int uncompressedSize, unsigned int pixel, T** segment,
                                  unsigned int* firstPixel, unsigned int* valueOffset);
template <class T>
void GetCompressionSegmentOffsets(T* line, unsigned int uncompressedSize, unsigned int pixel, T** segment,
                                  unsigned int* firstPixel, unsigned int* valueOffset, unsigned int usedSize);
int CompressedLineAllocOversize(int neededElements, int uncompressedSize);
