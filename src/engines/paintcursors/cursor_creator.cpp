// The cursor creator's targets: each column is written straight into the uncompressed
// buffer of its line, or into the area's column between GetLine and ReleaseLine.
#include "cursor_creator_p.h"

#include <algorithm>
#include <vector>

#include "created_object_p.h"
#include "cursor_profile_p.h"
#include "error_numbers.h"
#include "platform/class_table.h"

namespace veyra::paintcursors {

namespace {

// Largest density of a pixel of this size, and at the same time the check of the size: any value
// but 1 or 2 throws. Callers run it first, so the two-way choice of element type further on can
// treat "not 1" as 2.
std::uint32_t maskOf(int bytesPerPixel) {
  if (bytesPerPixel == 1) return 0xFFu;
  if (bytesPerPixel == 2) return 0xFFFFu;
  VEYRA_THROW(err::ValueNotKnown);
}

// Writes the image column by column for lines and areas alike. columnOf gives the buffer of a
// column, done gives it back, and each columnOf is followed by its done before the next column is
// asked for. T must match the bytes per pixel behind mask, as the buffers come untyped.
template <class T>
void fillColumns(const CursorSpec& spec, std::uint32_t mask, auto&& columnOf, auto&& done) {
  const CursorProfile profile(spec, mask);
  // Every image is the same left and right: a column of the right half is its left twin's,
  // read back through one column of scratch.
  std::vector<T> twinColumn;
  for (std::uint32_t x = 0; x < spec.width; ++x) {
    // For width 5 the columns 0, 1 and 2 are computed, then 3 is copied from 1 and 4 from 0. The
    // middle column is its own twin and fails the strict test, so it is computed. A twin lies to
    // the left and is therefore already written.
    const std::uint32_t twin = spec.width - 1 - x;
    if (twin < x) {
      twinColumn.resize(spec.height);
      std::copy_n(static_cast<const T*>(columnOf(twin)), spec.height, twinColumn.data());
      // The twin is given back before column x is asked for, which is why the pixels pass through
      // the scratch and not straight from buffer to buffer.
      done(twin);
      std::copy_n(twinColumn.data(), spec.height, static_cast<T*>(columnOf(x)));
    } else {
      profile.fillColumn(x, static_cast<T*>(columnOf(x)));
    }
    done(x);
  }
}

// Checks the set, sizes its first lines to the cursor, takes references to them and fills them.
// The pixel size is tested before InitLines, so a set of the wrong kind is refused before its
// lines are changed.
void fillLines(const CursorSpec& spec, int bytesPerPixel, IQueryLine* set) {
  const std::uint32_t mask = maskOf(bytesPerPixel);
  // The line calls count in int; a width of 2147483648 would turn negative in the cast below.
  if (spec.width > 0x7FFFFFFFu) VEYRA_THROW(err::ValueNotKnown);
  const int count = static_cast<int>(spec.width);
  // The set's pixel width must be the cursor's: its buffers are written as such.
  ComPtr<ILineData> first;
  VEYRA_CHECK(set->QueryLine(first.ReleaseAndGetAddressOf(), 0), set);
  short bytes = 0;
  VEYRA_CHECK(first->GetBytesPerPixel(&bytes), first.Get());
  if (bytes != bytesPerPixel) VEYRA_THROW(err::ValueNotKnown);
  // Must come before the buffers are fetched: each column writes spec.height pixels, and the lines
  // may have had another length before.
  VEYRA_CHECK(set->InitLines(0, count, spec.height, 0), set);
  std::vector<ILineData*> raw(spec.width, nullptr);
  const HRESULT hr = count > 0 ? set->QueryLines(raw.data(), 0, count) : S_OK;
  std::vector<ComPtr<ILineData>> lines;
  lines.reserve(raw.size());
  // The raw references get owners before hr is looked at, so that any handed out by a call that
  // then failed are released when the throw below unwinds. adopt takes over the reference without
  // adding one.
  for (ILineData* l : raw) lines.push_back(ComPtr<ILineData>::adopt(l));
  VEYRA_CHECK(hr, set);
  const auto columnOf = [&](std::uint32_t x) {
    void* buffer = nullptr;
    VEYRA_CHECK(lines[x]->GetLine(&buffer), lines[x].Get());
    return buffer;
  };
  // A line's buffer needs no giving back; the empty step lets lines share fillColumns with areas.
  const auto done = [](std::uint32_t) {};
  if (bytesPerPixel == 1)
    fillColumns<std::uint8_t>(spec, mask, columnOf, done);
  else
    fillColumns<std::uint16_t>(spec, mask, columnOf, done);
}

// The area must already hold the cursor: its lines are not checked as they are written.
void checkArea(IArea* area, const CursorSpec& spec, int bytesPerPixel) {
  // Reads size and pixel type from the area itself, whoever made it.
  unsigned int w = 0, h = 0;
  _EPixmapType type = PixmapType_None;
  VEYRA_CHECK(area->GetWidthPixel(&w), area);
  VEYRA_CHECK(area->GetHeightPixel(&h), area);
  VEYRA_CHECK(area->GetPixmapType(&type), area);
  // A larger area is accepted: the cursor then fills its first columns and the first pixels of
  // each, and the rest keeps what it held. The pixel size must match exactly, because the buffers
  // are written as 8-bit or 16-bit elements.
  if (w < spec.width || h < spec.height || bytesPerPixelOf(type) != bytesPerPixel) VEYRA_THROW(err::ValueNotKnown);
}

// The size check has to precede the filling, which writes through plain pointers with no bounds of
// its own.
void fillArea(const CursorSpec& spec, int bytesPerPixel, IArea* area) {
  const std::uint32_t mask = maskOf(bytesPerPixel);
  checkArea(area, spec, bytesPerPixel);
  const auto columnOf = [&](std::uint32_t x) {
    void* buffer = nullptr;
    VEYRA_CHECK(area->GetLine(x, &buffer), area);
    return buffer;
  };
  // Closes the GetLine of columnOf for the same column. A failed release throws and so ends the
  // fill with an error.
  const auto done = [&](std::uint32_t x) { VEYRA_CHECK(area->ReleaseLine(x), area); };
  if (bytesPerPixel == 1)
    fillColumns<std::uint8_t>(spec, mask, columnOf, done);
  else
    fillColumns<std::uint16_t>(spec, mask, columnOf, done);
}

}  // namespace

// Makes a set with one line per cursor column and fills it as FillCursorLines would. The caller's
// pointer is written only after the fill has succeeded; Detach then passes the reference to the
// caller, who must release it.
HRESULT CCursorCreator::CreateCursorLines(unsigned int u_uiWidth, unsigned int u_uiHeight, unsigned int u_uiCenterSize,
                                          unsigned int u_uiInnerDensity, unsigned int u_uiOuterDensity,
                                          _ESoftType u_eSoftType, _EBodyType u_eBodyType, int u_inBytesPerPixel,
                                          IQueryLine** u_ppLines) {
  if (!u_ppLines) return E_POINTER;
  VEYRA_COM_TRY
  const CursorSpec spec{u_uiWidth,        u_uiHeight,  u_uiCenterSize, u_uiInnerDensity,
                        u_uiOuterDensity, u_eSoftType, u_eBodyType};
  (void)maskOf(u_inBytesPerPixel);  // before anything is made for it
  ComPtr<IQueryLine> set = createWithRecord<IQueryLine>(
      CLSID_LineData, _LineDataCreateInfo{u_inBytesPerPixel, static_cast<std::int32_t>(u_uiWidth)});
  fillLines(spec, u_inBytesPerPixel, set.Get());
  *u_ppLines = set.Detach();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Fills a set the caller owns. A failure midway can leave lines already resized or partly written,
// so after an error the set's content is not to be relied on.
HRESULT CCursorCreator::FillCursorLines(unsigned int u_uiWidth, unsigned int u_uiHeight, unsigned int u_uiCenterSize,
                                        unsigned int u_uiInnerDensity, unsigned int u_uiOuterDensity,
                                        _ESoftType u_eSoftType, _EBodyType u_eBodyType, int u_inBytesPerPixel,
                                        IQueryLine* u_pLines) {
  if (!u_pLines) return E_POINTER;
  VEYRA_COM_TRY
  fillLines({u_uiWidth, u_uiHeight, u_uiCenterSize, u_uiInnerDensity, u_uiOuterDensity, u_eSoftType, u_eBodyType},
            u_inBytesPerPixel, u_pLines);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The area counterpart of CreateCursorLines: the new area has exactly the cursor's size, and it is
// released again if filling it fails.
HRESULT CCursorCreator::CreateCursorArea(unsigned int u_uiWidth, unsigned int u_uiHeight, unsigned int u_uiCenterSize,
                                         unsigned int u_uiInnerDensity, unsigned int u_uiOuterDensity,
                                         _ESoftType u_eSoftType, _EBodyType u_eBodyType, int u_inBytesPerPixel,
                                         IArea** u_ppArea) {
  if (!u_ppArea) return E_POINTER;
  VEYRA_COM_TRY
  const CursorSpec spec{u_uiWidth,        u_uiHeight,  u_uiCenterSize, u_uiInnerDensity,
                        u_uiOuterDensity, u_eSoftType, u_eBodyType};
  (void)maskOf(u_inBytesPerPixel);
  ComPtr<IArea> area = createWithRecord<IArea>(
      CLSID_Area, _AreaCreateInfo{u_uiWidth, u_uiHeight, static_cast<std::uint32_t>(u_inBytesPerPixel)});
  fillArea(spec, u_inBytesPerPixel, area.Get());
  *u_ppArea = area.Detach();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The entry the brush manager uses, on an area not yet visible to others. Pixels are written in
// place without a lock, so no one else should be reading the area meanwhile.
HRESULT CCursorCreator::FillCursorArea(unsigned int u_uiWidth, unsigned int u_uiHeight, unsigned int u_uiCenterSize,
                                       unsigned int u_uiInnerDensity, unsigned int u_uiOuterDensity,
                                       _ESoftType u_eSoftType, _EBodyType u_eBodyType, int u_inBytesPerPixel,
                                       IArea* u_pArea) {
  if (!u_pArea) return E_POINTER;
  VEYRA_COM_TRY
  fillArea({u_uiWidth, u_uiHeight, u_uiCenterSize, u_uiInnerDensity, u_uiOuterDensity, u_eSoftType, u_eBodyType},
           u_inBytesPerPixel, u_pArea);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::paintcursors

using veyra::paintcursors::CCursorCreator;
VEYRA_REGISTER_CLASS(CCursorCreator, "{BAEB5712-13AE-11D5-8966-00104B4A123F}", "Brushlet.CursorCreator.1",
                     "Brushlet.CursorCreator", "")
