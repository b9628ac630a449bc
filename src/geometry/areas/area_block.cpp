// The block operations for the three pixel widths. Every operation holds the area's lock.
#include "area_block_p.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "area_p.h"
#include "large_allocator.h"
#include "platform/log_hook.h"

namespace veyra::areas {

// Everything but IArea is asked of the owner, so the block and its area act as one COM object with
// one identity.
HRESULT CAreaBlockBase::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == iid_of<IArea>()) {
    *ppv = static_cast<IArea*>(this);
    AddRef();
    return S_OK;
  }
  return owner_->QueryInterface(riid, ppv);
}
// The block has no count of its own: a reference to it keeps the owning area alive, and the area
// owns the block.
ULONG CAreaBlockBase::AddRef() { return owner_->AddRef(); }
ULONG CAreaBlockBase::Release() { return owner_->Release(); }
std::recursive_mutex& CAreaBlockBase::lock() { return owner_->lock(); }

// Exchanges buffers and sizes without copying pixels. The caller must hold both locks and make
// sure that both blocks have the same pixel width, which stays with the object and is not
// exchanged.
void CAreaBlockBase::swapWith(CAreaBlockBase& other) noexcept {
  std::swap(buffer_, other.buffer_);
  std::swap(width_, other.width_);
  std::swap(height_, other.height_);
}

namespace {

// Another area's size, pixel width and buffer, read through its interface.
struct Shape {
  unsigned width = 0, height = 0;
  int bytesPerPixel = 0;
  void* buffer = nullptr;
};
// A failing getter ends this through VEYRA_CHECK, so a returned Shape is complete. Callers give
// the buffer back with ReleaseRawBuffer once they have used it.
Shape shapeOf(IArea* a) {
  Shape s;
  _EPixmapType t = PixmapType_None;
  VEYRA_CHECK(a->GetWidthPixel(&s.width), a);
  VEYRA_CHECK(a->GetHeightPixel(&s.height), a);
  VEYRA_CHECK(a->GetPixmapType(&t), a);
  VEYRA_CHECK(a->GetRawBufferPointer(&s.buffer), a);
  s.bytesPerPixel = bytesPerPixelOf(t);
  return s;
}

// Pixels are stored column by column: pixel y of column x is element x * height + y, so in an area
// 4 high, pixel 1 of column 2 is element 9. A line in GetLine is such a column and lies in one
// run, while a horizontal line has to be gathered with a step of height.
template <class T>
class CAreaBlock final : public CAreaBlockBase {
 public:
  // The constructor writes no pixels; filling them is the work of Init.
  CAreaBlock(CArea* owner, std::uint32_t width, std::uint32_t height) : CAreaBlockBase(owner) {
    buffer_ = largeAllocator().Allocate(bytes(width, height));
    width_ = width;
    height_ = height;
  }
  ~CAreaBlock() override { largeAllocator().Free(buffer_); }

  int bytesPerPixel() const override { return sizeof(T); }

  HRESULT Init(unsigned int u_uiWidth, unsigned int u_uiHeight, unsigned int u_uiColor) override {
    std::lock_guard g(lock());
    try {
      // With an unchanged size the buffer is kept and line pointers stay valid; a new size
      // replaces the buffer and ends them.
      if (u_uiWidth != width_ || u_uiHeight != height_) {
        // The new buffer is obtained before the old one is freed, so an allocation that throws
        // leaves the area as it was.
        void* fresh = largeAllocator().Allocate(bytes(u_uiWidth, u_uiHeight));
        largeAllocator().Free(buffer_);
        buffer_ = fresh;
        width_ = u_uiWidth;
        height_ = u_uiHeight;
      }
      // The colour is cut to the pixel width: 0x1234 fills a one-byte area with 0x34. The count is
      // formed in 64 bits, since 70000 x 70000 no longer fits in 32.
      std::fill_n(pixels(), std::uint64_t{width_} * height_, static_cast<T>(u_uiColor));
    } catch (...) {
      // No exception may cross the interface, so it is recorded with the owner and reported as
      // E_FAIL.
      owner().errors().AddError(CVeyraException::Unexpected, __LINE__, VEYRA_SOURCE_FILE);
      return E_FAIL;
    }
    return S_OK;
  }

  HRESULT GetLine(unsigned int u_uiIndex, void** u_pvLine) override {
    // The index counts columns from 0 to width - 1.
    std::lock_guard g(lock());
    if (!u_pvLine) return E_POINTER;
    *u_pvLine = pixels() + std::uint64_t{u_uiIndex} * height_;
    return S_OK;
  }
  // GetLine hands out a plain pointer into the buffer and holds nothing, so there is nothing to
  // undo.
  HRESULT ReleaseLine(unsigned int) override {
    std::lock_guard g(lock());
    return S_OK;
  }

  // The caller's buffer must have room for one pixel of type T per column, width_ in all.
  HRESULT CopyHorizontalLine(unsigned int u_uiIndex, void* u_pvLine) override {
    std::lock_guard g(lock());
    T* out = static_cast<T*>(u_pvLine);
    // Starts at the wanted pixel of column 0; adding height_ moves to the same pixel of the next
    // column.
    const T* p = pixels() + u_uiIndex;
    for (std::uint32_t x = 0; x < width_; ++x, p += height_) out[x] = *p;
    return S_OK;
  }
  HRESULT PasteHorizontalLine(unsigned int u_uiIndex, void* u_pvLine) override {
    std::lock_guard g(lock());
    const T* in = static_cast<const T*>(u_pvLine);
    T* p = pixels() + u_uiIndex;
    for (std::uint32_t x = 0; x < width_; ++x, p += height_) *p = in[x];
    return S_OK;
  }

  // No lock is needed, as the answer depends only on the type T and never changes.
  HRESULT GetPixmapType(_EPixmapType* u_pePixmapType) override {
    if (!u_pePixmapType) return E_POINTER;
    *u_pePixmapType = sizeof(T) == 1   ? PixmapType_L08Expanded
                      : sizeof(T) == 2 ? PixmapType_L12Expanded
                                       : PixmapType_TrCExpanded;
    return S_OK;
  }
  HRESULT GetWidthPixel(unsigned int* u_puiWidth) override {
    std::lock_guard g(lock());
    if (!u_puiWidth) return E_POINTER;
    *u_puiWidth = width_;
    return S_OK;
  }
  HRESULT GetHeightPixel(unsigned int* u_puiHeight) override {
    std::lock_guard g(lock());
    if (!u_puiHeight) return E_POINTER;
    *u_puiHeight = height_;
    return S_OK;
  }
  HRESULT GetRawBufferPointer(void** ppvBuffer) override {
    std::lock_guard g(lock());
    if (!ppvBuffer) return E_POINTER;
    *ppvBuffer = buffer_;
    return S_OK;
  }
  HRESULT ReleaseRawBuffer() override {
    std::lock_guard g(lock());
    return S_OK;
  }

  HRESULT Destroy() override {
    std::lock_guard g(lock());
    // Observers hear of the destruction while the area is still whole, and are removed only at the
    // end.
    owner().InformObservers(ObserverEvent_Destroy, nullptr, 0);
    AddRef();
    // The AddRef and Release pair is there to read the count: 1 means that one reference is left.
    // More than one is just logged. The pixels are not freed here but in the block's destructor.
    if (Release() != 1)
      VEYRA_LOG(veyra::LogLevel::Warning,
                QStringLiteral("More than one outstanding reference during Area destruction !"));
    owner().RemoveAllObservers();
    return S_OK;
  }

  HRESULT CopyAreaToArea(IArea* u_pDstArea) override {
    // The lock is recursive, so an area passed to itself can be locked again by the getters in
    // shapeOf.
    std::lock_guard g(lock());
    VEYRA_COM_TRY
    VEYRA_REQUIRE_IN(u_pDstArea);
    const Shape s = shapeOf(u_pDstArea);
    // The copy neither scales nor converts, so both sizes and the pixel width must agree.
    if (!matches(s)) VEYRA_THROW(err::PixelTypeNotValid);
    // Source and target may be the same area, and memcpy must not be given overlapping memory.
    if (s.buffer != buffer_) std::memcpy(s.buffer, buffer_, bytes(width_, height_));
    VEYRA_CHECK(u_pDstArea->ReleaseRawBuffer(), u_pDstArea);
    return S_OK;
    VEYRA_COM_CATCH(owner().errors())
  }

  HRESULT Swap(IArea* u_pArea) override {
    std::lock_guard g(lock());
    VEYRA_COM_TRY
    VEYRA_REQUIRE_IN(u_pArea);
    // The exchange reaches into the other block's members, so another implementation of IArea is
    // refused.
    auto* other = dynamic_cast<CAreaBlockBase*>(u_pArea);
    if (!other) VEYRA_THROW(err::PixelTypeNotValid);
    // Holds a reference to the other area until the exchange is finished.
    ComPtr<IArea> keep(u_pArea);
    const Shape s = shapeOf(u_pArea);
    // A buffer from a block of another pixel width would be read with the wrong T afterwards.
    if (!matches(s)) VEYRA_THROW(err::PixelTypeNotValid);
    {
      std::lock_guard og(other->areaLock());
      // Line pointers fetched earlier follow their buffer and now belong to the other area.
      swapWith(*other);
    }
    VEYRA_CHECK(u_pArea->ReleaseRawBuffer(), u_pArea);
    return S_OK;
    VEYRA_COM_CATCH(owner().errors())
  }

  HRESULT ScaleToBuffer(void* u_pvBuffer, unsigned int u_uiBufferWidth, unsigned int, unsigned int u_uiBufferStartX,
                        unsigned int u_uiBufferStartY, unsigned int u_uiScaledWidth, unsigned int u_uiScaledHeight,
                        _EBufferMode u_eBufferMode) override {
    std::lock_guard g(lock());
    // Only bottom-up horizontal lines are filled; the vertical layout is not offered.
    if (u_eBufferMode != BufferMode_HorizLines_OrgLB) return E_NOTIMPL;
    VEYRA_COM_TRY
    VEYRA_REQUIRE_OUT(u_pvBuffer);
    if (height_ == 0 || width_ == 0) return S_OK;  // nothing to show
    // The one factor, taken from the heights, serves both axes and keeps the proportions. An area
    // 100 high shown at 50 has f = 0.5, so row 3 shows pixel 6. The check above keeps the division
    // away from a zero height.
    const double f = double(u_uiScaledHeight) / height_;
    // Column k shows line floor(k / f), row j pixel floor(j / f) of each line; columns
    // and rows beyond the area stay as they are rather than reading past the block.
    std::vector<std::uint64_t> column;
    // The start of each shown column is worked out once, so the inner loop needs only an addition
    // per pixel.
    column.reserve(u_uiScaledWidth);
    for (unsigned k = 0; k < u_uiScaledWidth; ++k) {
      const auto line = static_cast<std::uint64_t>(k / f);
      // The line number never falls as k grows, so the first one beyond the area ends the loop.
      if (line >= width_) break;
      column.push_back(line * height_);
    }
    T* out = static_cast<T*>(u_pvBuffer);
    const T* src = pixels();
    for (unsigned j = 0; j < u_uiScaledHeight; ++j) {
      const auto p = static_cast<std::uint64_t>(j / f);
      if (p >= height_) break;
      // The buffer width is the row step in pixels, and the start position shifts the picture
      // within the buffer.
      T* row = out + (std::uint64_t{u_uiBufferStartY} + j) * u_uiBufferWidth + u_uiBufferStartX;
      for (std::size_t k = 0; k < column.size(); ++k) row[k] = src[p + column[k]];
    }
    return S_OK;
    VEYRA_COM_CATCH(owner().errors())
  }

 private:
  static std::size_t bytes(std::uint32_t w, std::uint32_t h) {
    const std::uint64_t b = blockBytes(w, h, sizeof(T));
    // Where size_t has 32 bits, a larger size would be cut and the block would come out too small.
    if (b > SIZE_MAX) throw std::bad_alloc();
    return static_cast<std::size_t>(b);
  }
  bool matches(const Shape& s) const {
    return s.width == width_ && s.height == height_ && s.bytesPerPixel == int(sizeof(T));
  }
  T* pixels() const { return static_cast<T*>(buffer_); }
};

}  // namespace

// The caller takes ownership of the returned block. Any other width, such as 3, gives null, which
// the caller has to check.
CAreaBlockBase* makeAreaBlock(CArea* owner, std::uint32_t width, std::uint32_t height, int bytesPerPixel) {
  switch (bytesPerPixel) {
    case 1: return new CAreaBlock<std::uint8_t>(owner, width, height);
    case 2: return new CAreaBlock<std::uint16_t>(owner, width, height);
    case 4: return new CAreaBlock<std::uint32_t>(owner, width, height);
    default: return nullptr;
  }
}

}  // namespace veyra::areas
