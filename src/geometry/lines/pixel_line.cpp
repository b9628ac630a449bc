// The pixel line's operations for the three pixel widths.
#include "pixel_line.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

#include "line_codec.h"
#include "line_data.h"
#include "line_heap.h"
#include "line_stock_p.h"
#include "segment_walk.h"
#include "stored_line.h"

namespace veyra::lines {

// A line answers for its own two interfaces and passes other requests to the set that owns it, so
// a caller holding a line can reach the set's interfaces. A null ppv is refused before anything is
// written through it.
HRESULT CPixelLineBase::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == iid_of<ILineData>()) {
    *ppv = static_cast<ILineData*>(this);
  } else if (riid == iid_of<IQVError>()) {
    *ppv = static_cast<IQVError*>(this);
  } else {
    // The set counts the reference for what it hands out, so this branch returns before the AddRef
    // below; falling through would count the same reference twice.
    return owner_->QueryInterface(riid, ppv);
  }
  AddRef();
  return S_OK;
}

// Lines have no count of their own. A reference to one line is a reference to the whole set, which
// keeps the neighbouring lines alive as well and lets callers hold lines by address.
ULONG CPixelLineBase::AddRef() { return owner_->AddRef(); }
ULONG CPixelLineBase::Release() { return owner_->Release(); }

HRESULT CPixelLineBase::GetSiblingLine(ILineData** u_pvItf, int u_inIndex) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pvItf);
  // sibling() has already added the caller's reference when it returns true, so no AddRef follows
  // here.
  if (!owner_->sibling(u_inIndex, u_pvItf)) VEYRA_THROW(err::IndexOutOfRange);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

namespace {
// Reads a partner line's value, turning its failure into an exception with its record.
template <class V, class Getter>
V partnerValue(ILineData* other, Getter getter) {
  // The value starts at zero, so the getter is handed initialised storage whatever it does with
  // it.
  V v{};
  VEYRA_CHECK((other->*getter)(&v), other);
  return v;
}
// A partner line's compressed buffer while the codec works on it. The codec may replace
// the buffer at any step, so the partner learns the newest one also when a later step
// fails: it never keeps the address of a freed buffer.
template <class T>
struct TargetBuffer {
  // The starting address is kept in original, because comparing it with buffer later is how the
  // destructor learns that the codec has moved the line.
  TargetBuffer(ILineData* line, T* b, unsigned int u, unsigned int a, unsigned int n)
      : target(line), buffer(b), used(u), alloc(a), width(n), original(b) {}
  // Two copies would each write the sizes and the address back to the partner, so the guard stays
  // unique.
  TargetBuffer(const TargetBuffer&) = delete;
  TargetBuffer& operator=(const TargetBuffer&) = delete;
  // Acts when an exception leaves the scope before commit() was reached. An unchanged address
  // means the partner still points at a live buffer, and nothing is written.
  ~TargetBuffer() {
    if (target && buffer != original) store();
  }
  // The normal end of the work. target is cleared before the first setter, so the destructor stays
  // idle afterwards, also when one of these setters fails and throws.
  void commit() {
    ILineData* line = target;
    target = nullptr;
    VEYRA_CHECK(line->SetUsedSize(used), line);
    VEYRA_CHECK(line->SetUncompressedSize(width), line);
    VEYRA_CHECK(line->SetAllocSize(alloc), line);
    VEYRA_CHECK(line->SetLine(buffer), line);
  }
  // Results are ignored on purpose: this runs from the destructor, possibly while another
  // exception is under way, where a second throw would end the program.
  void store() noexcept {
    target->SetUsedSize(used);
    target->SetUncompressedSize(width);
    target->SetAllocSize(alloc);
    target->SetLine(buffer);
  }
  ILineData* target;
  T* buffer;
  unsigned int used, alloc, width;
  T* original;
};

// A seek hint's place as one word: pixel << 32 | element (both below 2^32 on a line).
constexpr SegmentPlace placeOf(std::uint64_t word) { return {word & 0xFFFFFFFFu, word >> 32}; }
// With the pixel in the upper half, comparing two words orders places by pixel first, which
// GetUncompressedPart relies on. Pixel 300 at element 7 becomes 300 << 32 | 7, and the word 0 is
// the start of the line.
constexpr std::uint64_t wordOf(SegmentPlace p) { return p.pos << 32 | p.off; }

// Length of a stretch after cutting it to total: from 90, size 20, total 100 gives 10, and from
// 100 gives 0. Subtracting from total, instead of adding from and size, keeps the sum from
// wrapping in 32 bits.
constexpr unsigned int cutSize(unsigned int from, unsigned int size, unsigned int total) {
  if (from >= total) return 0;
  return std::min(size, total - from);
}
}  // namespace

// A line's own buffers come from the thread's stock and go back to it when the line takes
// another (line_stock_p.h). An ending line frees its buffer: lines end by the whole cache,
// far more than the stock keeps, and asking each buffer's size would cost a read of it.
template <class T>
CPixelLine<T>::~CPixelLine() {
  freeElements(buffer_);
}

template <class T>
void CPixelLine<T>::replaceBuffer(T* fresh, std::uint32_t alloc) noexcept {
  // While address and alloc size are still those takeOwnBuffer or expand recorded, the byte size
  // is known: 512 two-byte elements are 1024 bytes, shelf class 4. Buffers that came through
  // SetLine or from the codec carry a size recorded elsewhere, so give() asks the heap instead of
  // shelving them by alloc_.
  if (buffer_ && buffer_ == ownBuffer_ && alloc_ == ownAlloc_)
    stock::giveHolding(buffer_, std::size_t{alloc_} * sizeof(T));
  else
    stock::give(buffer_);
  // The line owns fresh from here on. ownBuffer_ is left alone, so a codec buffer is not mistaken
  // for one whose size this class chose itself; callers that did choose it set the own fields
  // afterwards.
  buffer_ = fresh;
  alloc_ = alloc;
}

template <class T>
void CPixelLine<T>::takeOwnBuffer(std::uint32_t c) {
  // Memory is taken before the old buffer is given up, so a bad_alloc leaves the line as it was.
  // The new elements are uninitialised.
  T* fresh = stock::takeElements<T>(c);
  replaceBuffer(fresh, c);
  // Set after replaceBuffer, which still needs the previous pair to judge the buffer it gives
  // away.
  ownBuffer_ = fresh;
  ownAlloc_ = c;
}

template <class T>
void CPixelLine<T>::expand(std::uint64_t newSize, bool keepData, bool always) {
  // Without always, a buffer that is large enough is kept; with always, just an exact match is.
  // With alloc_ 1024 and newSize 300, a plain request returns here, while an always request goes
  // on to a buffer of 512, provided used_ is no larger than that.
  if ((!always || newSize == alloc_) && alloc_ >= newSize) return;
  // Reached once the contents are really going to be dropped. A caller that gets its old buffer
  // back through the early return and then overwrites it has to forget the check itself, as
  // InitLine and fill do.
  if (!keepData) forgetSound();
  // The used elements set a lower bound, so that the copy below fits even when a smaller size is
  // asked for: newSize 10 with used_ 600 gives 768.
  const std::uint32_t c = allocSizeFor(std::max<std::uint64_t>(newSize, used_));
  if (!keepData || !buffer_) return takeOwnBuffer(c);
  T* fresh = stock::takeElements<T>(c);
  // Copied before replaceBuffer, since that call may free the old buffer.
  std::memcpy(fresh, buffer_, readable() * sizeof(T));
  replaceBuffer(fresh, c);
  ownBuffer_ = fresh;
  ownAlloc_ = c;
}

// Prepares the line to receive stored elements and returns the place to write them. For 300
// elements a fresh buffer would hold 512, so an existing one of 300 to 512 elements stays and one
// of 768 is exchanged. The exchange comes before the sizes change, so a failed allocation alters
// nothing.
template <class T>
void* CPixelLine<T>::shapeForStored(std::uint32_t elements, std::uint32_t pixels, bool compressed) {
  // A buffer as large as a fresh one for the elements would be is kept: the cache holds no
  // more than it did, and a line of the same size class costs no allocation.
  if (!buffer_ || alloc_ < elements || alloc_ > allocSizeFor(elements)) takeOwnBuffer(allocSizeFor(elements));
  used_ = elements;
  uncompressed_ = pixels;
  compressed_ = compressed ? 1 : 0;
  // The caller writes the elements after this returns, so nothing known about the earlier contents
  // may carry over to them.
  forgetSound();
  return buffer_;
}

template <class T>
void CPixelLine<T>::verifySound() const {
  // The sizes are tested first because soundForm reads up to used_ elements, which must lie inside
  // an existing buffer.
  if (used_ > alloc_ || (used_ != 0 && !buffer_)) VEYRA_THROW(err::Memory);
  if (!soundForm(buffer_, used_, uncompressed_)) VEYRA_THROW(err::RunLength);
  // A relaxed store is enough: the flag publishes no other data, and a thread that misses it
  // repeats the walk and reaches the same answer. A failure is not remembered, so a damaged line
  // is walked again on the next call.
  sound_.store(true, std::memory_order_relaxed);
}

template <class T>
bool CPixelLine<T>::formSound() const noexcept {
  // The same tests as verifySound, reported as a bool for noexcept callers. Success is stored, so
  // later calls end at this line until the check is forgotten.
  if (sound_.load(std::memory_order_relaxed)) return true;
  if (used_ > alloc_ || (used_ != 0 && !buffer_) || !soundForm(buffer_, used_, uncompressed_)) return false;
  sound_.store(true, std::memory_order_relaxed);
  return true;
}

template <class T>
void CPixelLine<T>::readState(LineReadState& out) const noexcept {
  // The fields are read directly and not through GetLine, which would forget the check that this
  // path is meant to keep.
  out.buffer = buffer_;
  out.used = used_;
  out.alloc = alloc_;
  out.length = uncompressed_;
  out.compressed = compressed_ != 0;
  out.bytesPerPixel = static_cast<int>(sizeof(T));
  // An uncompressed line reports false without a walk; for a compressed one, the first call may
  // walk all its headers.
  out.formSound = compressed_ && formSound();
}

namespace {

// The line as one of the three pixel widths, when it is exactly that class: the class is
// final and its type record lives in this library, so the test is mostly one pointer
// comparison, where a cast from the interface searches the class tree by name.
template <class T>
bool readStateAs(ILineData* line, LineReadState& out) noexcept {
  // typeid on a dereferenced null pointer throws, which would end the program in this noexcept
  // function, so readLineState rejects null before calling it.
  if (typeid(*line) != typeid(CPixelLine<T>)) return false;
  static_cast<const CPixelLine<T>*>(line)->readState(out);
  return true;
}

template <class T>
void* shapeAs(ILineData* line, std::uint64_t elements, std::uint32_t pixels, bool compressed) {
  // Null can stand for "another class" because shapeForStored returns a real buffer or throws.
  if (typeid(*line) != typeid(CPixelLine<T>)) return nullptr;
  return static_cast<CPixelLine<T>*>(line)->shapeForStored(static_cast<std::uint32_t>(elements), pixels, compressed);
}

}  // namespace

// The caller's pixel width is tried first: a type record that does not match is compared by
// its name.
template <class T>
void* shapeStoredLine(ILineData* line, std::uint64_t elements, std::uint32_t pixels, bool compressed) {
  if (!line) VEYRA_THROW(CVeyraException::NullPointer);
  // Tested before the casts to 32 bits, where 2^32 + 5 elements would pass as 5.
  if (elements > UINT32_MAX) VEYRA_THROW(err::Size);
  if (void* b = shapeAs<T>(line, elements, pixels, compressed)) return b;
  // Another implementation, or another width: the same steps through its interface.
  const auto n = static_cast<unsigned int>(elements);
  // This repeats the keep-or-exchange rule of shapeForStored: for 300 elements an alloc size from
  // 300 to 512 fits. Outside that range Expand is called with its always flag, so that an
  // oversized buffer is exchanged too.
  unsigned int alloc = 0;
  VEYRA_CHECK(line->GetAllocSize(&alloc), line);
  const bool fits = alloc >= n && alloc <= allocSizeFor(n);
  VEYRA_CHECK(line->Expand(n, 0, fits ? 0 : 1), line);
  VEYRA_CHECK(line->SetUsedSize(n), line);
  VEYRA_CHECK(line->SetUncompressedSize(pixels), line);
  VEYRA_CHECK(line->SetCompressed(compressed ? 1 : 0), line);
  // The address is fetched last, since Expand may have moved the buffer.
  void* data = nullptr;
  VEYRA_CHECK(line->GetLine(&data), line);
  return data;
}

// The template body lives in this source file, so other files can link against just the widths
// instantiated here.
template void* shapeStoredLine<std::uint8_t>(ILineData*, std::uint64_t, std::uint32_t, bool);
template void* shapeStoredLine<std::uint16_t>(ILineData*, std::uint64_t, std::uint32_t, bool);
template void* shapeStoredLine<std::uint32_t>(ILineData*, std::uint64_t, std::uint32_t, bool);

bool readLineState(ILineData* line, LineReadState& out) noexcept {
  if (!line) return false;
  if (readStateAs<std::uint8_t>(line, out) || readStateAs<std::uint16_t>(line, out) ||
      readStateAs<std::uint32_t>(line, out))
    return true;
  // Reached when none of the exact type tests matched. The cast finds whatever else derives from
  // CPixelLineBase; a foreign line gives null and the caller reads it through ILineData.
  const auto* own = dynamic_cast<const CPixelLineBase*>(line);
  if (!own) return false;
  own->readState(out);
  return true;
}

// The second limit applies to uncompressed lines alone, because readable() counts elements and a
// compressed line has fewer of those than pixels in many cases. A uniform line of 1000 pixels has
// two elements, yet index 999 is valid.
template <class T>
void CPixelLine<T>::requirePixel(unsigned int index) const {
  // An index past the line would address memory outside the buffer.
  if (!buffer_ || index >= uncompressed_ || (!compressed_ && index >= readable())) VEYRA_THROW(err::IndexOutOfRange);
}

template <class T>
void CPixelLine<T>::requireExpandedPixels() const {
  // The whole-line encoder reads uncompressed_ pixels from the buffer, while the pixel count and
  // the used size can be set separately from outside. This stops a read past the elements really
  // present.
  if (readable() < uncompressed_) VEYRA_THROW(err::Size);
}

template <class T>
void CPixelLine<T>::requireSameWidth(ILineData* other) const {
  if (partnerValue<short>(other, &ILineData::GetBytesPerPixel) != short(sizeof(T))) VEYRA_THROW(err::OtherPixelWidth);
}

template <class T>
HRESULT CPixelLine<T>::GetLine(void** u_ppvBuffer) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppvBuffer);
  forgetSound();  // its holder may write into it
  *u_ppvBuffer = buffer_;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

template <class T>
HRESULT CPixelLine<T>::SetLine(void* u_pvBuffer) {
  // The old buffer is not freed here: in Swap it has gone to the partner, and after codec work it
  // has already been replaced. The line frees the new one with freeElements later, so it must come
  // from the line heap.
  forgetSound();
  buffer_ = static_cast<T*>(u_pvBuffer);
  return S_OK;
}

template <class T>
void CPixelLine<T>::appendPixels(const T* pixels, std::uint64_t n, bool runs) {
  using F = CompressedForm<T>;
  if (n == 0) return;
  // An uncompressed line has one element per pixel, so both counts grow by n. A sum beyond 32 bits
  // makes expand throw through allocSizeFor before anything is copied.
  if (!compressed_) {
    expand(std::uint64_t{used_} + n, true, false);
    std::memcpy(buffer_ + used_, pixels, n * sizeof(T));
    used_ += static_cast<std::uint32_t>(n);
    uncompressed_ += static_cast<std::uint32_t>(n);
    return;
  }
  const std::uint64_t m = F::largestCount;
  // A segment counts at most m pixels, so longer input is split into k full segments and a rest r.
  // For n = 2m + 5, k is 2 and r is 5; for n = m, k is 0 and r is m, which still makes one
  // segment.
  const std::uint64_t k = n > m ? n / m : 0;
  const std::uint64_t r = n > m ? n % m : n;
  // Runs take two elements a segment, literals one header plus their pixels. For n = 2m + 5 that
  // is 6 elements as runs and 2(m + 1) + 6 as literals.
  const std::uint64_t needed = runs ? 2 * k + (r ? 2 : 0) : k * (m + 1) + (r ? r + 1 : 0);
  const std::uint64_t total = std::uint64_t{used_} + needed;
  // Both totals are tested before the line is touched, so input that is too long leaves it
  // unchanged.
  if (total > UINT32_MAX || std::uint64_t{uncompressed_} + n > UINT32_MAX) throw std::bad_alloc();
  // Growth asks for more than the total, adding what CompressedLineAllocOversize returns. Its int
  // arguments are capped at INT32_MAX so that large counts do not turn negative, and the sum is
  // capped at the largest 32-bit size.
  if (total > alloc_)
    expand(
        std::min<std::uint64_t>(total + static_cast<std::uint64_t>(CompressedLineAllocOversize(
                                            static_cast<int>(std::min<std::uint64_t>(total, INT32_MAX)),
                                            static_cast<int>(std::min<std::uint64_t>(uncompressed_ + n, INT32_MAX)))),
                                UINT32_MAX),
        true, false);
  // Taken after expand, which may have moved the buffer.
  T* out = buffer_ + used_;
  // For runs just pixels[0] is read; the caller answers for all n pixels being equal to it.
  if (runs) {
    for (std::uint64_t i = 0; i < k; ++i, out += 2) out[0] = F::largestCount, out[1] = pixels[0];
    if (r) out[0] = static_cast<T>(r), out[1] = pixels[0];
  } else {
    for (std::uint64_t i = 0; i < k; ++i) {
      *out++ = static_cast<T>(F::literalFlag | F::largestCount);
      std::memcpy(out, pixels, m * sizeof(T));
      out += m;
      pixels += m;
    }
    if (r) {
      *out++ = static_cast<T>(F::literalFlag | r);
      std::memcpy(out, pixels, r * sizeof(T));
    }
  }
  used_ = static_cast<std::uint32_t>(total);
  uncompressed_ += static_cast<std::uint32_t>(n);
}

template <class T>
HRESULT CPixelLine<T>::AppendPixels(void* u_pvPixels, unsigned int u_uiPixelSize, char u_boCompressedSegments) {
  VEYRA_COM_TRY
  if (u_uiPixelSize) VEYRA_REQUIRE_IN(u_pvPixels);
  // New segments go behind the existing ones, so a damaged list is refused before it is extended.
  if (compressed_) requireSound();
  changed();
  // Segments behind a uniform or whole literal form make a line the check reports.
  const bool staysSound = !compressed_ || formOf(buffer_, used_) == LineForm::Empty ||
                          formOf(buffer_, used_) == LineForm::Segments || u_uiPixelSize == 0;
  // The form was examined before this call because appending changes the used size, which formOf
  // looks at.
  appendPixels(static_cast<const T*>(u_pvPixels), u_uiPixelSize, u_boCompressedSegments != 0);
  if (!staysSound) forgetSound();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

template <class T>
HRESULT CPixelLine<T>::GetPixel(unsigned int u_uiIndex, void* u_pvValue) {
  return GetPixelPart(u_uiIndex, u_pvValue, 0);
}

template <class T>
HRESULT CPixelLine<T>::SetPixel(unsigned int u_uiIndex, unsigned int u_uiColor) {
  VEYRA_COM_TRY
  if (compressed_) requireSound();
  requirePixel(u_uiIndex);
  changed();
  if (!compressed_) {
    buffer_[u_uiIndex] = static_cast<T>(u_uiColor);
  } else {
    // One pixel is written as a run of length one, header 1 followed by the colour, and spliced
    // over the old pixel. This can split the segment it falls into and lengthen the line, so the
    // codec receives buffer, used size and alloc size by address.
    T segment[2] = {1, static_cast<T>(u_uiColor)};
    PutCompressedPart<T>(segment, 2, &buffer_, uncompressed_, &used_, &alloc_, u_uiIndex, 1, OptimizeMode_None);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Copies a single pixel: u_uiTo is the index in the caller's buffer where it lands, not the end of
// a range.
template <class T>
HRESULT CPixelLine<T>::GetPixelPart(unsigned int u_uiFrom, void* u_pvBuffer, unsigned int u_uiTo) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pvBuffer);
  if (compressed_) requireSound();
  requirePixel(u_uiFrom);
  T* target = static_cast<T*>(u_pvBuffer);
  if (compressed_)
    UncompressPart<T>(buffer_, u_uiFrom, target, u_uiTo, 1, static_cast<unsigned int>(readable()), uncompressed_);
  else
    target[u_uiTo] = buffer_[u_uiFrom];
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

template <class T>
HRESULT CPixelLine<T>::GetUncompressedPart(unsigned int u_uiFromStart, void* u_pvTarget, unsigned int u_uiToStart,
                                           unsigned int u_uiSize) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pvTarget);
  if (compressed_) requireSound();
  unsigned int size = cutSize(u_uiFromStart, u_uiSize, uncompressed_);
  // A stretch that starts past the end succeeds and writes nothing, so a caller cannot tell from
  // the result how many pixels arrived.
  if (size == 0 || !buffer_) return S_OK;
  T* target = static_cast<T*>(u_pvTarget) + u_uiToStart;
  const auto readableSize = static_cast<unsigned int>(readable());
  if (compressed_) {
    SegmentSeek seek;
    // Places left by the previous read let this one start near its stretch instead of at the first
    // header. Each is a single atomic word, so concurrent readers see an element and a pixel that
    // belong together, and a stale place costs just a longer walk.
    const std::uint64_t atFirst = seekFirst_.load(std::memory_order_relaxed);
    const std::uint64_t atLast = seekLast_.load(std::memory_order_relaxed);
    seek.first = placeOf(atFirst);
    seek.last = placeOf(atLast);
    // The later of the two places that lie at or before the stretch.
    const std::uint64_t limit = (std::uint64_t{u_uiFromStart} << 32) | 0xFFFFFFFFu;
    // With places at pixels 100 and 180, a read from 200 starts at 180, one from 150 starts at
    // 100, and one from 50 starts at the beginning of the line. The low half of limit is all ones
    // so that a place exactly at the first pixel qualifies whatever its element.
    seek.from = placeOf(std::max(atFirst <= limit ? atFirst : 0, atLast <= limit ? atLast : 0));
    UncompressPartFrom<T>(buffer_, u_uiFromStart, target, size, readableSize, uncompressed_, seek);
    // Stored just when it moved, so repeated reads of one stretch do not keep writing to memory
    // that other readers share.
    if (const std::uint64_t w = wordOf(seek.first); w != atFirst) seekFirst_.store(w, std::memory_order_relaxed);
    if (const std::uint64_t w = wordOf(seek.last); w != atLast) seekLast_.store(w, std::memory_order_relaxed);
  } else {
    // Cut a second time, because the pixel count may claim more than the elements that can be
    // read.
    size = cutSize(u_uiFromStart, size, readableSize);
    std::memcpy(target, buffer_ + u_uiFromStart, std::uint64_t{size} * sizeof(T));
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

template <class T>
HRESULT CPixelLine<T>::GetCompressedPart(unsigned int u_uiFromStart, void** u_ppvPart, unsigned int* u_puiPartUsedSize,
                                         unsigned int* u_puiPartAllocSize, unsigned int u_uiSize) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppvPart);
  VEYRA_REQUIRE_OUT(u_puiPartUsedSize);
  VEYRA_REQUIRE_OUT(u_puiPartAllocSize);
  if (compressed_) requireSound();
  unsigned int size = cutSize(u_uiFromStart, u_uiSize, uncompressed_);
  // The out values stay untouched here, which is why CopyPart sets its buffer to null and its used
  // size to zero before calling.
  if (size == 0 || !buffer_) return S_OK;
  T** part = reinterpret_cast<T**>(u_ppvPart);
  const auto readableSize = static_cast<unsigned int>(readable());
  // A compressed line has its segments cut out without expanding the pixels; an uncompressed one
  // has the stretch encoded. Either way the codec may place the result in another buffer, so the
  // caller must take back the pointer and both sizes.
  if (compressed_) {
    ::GetCompressedPart<T>(buffer_, uncompressed_, readableSize, u_uiFromStart, size, part, u_puiPartUsedSize,
                           u_puiPartAllocSize);
  } else {
    size = cutSize(u_uiFromStart, size, readableSize);
    CompressPart<T>(buffer_ + u_uiFromStart, size, part, u_puiPartUsedSize, u_puiPartAllocSize);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

template <class T>
HRESULT CPixelLine<T>::Swap(ILineData* u_pOther) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pOther);
  // Buffers of another width would be read and written past their ends.
  requireSameWidth(u_pOther);
  forgetSound();
  void* otherBuffer = nullptr;
  VEYRA_CHECK(u_pOther->GetLine(&otherBuffer), u_pOther);
  // For each field the partner's value is read before the setter overwrites it, then kept here.
  // The partner's address was fetched first and is taken over last.
  const auto a = partnerValue<unsigned int>(u_pOther, &ILineData::GetAllocSize);
  VEYRA_CHECK(u_pOther->SetAllocSize(alloc_), u_pOther);
  alloc_ = a;
  const auto u = partnerValue<unsigned int>(u_pOther, &ILineData::GetUsedSize);
  VEYRA_CHECK(u_pOther->SetUsedSize(used_), u_pOther);
  used_ = u;
  const auto n = partnerValue<unsigned int>(u_pOther, &ILineData::GetUncompressedSize);
  VEYRA_CHECK(u_pOther->SetUncompressedSize(uncompressed_), u_pOther);
  uncompressed_ = n;
  const auto c = partnerValue<char>(u_pOther, &ILineData::IsCompressed);
  VEYRA_CHECK(u_pOther->SetCompressed(compressed_), u_pOther);
  compressed_ = c;
  VEYRA_CHECK(u_pOther->SetLine(buffer_), u_pOther);
  // ownBuffer_ still names the buffer just given away, so replaceBuffer will see a mismatch and
  // ask the heap for the size of this one.
  buffer_ = static_cast<T*>(otherBuffer);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

template <class T>
HRESULT CPixelLine<T>::CopyFrom(ILineData* u_pOther) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pOther);
  // Source and target would be the same memory, which memcpy does not allow.
  if (u_pOther == static_cast<ILineData*>(this)) return S_OK;
  requireSameWidth(u_pOther);
  forgetSound();
  const auto u = partnerValue<unsigned int>(u_pOther, &ILineData::GetUsedSize);
  const auto c = partnerValue<char>(u_pOther, &ILineData::IsCompressed);
  const auto n = partnerValue<unsigned int>(u_pOther, &ILineData::GetUncompressedSize);
  void* src = nullptr;
  // When the source is a CPixelLine, GetLine makes it forget its check, so copying costs both
  // lines a new walk at their next checked use.
  VEYRA_CHECK(u_pOther->GetLine(&src), u_pOther);
  if (alloc_ < u) {
    // The new buffer comes first: without memory the line keeps what it holds.
    const std::uint32_t a = allocSizeFor(u);
    replaceBuffer(allocElements<T>(a), a);
  }
  used_ = u;
  compressed_ = c;
  uncompressed_ = n;
  if (u && src) std::memcpy(buffer_, src, std::uint64_t{u} * sizeof(T));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

template <class T>
HRESULT CPixelLine<T>::CopyPart(unsigned int u_uiStartFrom, ILineData* u_pTarget, unsigned int u_uiStartTo,
                                unsigned int u_uiSize, _EOptimizeMode u_eMode) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pTarget);
  if (compressed_) requireSound();
  // The stretch is cut by the target first, then by this line. Copying 60 pixels from 80 of a
  // 100-pixel source to 10 of a 50-pixel target gives 40, then 20.
  const auto U = partnerValue<unsigned int>(u_pTarget, &ILineData::GetUncompressedSize);
  // Cut to the target and to this line: a shorter source stretch must not pass for a
  // whole target line.
  unsigned int n = cutSize(u_uiStartFrom, cutSize(u_uiStartTo, u_uiSize, U), uncompressed_);
  if (n == 0 || !buffer_) return S_OK;
  requireSameWidth(u_pTarget);
  void* b = nullptr;
  VEYRA_CHECK(u_pTarget->GetLine(&b), u_pTarget);
  if (!partnerValue<char>(u_pTarget, &ILineData::IsCompressed)) {
    // The target's buffer must hold the stretch, whatever its sizes claim.
    n = cutSize(u_uiStartTo, n, partnerValue<unsigned int>(u_pTarget, &ILineData::GetAllocSize));
    if (n && b) {
      // Decoding goes straight into the target's buffer, without a temporary.
      const HRESULT hr = GetUncompressedPart(u_uiStartFrom, b, u_uiStartTo, n);
      if (FAILED(hr)) return hr;
    }
    return S_OK;
  }
  TargetBuffer<T> t(u_pTarget, static_cast<T*>(b), partnerValue<unsigned int>(u_pTarget, &ILineData::GetUsedSize),
                    partnerValue<unsigned int>(u_pTarget, &ILineData::GetAllocSize), U);
  // When the whole target is covered, nothing of its old contents has to survive, so the extracted
  // segments simply take their place and need no splice.
  if (u_uiStartTo == 0 && n == U) {
    VEYRA_CHECK(GetCompressedPart(u_uiStartFrom, reinterpret_cast<void**>(&t.buffer), &t.used, &t.alloc, n),
                static_cast<ILineData*>(this));
    if (u_eMode == OptimizeMode_Complete) {
      // The second call reads t.buffer and t.used afresh, because the first may have moved or
      // shortened the line.
      OptimizeCompressionSegments<T>(&t.buffer, t.buffer, t.buffer + t.used, U, &t.used, &t.alloc);
      OptimizeCompressedLine<T>(&t.buffer, t.buffer, t.buffer + t.used, U, &t.used, &t.alloc);
    }
  } else {
    // The target's segments around the stretch are spliced: they must be sound too.
    if (t.used > t.alloc || (t.used != 0 && !t.buffer)) VEYRA_THROW(err::Memory);
    if (!soundForm<T>(t.buffer, t.used, U)) VEYRA_THROW(err::RunLength);
    const T* part = buffer_;
    unsigned int partUsed = static_cast<unsigned int>(readable());
    ElementsPtr<T> temp;
    // A whole compressed source can be spliced as it stands. Otherwise the stretch is first
    // extracted into a temporary, so that PutCompressedPart receives compressed elements in both
    // cases.
    if (!(u_uiStartFrom == 0 && n == uncompressed_ && compressed_)) {
      T* raw = nullptr;
      unsigned int tempAlloc = 0;
      partUsed = 0;
      const HRESULT hr = GetCompressedPart(u_uiStartFrom, reinterpret_cast<void**>(&raw), &partUsed, &tempAlloc, n);
      // The temporary is owned before hr is examined, so a buffer delivered together with a
      // failure is freed as well.
      temp.reset(raw);
      VEYRA_CHECK(hr, static_cast<ILineData*>(this));
      part = temp.get();
    }
    PutCompressedPart<T>(part, partUsed, &t.buffer, U, &t.used, &t.alloc, u_uiStartTo, n, u_eMode);
  }
  // Until this point the new address and sizes exist just in t; the partner learns them here.
  t.commit();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

template <class T>
HRESULT CPixelLine<T>::CompressTo(ILineData* u_pTarget) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pTarget);
  requireSameWidth(u_pTarget);
  if (compressed_) requireSound();  // a damaged form is not handed on
  if (!buffer_) return S_OK;
  if (compressed_) {
    // Room is made without keeping the old contents, which CopyFrom is about to overwrite.
    VEYRA_CHECK(u_pTarget->Expand(used_, 0, 0), u_pTarget);
    VEYRA_CHECK(u_pTarget->CopyFrom(this), u_pTarget);
    VEYRA_CHECK(u_pTarget->SetCompressed(1), u_pTarget);
    return S_OK;
  }
  requireExpandedPixels();
  void* b = nullptr;
  VEYRA_CHECK(u_pTarget->GetLine(&b), u_pTarget);
  auto u = partnerValue<unsigned int>(u_pTarget, &ILineData::GetUsedSize);
  auto a = partnerValue<unsigned int>(u_pTarget, &ILineData::GetAllocSize);
  T* tb = static_cast<T*>(b);
  // The encoder may exchange the target's buffer, so the address and both sizes go back through
  // the setters below, the address last.
  CompressLine<T>(buffer_, uncompressed_, &tb, &u, &a);
  VEYRA_CHECK(u_pTarget->SetUsedSize(u), u_pTarget);
  VEYRA_CHECK(u_pTarget->SetAllocSize(a), u_pTarget);
  VEYRA_CHECK(u_pTarget->SetUncompressedSize(uncompressed_), u_pTarget);
  VEYRA_CHECK(u_pTarget->SetCompressed(1), u_pTarget);
  VEYRA_CHECK(u_pTarget->SetLine(tb), u_pTarget);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

template <class T>
HRESULT CPixelLine<T>::UnCompressTo(ILineData* u_pTarget) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pTarget);
  // The target's buffer is written as elements of this width.
  requireSameWidth(u_pTarget);
  if (compressed_) requireSound();
  // The decoder writes uncompressed_ pixels and cannot enlarge the target, so the room has to be
  // there before its address is fetched.
  VEYRA_CHECK(u_pTarget->Expand(uncompressed_, 0, 0), u_pTarget);
  if (buffer_) {
    if (compressed_) {
      void* b = nullptr;
      VEYRA_CHECK(u_pTarget->GetLine(&b), u_pTarget);
      UncompressLine<T>(buffer_, static_cast<T*>(b), uncompressed_, static_cast<unsigned int>(readable()));
      VEYRA_CHECK(u_pTarget->SetUsedSize(uncompressed_), u_pTarget);
      VEYRA_CHECK(u_pTarget->SetUncompressedSize(uncompressed_), u_pTarget);
    } else {
      VEYRA_CHECK(u_pTarget->CopyFrom(this), u_pTarget);
    }
  }
  VEYRA_CHECK(u_pTarget->SetCompressed(0), u_pTarget);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

template <class T>
HRESULT CPixelLine<T>::Compress() {
  VEYRA_COM_TRY
  if (compressed_ || !buffer_) return S_OK;
  requireExpandedPixels();
  // Encoding goes into a separate buffer that starts as null, so the pixels being read are not
  // overwritten. The old buffer is given up once the encoder has finished.
  T* fresh = nullptr;
  unsigned int u = 0, a = 0;
  CompressLine<T>(buffer_, uncompressed_, &fresh, &u, &a);
  replaceBuffer(fresh, a);
  used_ = u;
  compressed_ = 1;
  forgetSound();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

template <class T>
HRESULT CPixelLine<T>::Uncompress() {
  VEYRA_COM_TRY
  if (!compressed_) return S_OK;
  requireSound();
  changed();
  if (!buffer_) return S_OK;
  const std::uint32_t c = allocSizeFor(uncompressed_);
  // Held by a smart pointer until decoding has succeeded: a failure frees it and leaves the
  // compressed line in place. release() then passes it to the line.
  ElementsPtr<T> fresh(allocElements<T>(c));
  UncompressLine<T>(buffer_, fresh.get(), uncompressed_, static_cast<unsigned int>(readable()));
  replaceBuffer(fresh.release(), c);
  used_ = uncompressed_;
  compressed_ = 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

template <class T>
HRESULT CPixelLine<T>::Optimize(_EOptimizeMode u_eMode, unsigned int u_uiStart, unsigned int u_uiSize) {
  VEYRA_COM_TRY
  if (!compressed_ || u_eMode == OptimizeMode_None) return S_OK;
  requireSound();
  changed();
  if (used_ == 0) return S_OK;  // a compressed line without pixels
  // This mode works in place: the buffer is passed by value and just the used size can change.
  if (u_eMode == OptimizeMode_UniColored) {
    OptimizeUniColored<T>(buffer_, uncompressed_, &used_);
    return S_OK;
  }
  if (u_uiStart >= uncompressed_) return S_OK;
  // A size of 0 means up to the end of the line. The sum is formed in 64 bits, so a large start
  // plus a large size does not wrap to a small end.
  const std::uint64_t e = std::uint64_t{u_uiStart} + (u_uiSize ? u_uiSize : uncompressed_);
  unsigned int scratch = 0;
  T* from = buffer_;
  // The stretch is widened to the left by one pixel, so that the segment before it can join. Start
  // 10 with size 20 looks up pixel 9 for the front and pixel 30 for the back; a start below 2 uses
  // the front of the line.
  if (u_uiStart >= 2)
    GetCompressionSegmentOffsets<T>(buffer_, uncompressed_, u_uiStart - 1, &from, &scratch, &scratch, used_);
  T* to = buffer_ + used_;
  if (e + 1 < uncompressed_)
    GetCompressionSegmentOffsets<T>(buffer_, uncompressed_, static_cast<unsigned int>(e), &to, &scratch, &scratch,
                                    used_);
  // The stretch is kept as offsets: re-encoding may move the buffer.
  const std::ptrdiff_t fromOff = from - buffer_, toOff = to - buffer_;
  if (u_eMode == OptimizeMode_Complete) {
    const std::uint32_t before = used_;
    OptimizeCompressionSegments<T>(&buffer_, buffer_ + fromOff, buffer_ + toOff, uncompressed_, &used_, &alloc_);
    // A changed used size means the segments have shifted and the saved offsets no longer fall on
    // headers, so the whole line is encoded again instead of the stretch.
    if (used_ != before) {
      from = buffer_;
      to = buffer_ + used_;
      OptimizeCompressedLine<T>(&buffer_, from, to, uncompressed_, &used_, &alloc_);
      return S_OK;
    }
  }
  OptimizeCompressedLine<T>(&buffer_, buffer_ + fromOff, buffer_ + toOff, uncompressed_, &used_, &alloc_);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Alloc and used sizes count elements of T, not bytes; the uncompressed size counts pixels. These
// getters leave the remembered check alone, unlike GetLine.
template <class T>
HRESULT CPixelLine<T>::GetAllocSize(unsigned int* u_puiSize) {
  if (!u_puiSize) return E_POINTER;
  *u_puiSize = alloc_;
  return S_OK;
}
template <class T>
HRESULT CPixelLine<T>::GetUsedSize(unsigned int* u_puiSize) {
  if (!u_puiSize) return E_POINTER;
  *u_puiSize = used_;
  return S_OK;
}
template <class T>
HRESULT CPixelLine<T>::GetUncompressedSize(unsigned int* u_puiSize) {
  if (!u_puiSize) return E_POINTER;
  *u_puiSize = uncompressed_;
  return S_OK;
}
template <class T>
HRESULT CPixelLine<T>::IsCompressed(char* u_pboCompressed) {
  if (!u_pboCompressed) return E_POINTER;
  *u_pboCompressed = compressed_;
  return S_OK;
}
template <class T>
HRESULT CPixelLine<T>::GetBytesPerPixel(short* u_pshBytes) {
  if (!u_pshBytes) return E_POINTER;
  *u_pshBytes = sizeof(T);
  return S_OK;
}

template <class T>
HRESULT CPixelLine<T>::InitLine(unsigned int u_uiUncompressedSize, char u_boCompressed) {
  VEYRA_COM_TRY
  forgetSound();
  uncompressed_ = u_uiUncompressedSize;
  compressed_ = u_boCompressed ? 1 : 0;
  // A compressed line starts in the uniform form, header 0 and then the colour with all bits set,
  // which takes two elements for any number of pixels. An uncompressed line gets its room, but its
  // pixels are not initialised.
  if (compressed_) {
    expand(2, false, false);
    buffer_[0] = 0;
    buffer_[1] = static_cast<T>(~T{0});
    used_ = 2;
  } else {
    expand(u_uiUncompressedSize, false, false);
    used_ = u_uiUncompressedSize;
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

template <class T>
HRESULT CPixelLine<T>::Expand(unsigned int u_uiNewSize, char u_boKeepData, char u_boAlways) {
  VEYRA_COM_TRY
  changed();
  expand(u_uiNewSize, u_boKeepData != 0, u_boAlways != 0);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

namespace {

// A colour of equal bytes is a memset; any other is copied from the filled start in blocks
// that stay in the first-level cache (fill_n of a wider colour stays a scalar loop).
template <class T>
void fillColour(T* out, std::size_t n, T colour) {
  if (n == 0) return;  // an empty line may have no buffer at all
  std::uint8_t bytes[sizeof(T)];
  std::memcpy(bytes, &colour, sizeof(T));
  // A 32-bit 0x7F7F7F7F can be set bytewise, 0x00FFFFFF cannot. One-byte pixels take this path for
  // every colour.
  if (std::all_of(bytes, bytes + sizeof(T), [&](std::uint8_t b) { return b == bytes[0]; })) {
    std::memset(out, bytes[0], n * sizeof(T));
    return;
  }
  constexpr std::size_t kBlock = 4096 / sizeof(T);
  std::size_t done = std::min<std::size_t>(n, 16);
  std::fill_n(out, done, colour);
  while (done < n) {
    // The filled start doubles until a block is reached, and k is at most done, so source and
    // target do not overlap. For 3000 four-byte pixels done runs 16, 32 and on to 1024, then 2048,
    // then 3000.
    const std::size_t k = std::min({done, n - done, kBlock});
    std::memcpy(out + done, out, k * sizeof(T));
    done += k;
  }
}

}  // namespace

template <class T>
void CPixelLine<T>::fill(T colour) {
  forgetSound();
  // In the compressed form the cost does not depend on the width: the uniform form replaces
  // whatever segments there were.
  if (compressed_) {
    expand(2, false, false);
    buffer_[0] = 0;
    buffer_[1] = colour;
    used_ = 2;
  } else {
    expand(uncompressed_, false, false);
    fillColour(buffer_, uncompressed_, colour);
    used_ = uncompressed_;
  }
}

template <class T>
HRESULT CPixelLine<T>::FillLine(unsigned int u_uiCouir) {
  VEYRA_COM_TRY
  fill(static_cast<T>(u_uiCouir));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The four setters store values without testing them against each other, because callers set a
// record field by field and it may not agree in between. Each one forgets the check, so the next
// checked use judges the finished record.
template <class T>
HRESULT CPixelLine<T>::SetAllocSize(unsigned int u_uiSize) {
  forgetSound();
  alloc_ = u_uiSize;
  return S_OK;
}
template <class T>
HRESULT CPixelLine<T>::SetUsedSize(unsigned int u_uiSize) {
  forgetSound();
  used_ = u_uiSize;
  return S_OK;
}
template <class T>
HRESULT CPixelLine<T>::SetUncompressedSize(unsigned int u_uiSize) {
  forgetSound();
  uncompressed_ = u_uiSize;
  return S_OK;
}
template <class T>
HRESULT CPixelLine<T>::SetCompressed(char u_boCompressed) {
  forgetSound();
  compressed_ = u_boCompressed;
  return S_OK;
}

template <class T>
HRESULT CPixelLine<T>::Compare(ILineData* u_pOther, _ELineCompareMode u_eMode, char* u_pboIdentical) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pOther);
  VEYRA_REQUIRE_OUT(u_pboIdentical);
  *u_pboIdentical = 0;
  // Comparing the pixels of two lines across their forms is not offered.
  if (u_eMode == ELineCompareMode_ContentIdentical) return E_NOTIMPL;
  if (u_eMode != ELineCompareMode_Identical) return E_FAIL;
  // The result was set to 0 above, so each early return from here on reports a difference.
  // Elements are compared, not pixels: two compressed lines with equal pixels but other segment
  // borders count as different.
  if (partnerValue<char>(u_pOther, &ILineData::IsCompressed) != compressed_) return S_OK;
  if (partnerValue<unsigned int>(u_pOther, &ILineData::GetUsedSize) != used_) return S_OK;
  // Lines of another width hold other bytes for the same used size.
  if (partnerValue<short>(u_pOther, &ILineData::GetBytesPerPixel) != short(sizeof(T))) return S_OK;
  void* other = nullptr;
  VEYRA_CHECK(u_pOther->GetLine(&other), u_pOther);
  // Two lines without used elements are equal even when they have no buffers, which memcmp must
  // not be given.
  if (used_ == 0 || (buffer_ && other && std::memcmp(buffer_, other, std::uint64_t{used_} * sizeof(T)) == 0))
    *u_pboIdentical = 1;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

template <class T>
HRESULT CPixelLine<T>::IsEmptyLine(char* u_pboEmpty) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pboEmpty);
  if (compressed_) requireSound();
  using F = CompressedForm<T>;
  const T E = sizeof(T) == 4 ? static_cast<T>(0x00FFFFFFu) : T{0};
  const T* b = buffer_;
  // Tests the elements in whatever form they are in, without expanding them. A line with nothing
  // to read counts as empty.
  const std::uint64_t U = readable();
  auto allE = [&](const T* p, std::uint64_t n) { return std::all_of(p, p + n, [&](T v) { return v == E; }); };
  bool empty = true;
  if (U == 0) {
    empty = true;
  } else if (!compressed_) {
    empty = allE(b, U);
  } else if (b[0] == 0) {
    empty = U < 2 || b[1] == E;
  } else if (b[0] == F::literalFlag) {
    empty = allE(b + 1, U - 1);
  } else {
    // Each run is judged by its one colour and each literal pixel by pixel, and the walk ends at
    // the first colour other than E. Lengths are cut to the elements left, so no read passes the
    // end.
    for (std::uint64_t off = 0; off < U && empty;) {
      const Piece<T> p = pieceAt(b + off, 0);
      const std::uint64_t len = std::min<std::uint64_t>(p.length(), U - off);
      empty = p.run ? (len < 2 || b[off + 1] == E) : allE(b + off + 1, len - 1);
      if (p.count == 0) break;
      off += len;
    }
  }
  *u_pboEmpty = empty ? 1 : 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

template <class T>
HRESULT CPixelLine<T>::InsertUncompressedPart(unsigned int u_uiStartLine, void* u_pvPixels,
                                              unsigned int u_uiStartBuffer, unsigned int u_uiBufferSize,
                                              _EOptimizeMode u_eMode) {
  VEYRA_COM_TRY
  if (compressed_) requireSound();
  changed();
  if (!buffer_) return S_OK;
  VEYRA_REQUIRE_IN(u_pvPixels);
  // The pixels start at the start-buffer element of the caller's buffer in both forms.
  const T* src = static_cast<const T*>(u_pvPixels) + u_uiStartBuffer;
  const unsigned int n = cutSize(u_uiStartLine, u_uiBufferSize, uncompressed_);
  if (n == 0) return S_OK;
  if (!compressed_) {
    // The pixel count may exceed the elements present, so the copy is limited to those as well;
    // pixels beyond them are dropped silently.
    const std::uint64_t room = cutSize(u_uiStartLine, n, static_cast<unsigned int>(readable()));
    std::memcpy(buffer_ + u_uiStartLine, src, room * sizeof(T));
    return S_OK;
  }
  T* raw = nullptr;
  unsigned int tu = 0, ta = 0;
  // The new pixels are encoded by themselves and then spliced over the old stretch, which leaves
  // the rest of the line compressed. The temporary is owned by temp, so it is freed even when the
  // splice throws.
  CompressLine<T>(src, n, &raw, &tu, &ta);
  const ElementsPtr<T> temp(raw);
  PutCompressedPart<T>(temp.get(), tu, &buffer_, uncompressed_, &used_, &alloc_, u_uiStartLine, n, u_eMode);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Member bodies are defined in this source file, so these lines generate the class for the pixel
// widths of one, two and four bytes.
template class CPixelLine<std::uint8_t>;
template class CPixelLine<std::uint16_t>;
template class CPixelLine<std::uint32_t>;

}  // namespace veyra::lines
