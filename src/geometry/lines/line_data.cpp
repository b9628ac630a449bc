/*
 * Keeps a growing set of pixel lines of one element width and hands them out as ILineData
 * pointers. Create fixes the width and makes the first lines; until it has succeeded, requests for
 * a line fail. InitLines may append more, and nothing here removes or replaces a line. The set
 * owns its lines, so references given out directly here are counted on the set, and lock_ guards
 * the list.
 */
#include "line_data.h"

#include <cstring>

#include "platform/class_table.h"

namespace veyra::lines {

// Asking the set for ILineData yields its first line, not the set itself, so this fails until
// lines exist. Other interfaces go to the base class.
HRESULT CLineData::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid != iid_of<ILineData>()) return ComObject::QueryInterface(riid, ppv);
  *ppv = nullptr;
  std::lock_guard g(lock_);
  if (lines_.empty()) {
    AddError(err::NoLines, __LINE__, VEYRA_SOURCE_FILE);
    return E_FAIL;
  }
  *ppv = static_cast<ILineData*>(lines_[0].get());
  AddRef();
  return S_OK;
}

// Needs lock_ held and bytesPerPixel_ already set; Create admits only 1, 2 and 4, so the default
// case means 4.
void CLineData::addLines(int count) {
  // Built aside and appended without a failure point: without memory the set stays as it was.
  std::vector<std::unique_ptr<CPixelLineBase>> fresh;
  fresh.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    switch (bytesPerPixel_) {
      case 1: fresh.push_back(std::make_unique<CPixelLine<std::uint8_t>>(this)); break;
      case 2: fresh.push_back(std::make_unique<CPixelLine<std::uint16_t>>(this)); break;
      default: fresh.push_back(std::make_unique<CPixelLine<std::uint32_t>>(this)); break;
    }
  }
  // The last step that can throw: with the capacity in place, moving the pointers in neither
  // allocates nor fails.
  lines_.reserve(lines_.size() + fresh.size());
  for (auto& line : fresh) lines_.push_back(std::move(line));
}

HRESULT CLineData::Create(unsigned char* u_pbyCreateInfo, unsigned int u_uiBytes) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pbyCreateInfo);
  _LineDataCreateInfo info{};
  std::memcpy(&info, u_pbyCreateInfo, sizeof info);
  (void)u_uiBytes;
  std::lock_guard g(lock_);
  // A set is created once: replacing its lines would free lines callers still hold.
  if (!lines_.empty()) VEYRA_THROW(CVeyraException::Unexpected);
  if (info.inBytesPerPixel != 1 && info.inBytesPerPixel != 2 && info.inBytesPerPixel != 4)
    VEYRA_THROW(err::PixelTypeNotValid);
  if (info.inNrOfLines <= 0) VEYRA_THROW(err::IndexOutOfRange);
  // Must precede addLines, which picks the element type from it. If addLines throws, lines_ is
  // still empty and Create can be tried again.
  bytesPerPixel_ = info.inBytesPerPixel;
  addLines(info.inNrOfLines);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CLineData::QueryLine(ILineData** u_pvItf, int u_inIndex) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pvItf);
  if (!sibling(u_inIndex, u_pvItf)) VEYRA_THROW(err::IndexOutOfRange);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CLineData::QueryLines(ILineData** u_pvItf, int u_inStartIndex, int u_inNrOfLines) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pvItf);
  std::lock_guard g(lock_);
  // Summed in 64 bits, as start 2147483647 plus 1 would overflow an int. A count of 0 passes even
  // with start equal to the size, and writes nothing.
  if (u_inStartIndex < 0 || u_inNrOfLines < 0 ||
      std::int64_t{u_inStartIndex} + u_inNrOfLines > static_cast<std::int64_t>(lines_.size()))
    VEYRA_THROW(err::IndexOutOfRange);
  for (int i = 0; i < u_inNrOfLines; ++i) {
    ILineData* line = lines_[static_cast<std::size_t>(u_inStartIndex + i)].get();
    VEYRA_CHECK(line->QueryInterface(iid_of<ILineData>(), reinterpret_cast<void**>(&u_pvItf[i])), line);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CLineData::InitLines(int u_inStartIndex, int u_inNrOfLines, unsigned int u_uiUncompressedSize,
                             char u_boCompressed) {
  VEYRA_COM_TRY
  if (u_inStartIndex < 0 || u_inNrOfLines < 0) VEYRA_THROW(err::IndexOutOfRange);
  std::lock_guard g(lock_);
  if (lines_.empty()) VEYRA_THROW(err::NoLines);
  // A set that is too small grows by new lines behind the existing ones: lines that
  // callers hold stay alive and keep their pixels.
  const std::int64_t needed = std::int64_t{u_inStartIndex} + u_inNrOfLines;
  if (needed > INT32_MAX) VEYRA_THROW(err::IndexOutOfRange);
  if (needed > static_cast<std::int64_t>(lines_.size()))
    addLines(static_cast<int>(needed - static_cast<std::int64_t>(lines_.size())));
  for (int i = u_inStartIndex; i < needed; ++i) {
    ILineData* line = lines_[static_cast<std::size_t>(i)].get();
    VEYRA_CHECK(line->InitLine(u_uiUncompressedSize, u_boCompressed), line);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// On a bad index *out stays untouched and no reference is taken.
bool CLineData::sibling(int index, ILineData** out) {
  std::lock_guard g(lock_);
  if (index < 0 || static_cast<std::size_t>(index) >= lines_.size()) return false;
  *out = lines_[static_cast<std::size_t>(index)].get();
  AddRef();
  return true;
}

}  // namespace veyra::lines

using veyra::lines::CLineData;
VEYRA_REGISTER_CLASS(CLineData, "{B4B239C1-AC84-11D3-A323-0008C799819E}", "Lines.LineData.1", "Lines.LineData", "")
