/*
 * Keeps a design's thumbnail as a square of 32-bit pixels, hands out copies of it and stores it in
 * one of two tag forms. The wide form ends with the valid flag; the older one has red and blue
 * exchanged and is followed by an 8-bit overview. pixels_ and size_ describe the same square and
 * are changed together. Saving and loading work in chunks, and a load replaces the held square
 * only after the whole tag has been read.
 */
#include "overview.h"

#include <algorithm>
#include <cstring>

#include "document/designdata/class_registration_p.h"
#include "document/designdata/designinfo/design_info_p.h"
#include "document/designdata/designinfo/overview_pixels_p.h"
#include "framework/error_numbers.h"
#include "framework/out_param.h"
#include "platform/com_object.h"
#include "platform/memory.h"
#include "tagfile/bin_archiver.h"
#include "tagfile/error_numbers.h"

namespace veyra::designdata {

using overview::exchangeRedBlue;
using overview::squarePixels;

namespace {

constexpr std::uint32_t kOlderOverviewBytes = 22500;  // the 8-bit overview of 150 x 150
// One chunk is 4 MiB of pixels, which bounds the temporary copy made while saving and keeps byte
// counts within UINT.
constexpr std::size_t kChunkPixels = 1u << 20;

}  // namespace

VEYRA_REGISTER_DESIGN_DATA_CLASS(COverview, "{141524D8-D57D-11D3-8235-00508B03223A}", "Dravint.Overview.1",
                                 "Dravint.Overview")

HRESULT COverview::QueryInterface(REFIID riid, void** ppv) {
  if (refusesFinalDestroy(riid, ppv)) return E_NOINTERFACE;
  return ComObject::QueryInterface(riid, ppv);
}

HRESULT COverview::IsValid(char* out) { return putOrPointer(out, valid_); }

HRESULT COverview::GetSize(unsigned int* out) { return putOrPointer(out, size_); }

HRESULT COverview::SetSizeAndClear(unsigned int size) {
  VEYRA_COM_TRY
  if (size != size_) {
    // The new square is allocated before anything changes, so a failed allocation leaves the old
    // one with its size. An unchanged size reuses the memory and is only cleared.
    std::vector<std::uint32_t> fresh(squarePixels(size));
    pixels_.swap(fresh);
    size_ = size;
  }
  std::fill(pixels_.begin(), pixels_.end(), kButtonFace);
  valid_ = 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT COverview::SetTessarowOverview() {
  // Changes the held pixels in place and clears their top byte; the valid flag is left as it is.
  for (std::uint32_t& p : pixels_) p = exchangeRedBlue(p) & 0x00FFFFFFu;
  return S_OK;
}

// The count is in pixels, not bytes. The caller frees the copy with CoTaskMemFree; an empty
// overview gives S_OK with null and 0.
HRESULT COverview::GetOverviewTRC(unsigned int* count, unsigned int** pixels) {
  if (!count || !pixels) return E_POINTER;
  *pixels = nullptr;
  *count = static_cast<unsigned int>(pixels_.size());
  if (pixels_.empty()) return S_OK;
  auto* out = static_cast<unsigned int*>(CoTaskMemAlloc(pixelBytes()));
  if (!out) return E_OUTOFMEMORY;
  std::memcpy(out, pixels_.data(), pixelBytes());
  *pixels = out;
  return S_OK;
}

// Picks the nearest lower source pixel without blending and turns the rows upside down. From size
// 4 to edge 2 the step is 2: source row 0 lands in the last output row and source row 2 in the
// first, each giving its columns 0 and 2. Edge 0 gives S_OK with null.
HRESULT COverview::GetScaledRGBOverview(unsigned int edge, unsigned int** pixels) {
  if (!pixels) return E_POINTER;
  *pixels = nullptr;
  if (edge == 0) return S_OK;
  VEYRA_COM_TRY
  const std::size_t n = squarePixels(edge);
  auto* out = static_cast<unsigned int*>(CoTaskMemAlloc(4 * n));
  if (!out) return E_OUTOFMEMORY;
  if (size_ == 0) {
    // Without a thumbnail the copy shows the empty background.
    std::fill(out, out + n, RgbFromColorRef(kButtonFace, 0));
  } else {
    const double step = double(size_) / edge;
    for (std::size_t q = 0; q < edge; ++q) {
      // The minimum keeps a rounded product from reaching past the last row; the columns are
      // limited the same way.
      const std::size_t row = std::min<std::size_t>(size_ - 1, std::size_t(double(q) * step));
      unsigned int* dst = out + (edge - 1 - q) * std::size_t(edge);
      const std::uint32_t* src = pixels_.data() + row * size_;
      for (std::size_t i = 0; i < edge; ++i)
        dst[i] = RgbFromColorRef(src[std::min<std::size_t>(size_ - 1, std::size_t(step * double(i)))], 0);
    }
  }
  *pixels = out;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT COverview::SetTessarowG08Overview(unsigned char* source) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(source);
  if (size_ != kOlderEdge) VEYRA_THROW(err::OverviewNotOlderSize);
  // The source must supply as many bytes as the whole current square takes, since no length is
  // passed.
  std::memcpy(pixels_.data(), source, pixelBytes());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

std::uint64_t COverview::GetSavedBytes() {
  // The wide form adds 4 bytes for the size and 1 for the valid flag. The older form adds the
  // size, a 4-byte count and the 22500 bytes of the 8-bit overview.
  SetLength(pixelBytes() + (wideForm() ? 5 : 8 + kOlderOverviewBytes));
  return GetLength();
}

void COverview::savePixels(CBinFileArchiver* a, bool exchange) {
  a->SaveValue(size_);
  std::vector<std::uint32_t> chunk;
  for (std::size_t done = 0; done < pixels_.size();) {
    const std::size_t n = std::min(kChunkPixels, pixels_.size() - done);
    chunk.assign(pixels_.begin() + done, pixels_.begin() + done + n);
    // The exchange is done on the chunk's copy, so saving leaves the held pixels unchanged.
    if (exchange) std::transform(chunk.begin(), chunk.end(), chunk.begin(), exchangeRedBlue);
    // The pixels as held in memory, whatever the file's byte order.
    a->SaveBuffer(reinterpret_cast<const char*>(chunk.data()), static_cast<UINT>(4 * n));
    done += n;
  }
}

void COverview::saveWide(CBinFileArchiver* a) {
  savePixels(a, false);
  a->SaveValue(valid_);
}

void COverview::SaveAsTagObj(CBinFileArchiver* a) {
  if (wideForm()) return saveWide(a);
  savePixels(a, true);
  a->SaveValue(kOlderOverviewBytes);
  // The 8-bit overview is written as zeros; LoadAsTagObj skips that part without reading it.
  const std::vector<char> zeros(kOlderOverviewBytes, 0);
  a->SaveBuffer(zeros.data(), kOlderOverviewBytes);
}

void COverview::LoadAsTagObj(CBinFileArchiver* a) {
  const BodyBounds body(a, GetLength());
  std::uint32_t size = 0;
  a->LoadValue(size);
  // The square must lie within the tag before it is sized.
  const std::uint64_t room = body.remaining() / 4;
  // Dividing avoids the overflow that size * size could cause. With room for 22500 pixels, 150
  // passes because 22500 / 150 is 150, while 151 is refused because 22500 / 151 is 149.
  if (size && size > room / size) VEYRA_THROW(err::CountBeyondRecord);
  std::vector<std::uint32_t> pixels(squarePixels(size));
  for (std::size_t done = 0; done < pixels.size();) {
    const std::size_t n = std::min(kChunkPixels, pixels.size() - done);
    if (a->LoadBuffer(reinterpret_cast<char*>(pixels.data() + done), static_cast<UINT>(4 * n)) != 4 * n)
      VEYRA_THROW(veyra::tagfile::err::EndOfFile);
    done += n;
  }
  char valid = 0;
  // The older form has no valid flag, and neither has a wide tag of version 100, so both load as
  // not valid.
  if (!wideForm()) {
    std::uint32_t older = 0;
    a->LoadValue(older);
    body.require(older, 1);
    a->Seek(static_cast<std::int64_t>(older), 1, false);
    std::transform(pixels.begin(), pixels.end(), pixels.begin(), exchangeRedBlue);
  } else if (GetVersion() > 100) {
    a->LoadValue(valid);
  }
  // Nothing in the object has changed up to here, so a tag that fails to load leaves the previous
  // overview intact. SetVersion comes last because the tests above need the version that was read.
  pixels_.swap(pixels);
  size_ = size;
  valid_ = valid ? 1 : 0;
  SetVersion(kVersion);
}

}  // namespace veyra::designdata
