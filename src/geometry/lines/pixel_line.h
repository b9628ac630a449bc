#pragma once
// One pixel line of a line set: expanded or compressed, of one pixel width. A line has
// no COM identity of its own: it answers ILineData and IQVError itself and hands every
// other request and its reference count to the set that owns it.
#include <atomic>
#include <cstdint>

#include "error_numbers.h"
#include "framework/interfaces/line_data.h"
#include "framework/qv_error.h"
#include "line_read_state.h"

namespace veyra::lines {

class CLineData;

// The earlier names of the error numbers (error_numbers.h), kept for callers.
constexpr int ErrIndexOutside = err::IndexOutOfRange;
constexpr int ErrNoLines = err::NoLines;
constexpr int ErrPixelWidth = err::PixelTypeNotValid;
constexpr int ErrOtherPixelWidth = err::OtherPixelWidth;
constexpr int ErrSize = err::Size;
constexpr int ErrMemory = err::Memory;
constexpr int ErrRunLength = err::RunLength;
constexpr int ErrIllegalPixel = err::IllegalPixel;

class CPixelLineBase : public CQVErrorImpl, public ILineData {
 public:
  explicit CPixelLineBase(CLineData* owner) : owner_(owner) {}
  ~CPixelLineBase() override = default;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetSiblingLine(ILineData** u_pvItf, int u_inIndex) override;

  // The record for a reader that does not write into the buffer (readLineState).
  virtual void readState(LineReadState& out) const noexcept = 0;

 private:
  CLineData* owner_;
};

template <class T>
class CPixelLine final : public CPixelLineBase {
 public:
  using CPixelLineBase::CPixelLineBase;
  ~CPixelLine() override;

  HRESULT GetLine(void** u_ppvBuffer) override;
  HRESULT SetLine(void* u_pvBuffer) override;
  HRESULT AppendPixels(void* u_pvPixels, unsigned int u_uiPixelSize, char u_boCompressedSegments) override;
  HRESULT GetPixel(unsigned int u_uiIndex, void* u_pvValue) override;
  HRESULT SetPixel(unsigned int u_uiIndex, unsigned int u_uiColor) override;
  HRESULT GetPixelPart(unsigned int u_uiFrom, void* u_pvBuffer, unsigned int u_uiTo) override;
  HRESULT GetUncompressedPart(unsigned int u_uiFromStart, void* u_pvTarget, unsigned int u_uiToStart,
                              unsigned int u_uiSize) override;
  HRESULT GetCompressedPart(unsigned int u_uiFromStart, void** u_ppvPart, unsigned int* u_puiPartUsedSize,
                            unsigned int* u_puiPartAllocSize, unsigned int u_uiSize) override;
  HRESULT Swap(ILineData* u_pOther) override;
  HRESULT CopyFrom(ILineData* u_pOther) override;
  HRESULT CopyPart(unsigned int u_uiStartFrom, ILineData* u_pTarget, unsigned int u_uiStartTo, unsigned int u_uiSize,
                   _EOptimizeMode u_eMode) override;
  HRESULT CompressTo(ILineData* u_pTarget) override;
  HRESULT UnCompressTo(ILineData* u_pTarget) override;
  HRESULT Compress() override;
  HRESULT Uncompress() override;
  HRESULT Optimize(_EOptimizeMode u_eMode, unsigned int u_uiStart, unsigned int u_uiSize) override;
  HRESULT Check(char u_boCore, char u_boRepair, unsigned int* u_puiMemErr, unsigned int* u_puiSizeErr,
                unsigned int* u_puiRLEErr, std::uint64_t* u_pui64IllegalPixel, char* u_pboValidPixelTable) override;
  HRESULT GetAllocSize(unsigned int* u_puiSize) override;
  HRESULT GetUsedSize(unsigned int* u_puiSize) override;
  HRESULT GetUncompressedSize(unsigned int* u_puiSize) override;
  HRESULT IsCompressed(char* u_pboCompressed) override;
  HRESULT GetBytesPerPixel(short* u_pshBytes) override;
  HRESULT InitLine(unsigned int u_uiUncompressedSize, char u_boCompressed) override;
  HRESULT Expand(unsigned int u_uiNewSize, char u_boKeepData, char u_boAlways) override;
  HRESULT FillLine(unsigned int u_uiCouir) override;
  HRESULT SetAllocSize(unsigned int u_uiSize) override;
  HRESULT SetUsedSize(unsigned int u_uiSize) override;
  HRESULT SetUncompressedSize(unsigned int u_uiSize) override;
  HRESULT SetCompressed(char u_boCompressed) override;
  HRESULT Compare(ILineData* u_pOther, _ELineCompareMode u_eMode, char* u_pboIdentical) override;
  HRESULT IsEmptyLine(char* u_pboEmpty) override;
  HRESULT InsertUncompressedPart(unsigned int u_uiStartLine, void* u_pvPixels, unsigned int u_uiStartBuffer,
                                 unsigned int u_uiBufferSize, _EOptimizeMode u_eMode) override;

  void readState(LineReadState& out) const noexcept override;
  // shapeStoredLine (stored_line.h) for a line of this class.
  void* shapeForStored(std::uint32_t elements, std::uint32_t pixels, bool compressed);

 private:
  struct CheckState;

  void expand(std::uint64_t newSize, bool keepData, bool always);
  void appendPixels(const T* pixels, std::uint64_t count, bool runs);
  void fill(T colour);
  void requirePixel(unsigned int index) const;
  void requireExpandedPixels() const;
  void requireSameWidth(ILineData* other) const;
  // Elements of the buffer that may be read: the used ones the allocation holds.
  std::uint64_t readable() const { return buffer_ ? (used_ < alloc_ ? used_ : alloc_) : 0; }
  // Every operation that reads a compressed line's form first asks this: 4241 when the
  // line uses more elements than it holds, 4242 when its elements do not hold exactly its
  // pixels. A sound answer is kept until the record changes from outside: the raw setters,
  // or a buffer handed out with GetLine, forget it.
  void requireSound() const {
    if (!sound_.load(std::memory_order_relaxed)) verifySound();
  }
  void verifySound() const;
  // The same check without an error: true, and kept, when the form is sound.
  bool formSound() const noexcept;
  void forgetSound() const {
    sound_.store(false, std::memory_order_relaxed);
    changed();
  }
  // Every change of the buffer or its record sends the seek hint back to the line's start.
  void changed() const noexcept {
    seekFirst_.store(0, std::memory_order_relaxed);
    seekLast_.store(0, std::memory_order_relaxed);
  }
  void replaceBuffer(T* fresh, std::uint32_t alloc) noexcept;
  // A buffer of c elements from the stock or the heap, made the line's.
  void takeOwnBuffer(std::uint32_t c);
  void rebuild(std::uint64_t newUsed, T fillValue);
  void checkSegments(CheckState& st);

  std::uint32_t alloc_ = 0;
  std::uint32_t used_ = 0;
  std::uint32_t uncompressed_ = 0;
  char compressed_ = 0;
  T* buffer_ = nullptr;
  // The buffer the line took from the heap itself with that many elements: while it is still
  // the line's, it goes back to the stock without the heap being asked its size.
  T* ownBuffer_ = nullptr;
  std::uint32_t ownAlloc_ = 0;
  // The compressed form was found sound and has changed only through the codec since.
  // Atomic because threads that only read a line may ask at once.
  mutable std::atomic<bool> sound_{false};
  // The seek hint: the starts of the segments that held the first and the last pixel of the
  // last stretch expanded, each pixel << 32 | element (0: the line's start). A view reads a
  // column tile row by tile row, and several screens of one model read the same stretch, so
  // the next read begins at one of them instead of walking the headers from the start.
  // Readers share lines: each stores places of the same, unchanged form, each place one
  // atomic word so that no reader sees half of another's; changes come only while no one
  // reads.
  mutable std::atomic<std::uint64_t> seekFirst_{0}, seekLast_{0};
};

}  // namespace veyra::lines
