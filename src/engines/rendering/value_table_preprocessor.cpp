/*
 * Pixel values of one or two bytes are replaced in place by their table entries, either fully or
 * in proportion to one or two byte masks. Setting a table expands the source into complete
 * look-ups before publishing them, so the pixel loops need no range check. A call takes one shared
 * reference to the current table, validates its arguments, packs the geometry into a block and
 * picks the byte or word path. Both paths share one row loop, except that unmasked bytes use a
 * direct look-up.
 */
#include "engines/rendering/value_table_preprocessor.h"

#include <cstdint>
#include <cstring>

namespace veyra::rendering {

namespace {

// Widths are row pitches in elements, not bytes, and a null mask pointer means that mask is
// absent. The alpha mask has no pitch or offset of its own: it starts at the block's first pixel
// and steps by bufferWidth.
struct Block {
  int bufferWidth, sizeX, sizeY;
  const unsigned char* quick;
  int quickWidth, quickX, quickY;
  const unsigned char* alpha;
};

// v + (t - v) x weight / divisor, in 64 bits and truncated toward zero; the products of 16-bit
// values and two mask bytes do not fit 32 bits.
inline std::int64_t weighted(std::int64_t v, std::int64_t t, std::int64_t weight, std::int64_t divisor) {
  // With v = 100, t = 200 and weight 128 of 255, 12800 / 255 truncates to 50 and gives 150. Weight
  // 0 keeps v and full weight gives exactly t.
  return v + (t - v) * weight / divisor;
}

template <class Pixel, class Lookup>
void mapRows(Pixel* buffer, const Block& b, const Lookup& entry) {
  for (int y = 0; y < b.sizeY; ++y) {
    Pixel* row = buffer + std::ptrdiff_t{y} * b.bufferWidth;
    const unsigned char* q = b.quick ? b.quick + (std::ptrdiff_t{b.quickY} + y) * b.quickWidth + b.quickX : nullptr;
    const unsigned char* a = b.alpha ? b.alpha + std::ptrdiff_t{y} * b.bufferWidth : nullptr;
    // Two masks multiply, so the divisor is 255 x 255 = 65025: both at 255 give the whole entry,
    // and a zero in either keeps the pixel.
    if (q && a) {
      for (int x = 0; x < b.sizeX; ++x)
        row[x] = static_cast<Pixel>(weighted(row[x], entry(row[x]), std::int64_t{q[x]} * a[x], 65025));
    } else if (q || a) {
      const unsigned char* m = q ? q : a;
      for (int x = 0; x < b.sizeX; ++x) row[x] = static_cast<Pixel>(weighted(row[x], entry(row[x]), m[x], 255));
    } else {
      for (int x = 0; x < b.sizeX; ++x) row[x] = static_cast<Pixel>(entry(row[x]));
    }
  }
}

void mapBytes(unsigned char* buffer, const Block& b, const CValueTablePreprocessor::Table& t) {
  if (!b.quick && !b.alpha) {
    // The plain look-up, without arithmetic.
    const unsigned char* bytes = t.bytes.data();
    for (int y = 0; y < b.sizeY; ++y) {
      unsigned char* row = buffer + std::ptrdiff_t{y} * b.bufferWidth;
      for (int x = 0; x < b.sizeX; ++x) row[x] = bytes[row[x]];
    }
    return;
  }
  // The 16-bit entries are used here so that the mix sees the whole entry; narrowing to a byte
  // comes only after weighting.
  const unsigned short* entries = t.entries8.data();
  mapRows(buffer, b, [entries](unsigned char v) { return entries[v]; });
}

void mapWords(unsigned short* buffer, const Block& b, const CValueTablePreprocessor::Table& t) {
  const unsigned short* entries = t.entries16.data();
  mapRows(buffer, b, [entries](unsigned short v) { return entries[v]; });
}

}  // namespace

void CValueTablePreprocessor::SetTable(const void* source, std::size_t entries, std::size_t entrySize) {
  std::shared_ptr<Table> t;
  if (source && (entrySize == 1 || entrySize == 2)) {
    t = std::make_shared<Table>();
    t->entries16.resize(65536);
    const auto* bytes = static_cast<const unsigned char*>(source);
    for (std::size_t v = 0; v < 65536; ++v) {
      // Starting from the value itself makes the table complete: with three one-byte entries 9, 8,
      // 7, value 2 maps to 7 and value 3 stays 3.
      unsigned short e = static_cast<unsigned short>(v);
      if (v < entries) {
        if (entrySize == 1) {
          e = bytes[v];
        } else {
          // Copied bytewise because the source need not be aligned for 16-bit reads.
          std::memcpy(&e, bytes + 2 * v, 2);
        }
      }
      t->entries16[v] = e;
      if (v < 256) {
        t->entries8[v] = e;
        t->bytes[v] = static_cast<unsigned char>(e);
      }
    }
  }
  // The lock covers only the swap; a call still holding the previous table keeps it alive through
  // its own reference.
  std::lock_guard g(lock_);
  table_ = std::move(t);
}

bool CValueTablePreprocessor::HasTable() const { return table() != nullptr; }

std::shared_ptr<const CValueTablePreprocessor::Table> CValueTablePreprocessor::table() const {
  std::lock_guard g(lock_);
  return table_;
}

HRESULT CValueTablePreprocessor::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == iid_of<IUnknown>() || riid == iid_of<IBlendPreprocessor>()) {
    *ppv = static_cast<IBlendPreprocessor*>(this);
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

HRESULT CValueTablePreprocessor::Do(void* iBuffer, int iBufferWidth, int iSizeX, int iSizeY, int iBytesPerPixels,
                                    unsigned char* iQuickMaskBuffer, int iQuickMaskBufferWidth,
                                    int u_inQuickMaskOffsetX, int u_inQuickMaskOffsetY) {
  return DoEx(nullptr, iBuffer, iBufferWidth, iSizeX, iSizeY, iBytesPerPixels, iQuickMaskBuffer, iQuickMaskBufferWidth,
              u_inQuickMaskOffsetX, u_inQuickMaskOffsetY);
}

HRESULT CValueTablePreprocessor::DoEx(unsigned char* iAlphaMaskBuffer, void* iBuffer, int iBufferWidth, int iSizeX,
                                      int iSizeY, int iBytesPerPixels, unsigned char* iQuickMaskBuffer,
                                      int iQuickMaskBufferWidth, int u_inQuickMaskOffsetX, int u_inQuickMaskOffsetY) {
  const std::shared_ptr<const Table> t = table();
  if (!t) return E_FAIL;
  if (iBytesPerPixels != 1 && iBytesPerPixels != 2) return S_OK;
  if (iSizeX <= 0 || iSizeY <= 0) return S_OK;
  if (!iBuffer || iBufferWidth < iSizeX) return E_INVALIDARG;
  // The sum is made in 64 bits so a large offset cannot overflow. The mask's height is not passed
  // in, so the caller must supply rows up to the vertical offset plus iSizeY.
  if (iQuickMaskBuffer && (iQuickMaskBufferWidth < 0 || u_inQuickMaskOffsetX < 0 || u_inQuickMaskOffsetY < 0 ||
                           std::int64_t{u_inQuickMaskOffsetX} + iSizeX > iQuickMaskBufferWidth))
    return E_INVALIDARG;
  const Block b{
      iBufferWidth,         iSizeX,          iSizeY, iQuickMaskBuffer, iQuickMaskBufferWidth, u_inQuickMaskOffsetX,
      u_inQuickMaskOffsetY, iAlphaMaskBuffer};
  if (iBytesPerPixels == 1)
    mapBytes(static_cast<unsigned char*>(iBuffer), b, *t);
  else
    mapWords(static_cast<unsigned short*>(iBuffer), b, *t);
  return S_OK;
}

}  // namespace veyra::rendering
