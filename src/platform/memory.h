#pragma once
// The allocators the components hand buffers out of.
//
// CoTaskMemAlloc/CoTaskMemFree: buffers an interface hands to its caller, who frees them.
// Global*: the movable memory blocks of the clipboard and drag-and-drop style calls; a
// handle is a block that knows its size. Nothing moves, so locking only counts.
#include <cstddef>

#include "hresult.h"

using SIZE_T = std::size_t;
using UINT = unsigned int;
using BOOL = int;
using HGLOBAL = void*;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

void* CoTaskMemAlloc(SIZE_T bytes);
void CoTaskMemFree(void* p);  // null is allowed

// Null when out of memory.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// Null on success, as Win32 answers.
HGLOBAL GlobalFree(HGLOBAL h);
SIZE_T GlobalSize(HGLOBAL h);  // 0 for a null handle
void* GlobalLock(HGLOBAL h);   // the block's bytes; null for a null handle
// Nonzero while the block is still locked.
BOOL GlobalUnlock(HGLOBAL h);

namespace veyra {
// Gives the pages of freed heap memory back to the system. A design's pixel lines are many
// blocks of a few KiB, which the C library keeps for the process once they are freed; whoever
// frees a large amount of them at once (a design closed, a line cache made smaller) calls this.
void ReturnFreedMemoryToSystem() noexcept;
}  // namespace veyra
