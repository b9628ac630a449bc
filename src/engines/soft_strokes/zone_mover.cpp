// The zone mover's window: positions that leave it write the modified part back and
// reload it centred on the position. In file mode only the dirty rectangle is written.
#include "zone_mover_p.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "engines/lineops/frame/creation_record.h"
#include "error_numbers.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/repeater.h"
#include "funclib/pixel_maths/repeat.h"
#include "mapped_columns.h"
#include "platform/class_table.h"

namespace veyra::soft_strokes {

namespace {

constexpr std::uint64_t kViewBytes = 10485760;  // 10 MiB of whole columns per view

// Keeps one rectangle of a large plane in memory as a write-back cache, with T as the pixel type.
// The tracer's callbacks first scale the cursor, then paint through the zone mover callback,
// straight into the zone or, for a repeated plane, through a gathered copy. The plane is either a
// pattern model reached through a repeater or a memory-mapped file. Calls go in this order: plane,
// zone size, cursor size. A new plane discards the zone, so its size must be set again.
template <class T>
class ZoneMover : public lineops::EngineImpl<IZoneMover, ILineTracerCB> {
 public:
  using EngineImpl::EngineImpl;

  // The pattern is queried completely before any member changes, so a failing getter leaves the
  // previous plane and its zone in use.
  HRESULT SetModel(IPattern* u_pPattern, unsigned short u_usPackageNr, unsigned short u_usModelNr) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_IN(u_pPattern);
    ComPtr<IRepeater> repeater;
    ComPtr<IRawData> raw;
    VEYRA_CHECK(u_pPattern->GetRepeater(repeater.ReleaseAndGetAddressOf()), u_pPattern);
    VEYRA_CHECK(u_pPattern->GetRawData(raw.ReleaseAndGetAddressOf()), u_pPattern);
    unsigned int w = 0, h = 0;
    VEYRA_CHECK(raw->GetWidthPixel(&w), raw.Get());
    VEYRA_CHECK(raw->GetHeightPixel(&h), raw.Get());
    // Must come before the members below change, because writing back still needs the old mode,
    // file and model.
    leavePlane();
    file_ = nullptr;
    fileW_ = fileH_ = 0;
    drop_ = 0;
    dropKind_ = DropKind_None;
    repeated_ = false;
    modelMode_ = true;
    repeater_ = std::move(repeater);
    patternW_ = w;
    patternH_ = h;
    package_ = u_usPackageNr;
    model_ = u_usModelNr;
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  HRESULT SetMemMappedFile(IMemMappedFile* u_pMemMappedFile, unsigned int u_uiMMWidth, unsigned int u_uiMMHeight,
                           int u_inDropForRepeatedBuffer, _EDropKind u_eDropKind,
                           char u_boUseWithRepeatedBuffer) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_IN(u_pMemMappedFile);
    // Saves the zone while file_, fileH_ and the mode still describe the plane it came from.
    leavePlane();
    repeater_ = nullptr;
    package_ = model_ = 0xFFFF;
    patternW_ = patternH_ = 0;
    repeated_ = u_boUseWithRepeatedBuffer != 0;
    modelMode_ = false;
    file_ = u_pMemMappedFile;
    // The dimensions are taken unchecked. SetZoneBufferSize refuses an empty plane.
    fileW_ = u_uiMMWidth;
    fileH_ = u_uiMMHeight;
    drop_ = u_inDropForRepeatedBuffer;
    dropKind_ = u_eDropKind;
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  // Null is accepted and detaches the callback, after which a position throws.
  HRESULT SetZoneMoverCB(IZoneMoverCB* u_pZoneMoverCB) override {
    callback_ = u_pZoneMoverCB;
    return S_OK;
  }

  HRESULT SetZoneBufferSize(unsigned int u_uiBufferWidth, unsigned int u_uiBufferHeight) override {
    VEYRA_COM_TRY
    writeBack();
    // The old content has just been saved. Marking the zone invalid makes the next dab load it in
    // its new shape.
    invalid_ = true;
    const unsigned int planeW = modelMode_ ? patternW_ : fileW_, planeH = modelMode_ ? patternH_ : fileH_;
    // The last argument counts pixels, not bytes: with 2-byte pixels a view has room for
    // 5,242,880.
    perView_ = columnsPerView(planeW, planeH, kViewBytes / sizeof(T));
    if (modelMode_) perView_ = 0;
    // The zone is never larger than the plane: 4000 × 4000 on a 20000 × 3000 plane becomes 4000 ×
    // 3000. The nominal size keeps this result, because reshapeFor may change zoneW_ and zoneH_
    // later.
    zoneW_ = nominalW_ = std::min(planeW, u_uiBufferWidth);
    zoneH_ = nominalH_ = std::min(planeH, u_uiBufferHeight);
    zone_.assign(static_cast<std::size_t>(zoneW_) * zoneH_, T{});
    zoneX_ = zoneY_ = 0;
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  HRESULT SetZoneCursorSize(unsigned int u_uiCursorWidth, unsigned int u_uiCursorHeight) override {
    VEYRA_COM_TRY
    if (u_uiCursorWidth == 0 || u_uiCursorHeight == 0) VEYRA_THROW(err::NotAvailable);
    // An unrepeated dab is painted in one go and must fit into the zone. A repeated one may be
    // larger, since it is assembled piece by piece in cursor_.
    if (!repeated_ && (u_uiCursorWidth > zoneW_ || u_uiCursorHeight > zoneH_)) VEYRA_THROW(err::NotAvailable);
    maxW_ = curW_ = u_uiCursorWidth;
    maxH_ = curH_ = u_uiCursorHeight;
    extents();
    // Pressure 1023 stands for the full size just set, so a first position at full pressure needs
    // no rescaling.
    lastSize_ = lastTaper_ = 1023;
    cursor_.assign(static_cast<std::size_t>(maxW_) * maxH_, T{});
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  HRESULT SetZoneCursorMinPercent(unsigned int u_uiMinCursorPercent) override {
    // 50 % gives 50 × 1023 / 100 = 511 and leaves a range of 512 for the pressure. Values over 100
    // count as 100, which leaves no range and keeps the cursor at full size.
    minSize_ = std::min(u_uiMinCursorPercent, 100u) * 1023 / 100;
    sizeRange_ = 1023 - minSize_;
    return S_OK;
  }

  // The rectangle limits what is written back to a model. File mode does not use it and goes by
  // the dirty rectangle.
  HRESULT SetZoneClippingRect(int u_inLeftFP, int u_inBottomFP, unsigned int u_uiWidthFP,
                              unsigned int u_uiHeightFP) override {
    clip_ = {u_inLeftFP, u_inBottomFP, u_uiWidthFP, u_uiHeightFP};
    clipOn_ = true;
    return S_OK;
  }
  HRESULT RemoveZoneClippingRect() override {
    clip_ = {};
    clipOn_ = false;
    return S_OK;
  }
  // Clears the zone's pixels alone. Its position and its modified and dirty state stay as they
  // were.
  HRESULT ResetBuffer() override {
    std::fill(zone_.begin(), zone_.end(), T{});
    return S_OK;
  }

  void NewPosition(int u_inX, int u_inY, unsigned short u_usPressureOpacity, unsigned short u_usPressureSize,
                   char u_boLastPosition, int) override {
    // The cursor's size has to be settled first, because position() takes the dab's edges from the
    // extents computed here.
    scale(u_usPressureSize, lastSize_);
    position(u_inX, u_inY, u_usPressureOpacity, u_boLastPosition, false);
  }
  char IsProgressUpdateUsed() override { return 0; }
  void UpdateProgress(int) override {}
  void NewPositionForFading(int u_inX, int u_inY, unsigned short u_PressureFade, unsigned short u_PressureTaper,
                            char u_boLastPosition, int) override {
    scale(u_PressureTaper, lastTaper_);
    position(u_inX, u_inY, u_PressureFade, u_boLastPosition, true);
  }

 private:
  // In plane coordinates, with left + width and bottom + height just outside the rectangle.
  struct Clip {
    int left = 0, bottom = 0;
    unsigned int width = 0, height = 0;
  };

  // The zone belongs to its plane: written back there before the plane changes.
  void leavePlane() {
    if (!zone_.empty()) writeBack();
    invalid_ = true;
    modified_ = false;
    // The empty zone also acts as a lock: position() throws until SetZoneBufferSize has been
    // called for the new plane.
    zone_.clear();
    zoneW_ = zoneH_ = 0;
  }

  // The two sides and the centre pixel add up to the cursor's size. Width 15 gives 7 + 1 + 7,
  // width 4 gives 1 + 1 + 2. The size must be at least 1, or the unsigned subtraction would wrap.
  void extents() {
    leftExt_ = static_cast<int>(curW_ - curW_ / 2 - 1);
    rightExt_ = static_cast<int>(curW_ / 2);
    topExt_ = static_cast<int>(curH_ - curH_ / 2 - 1);
    bottomExt_ = static_cast<int>(curH_ / 2);
  }

  // Turns a pressure into the current cursor size, and does nothing when it equals the previous
  // one. With a minimum of 50 % and a full width of 15, pressure 0 gives t = 511, s = 0.4995 and
  // 0.4995 × 14 + 1 = 7.99, cut to 7. Adding 1 after scaling size - 1 keeps the cursor at least
  // one pixel wide.
  void scale(unsigned short p, unsigned short& cached) {
    if (p == cached) return;
    const unsigned int t = (sizeRange_ * p / 1023 + minSize_) % 65536;
    const double s = t * (1.0 / 1023);
    curW_ = static_cast<unsigned int>(s * (maxW_ - 1) + 1.0);
    curH_ = static_cast<unsigned int>(s * (maxH_ - 1) + 1.0);
    extents();
    cached = p;
  }

  // Takes one dab from either tracer callback. The checks throw, since the callbacks have no
  // result through which to report a failure.
  void position(int x, int y, unsigned short q, char last, bool fading) {
    // Without a plane, a zone, a cursor or a callback there is nothing to paint into.
    if (zone_.empty() || cursor_.empty() || !callback_ || (!modelMode_ && !file_) || (modelMode_ && !repeater_))
      VEYRA_THROW(CVeyraException::NullPointer);
    if (!repeated_) {
      apply(x, y, q, last);
    } else if (dropKind_ == DropKind_Head) {
      // A head drop on a repeated buffer is not painted. It is recorded as an error without a
      // throw, so the tracer goes on with the next position.
      errors().AddError(err::ValueOutOfKind, __LINE__, VEYRA_SOURCE_FILE);
      return;
    } else {
      repeatedDab(x, y, q, last, fading);
    }
    modified_ = true;
    // The end of a stroke brings the plane up to date. The zone remains valid, so a following
    // stroke nearby can go on without loading. The modified flag must be set before this, or
    // writeBack would return at once.
    if (last) writeBack();
  }

  // right and bottom are inclusive. The sums are made in 64 bits, so a zone near the end of the
  // int range cannot overflow them.
  bool holds(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) const {
    return !invalid_ && left >= zoneX_ && right < std::int64_t{zoneX_} + zoneW_ && top >= zoneY_ &&
           bottom < std::int64_t{zoneY_} + zoneH_;
  }

  // Model mode keeps no dirty rectangle, because it writes back the whole zone or its clipped
  // part.
  void grow(int left, int top, int right, int bottom) {
    if (!modelMode_) dirty_.grow(left, top, right, bottom, fileW_, fileH_);
  }

  // Paints a dab directly in the zone and moves the zone first if the dab does not lie wholly
  // inside. In file mode a dab hanging over the plane's edge is not held, so it reloads the zone
  // each time.
  void apply(int x, int y, unsigned short q, char last) {
    const int left = x - leftExt_, right = x + rightExt_, top = y - topExt_, bottom = y + bottomExt_;
    if (!holds(left, top, right, bottom)) {
      // The order is fixed: writing back uses the old zoneX_ and zoneY_, centring replaces them,
      // and loading reads at the new place.
      writeBack();
      centre(x, y);
      load();
    }
    // The offsets are relative to the zone and can be negative or reach past it at the plane's
    // edge, so the callback has to cut the dab to the zone.
    callback_->ApplyCursorToZoneBuffer(zone_.data(), left - zoneX_, top - zoneY_, zoneW_, zoneH_, curW_, curH_, maxW_,
                                       maxH_, q, last);
    grow(left, top, right, bottom);
    modified_ = true;
  }

  // In model mode the zone may begin outside the pattern: x = 5 with a zone 20 wide starts at -5.
  // In file mode the start is worked out again from the plane's size, because load() reads mapped
  // columns directly.
  void centre(int x, int y) {
    zoneX_ = x - static_cast<int>(zoneW_ / 2);
    zoneY_ = y - static_cast<int>(zoneH_ / 2);
    if (modelMode_) return;
    zoneX_ = centredZoneStart(x, zoneW_, fileW_);
    zoneY_ = centredZoneStart(y, zoneH_, fileH_);
  }

  // A plane column takes fileH_ × sizeof(T) bytes, for example 6000 for 3000 pixels of 2 bytes.
  MappedColumns columns() const { return {file_.Get(), std::uint64_t{fileH_} * sizeof(T), perView_}; }

  void load() {
    if (modelMode_) {
      VEYRA_CHECK(repeater_->CopyBlockToBuffer(package_, model_, zoneX_, zoneY_,
                                               reinterpret_cast<unsigned char*>(zone_.data()), int(zoneW_), int(zoneH_),
                                               0, 0, int(zoneW_), int(zoneH_), 1.0, 1.0, BufferMode_VertLines_OrgLB),
                  repeater_.Get());
    } else {
      // Plane and zone are both column-major. With zoneX_ = 100 and zoneH_ = 50, plane column 103
      // goes to zone offset 3 × 50 = 150, starting from its pixel zoneY_.
      columns().forColumns(zoneX_, zoneW_, [&](std::uint64_t c, unsigned char* column) {
        std::copy_n(reinterpret_cast<const T*>(column) + zoneY_, zoneH_,
                    zone_.data() + (c - zoneX_) * std::uint64_t{zoneH_});
      });
    }
    // From here the zone mirrors the plane, with nothing to save.
    modified_ = false;
    invalid_ = false;
    dirty_ = {};
  }

  // Saves the zone if it was painted since the last load or save. The flags are reset after the
  // copy, so a write that throws leaves the zone marked as modified.
  void writeBack() {
    if (!modified_) return;
    if (modelMode_) {
      writeBackModel();
    } else {
      // Dabs can hang over the edge of the zone, so the dirty rectangle is cut to it before it is
      // used for addressing.
      const DirtyRect r = dirty_.within(zoneX_, zoneY_, zoneW_, zoneH_);
      if (!r.empty())
        columns().forColumns(r.minX, std::uint64_t(r.maxX - r.minX + 1), [&](std::uint64_t c, unsigned char* column) {
          // The dirty rectangle's edges are inclusive, hence the + 1 in both counts. Rows 10 to 14
          // are 5 pixels, read from zone row 10 - zoneY_.
          const T* from = zone_.data() + (c - zoneX_) * std::uint64_t{zoneH_} + (r.minY - zoneY_);
          std::copy_n(from, r.maxY - r.minY + 1, reinterpret_cast<T*>(column) + r.minY);
        });
    }
    modified_ = false;
    dirty_ = {};
  }

  // With a clipping rectangle, only the zone's intersection with it is written.
  void writeBackModel() {
    // x1 and y1 are exclusive. A zone at 10 with width 20 and a clip from 15 with width 100 leave
    // 15 to 30: 15 columns, taken from zone column 5.
    std::int64_t x0 = zoneX_, y0 = zoneY_, x1 = std::int64_t{zoneX_} + zoneW_, y1 = std::int64_t{zoneY_} + zoneH_;
    if (clipOn_) {
      x0 = std::max<std::int64_t>(x0, clip_.left);
      y0 = std::max<std::int64_t>(y0, clip_.bottom);
      x1 = std::min<std::int64_t>(x1, std::int64_t{clip_.left} + clip_.width);
      y1 = std::min<std::int64_t>(y1, std::int64_t{clip_.bottom} + clip_.height);
      // Nothing lies inside the clip, so nothing is written, and writeBack still counts the zone
      // as saved.
      if (x0 >= x1 || y0 >= y1) return;
    }
    VEYRA_CHECK(repeater_->CopyBlockFromBuffer(zone_.data(), int(zoneW_), int(zoneH_), int(x0 - zoneX_),
                                               int(y0 - zoneY_), package_, model_, int(x0), int(y0), int(x1 - x0),
                                               int(y1 - y0), BufferMode_VertLines_OrgLB, 1),
                repeater_.Get());
  }

  void repeatedDab(int x, int y, unsigned short q, char last, bool fading);
  void piece(int px, int py, int pw, int ph, int cx, int cy, bool back);
  void reshapeFor(int px, int py);

  ComPtr<IRepeater> repeater_;
  ComPtr<IMemMappedFile> file_;
  ComPtr<IZoneMoverCB> callback_;
  unsigned short package_ = 0xFFFF, model_ = 0xFFFF;
  // invalid_ means that the zone's pixels do not mirror the plane and must be loaded before use.
  // modified_ means that the zone holds paint the plane has not received.
  bool modelMode_ = false, repeated_ = false, invalid_ = true, modified_ = false, clipOn_ = false;
  unsigned int patternW_ = 0, patternH_ = 0, fileW_ = 0, fileH_ = 0;
  int drop_ = 0;
  _EDropKind dropKind_ = DropKind_None;
  int zoneX_ = 0, zoneY_ = 0;
  unsigned int zoneW_ = 0, zoneH_ = 0, nominalW_ = 0, nominalH_ = 0;
  // cursor_ holds the pixels under a repeated dab while its pieces are brought together. It is
  // sized by SetZoneCursorSize, and while it is empty position() refuses to paint.
  std::vector<T> zone_, cursor_;
  unsigned int maxW_ = 0, maxH_ = 0, curW_ = 0, curH_ = 0;
  // By default the minimum is the full size, so pressure does not shrink the cursor until a
  // minimum percentage is set.
  unsigned int minSize_ = 1023, sizeRange_ = 0;
  unsigned short lastSize_ = 1023, lastTaper_ = 1023;
  int leftExt_ = 0, rightExt_ = 0, topExt_ = 0, bottomExt_ = 0;
  Clip clip_;
  DirtyRect dirty_;
  std::uint64_t perView_ = 0;
};

// Paints a dab that may cross the repeat's edges. The centre is folded into the plane and the area
// under the full cursor is split into pieces. A single piece is painted in the zone directly.
// Several are gathered in cursor_, painted once as a whole and copied back to their places.
template <class T>
void ZoneMover<T>::repeatedDab(int x, int y, unsigned short q, char last, bool fading) {
  // A repeated buffer without a drop is a side drop of 0.
  const int drop = dropKind_ == DropKind_Side ? drop_ : 0;
  // The casts turn a negative coordinate into a large one, so a single comparison finds positions
  // on either side of the plane.
  if (static_cast<unsigned int>(x) >= fileW_ || static_cast<unsigned int>(y) >= fileH_)
    pixel_maths::SetInRapp(x, y, fileW_, fileH_, static_cast<unsigned int>(drop), DropKind_Side, &x, &y);
  int a = x - leftExt_, b = y - topExt_, ox = 0, oy = 0;
  unsigned int w = maxW_, h = maxH_;
  // A cursor wider than the repeat uses its middle part: 15 on a plane of 10 gives ox = 2 and w =
  // 10.
  if (maxW_ > fileW_) {
    ox = static_cast<int>((maxW_ - fileW_) / 2);
    a += ox;
    w = fileW_;
    // ox and a move together, so each plane column stays under the same cursor column: 2 over 0
    // becomes 3 over 1.
    if (!fading && a == 0) ++ox, a = 1;
  }
  if (maxH_ > fileH_) {
    oy = static_cast<int>((maxH_ - fileH_) / 2);
    b += oy;
    h = fileH_;
    if (!fading && b == 0) ++oy, b = 1;
  }
  int n = 0, xs[pixel_maths::kMaxRepBufferPieces], ws[pixel_maths::kMaxRepBufferPieces],
      ys[pixel_maths::kMaxRepBufferPieces], hs[pixel_maths::kMaxRepBufferPieces];
  pixel_maths::CalcPosAndSizeInRepBuffer(a, b, w, h, fileW_, fileH_, DropKind_Side, drop, &n, xs, ws, ys, hs, false);
  if (n == 1) apply(x, y, q, last);
  if (n <= 1) return;
  int cxs[pixel_maths::kMaxRepBufferPieces], cys[pixel_maths::kMaxRepBufferPieces];
  const int iw = static_cast<int>(w), ih = static_cast<int>(h);
  // A region 15 wide that starts at 295 in a plane of 300 splits into 5 columns at 295 and 10 at
  // 0. The first reaches past 15 and goes to cursor column ox, and the second goes to ox + 15 - 10
  // = ox + 5.
  for (int i = 0; i < n; ++i) {
    // A piece that is the region's right (top) part was wrapped to the repeat's left (bottom) edge.
    cxs[i] = (ws[i] == iw || xs[i] + ws[i] >= iw || xs[i] > ws[i]) ? ox : ox + iw - ws[i];
    cys[i] = (hs[i] == ih || ys[i] + hs[i] >= ih || ys[i] > hs[i]) ? oy : oy + ih - hs[i];
    piece(xs[i], ys[i], ws[i], hs[i], cxs[i], cys[i], false);
  }
  // The callback runs once on the gathered pixels, so the dab is blended as one although its parts
  // lie far apart in the plane.
  callback_->ApplyCursorToZoneBuffer(cursor_.data(), 0, 0, maxW_, maxH_, curW_, curH_, maxW_, maxH_, q, last);
  // Copies back after painting. Each piece makes sure of its zone again, because a later piece may
  // have moved it during the gathering.
  for (int i = 0; i < n; ++i) piece(xs[i], ys[i], ws[i], hs[i], cxs[i], cys[i], true);
}

// Copies one piece from the zone to the cursor buffer, or the other way when back is set, and
// moves the zone if it does not hold the piece.
template <class T>
void ZoneMover<T>::piece(int px, int py, int pw, int ph, int cx, int cy, bool back) {
  if (pw <= 0 || ph <= 0) return;
  // A piece must fit the cursor buffer, or the copy would run past it.
  if (cx < 0 || cy < 0 || std::int64_t{cx} + pw > maxW_ || std::int64_t{cy} + ph > maxH_)
    VEYRA_THROW(err::NotAvailable);
  const int right = px + pw - 1, bottom = py + ph - 1;
  if (!holds(px, py, right, bottom)) {
    // Saving comes first, because reshapeFor empties the zone and centre moves it.
    writeBack();
    reshapeFor(px, py);
    // Aims at the middle of a full cursor that starts at the piece, not at the piece's own middle,
    // to leave room around a narrow piece.
    centre(px + static_cast<int>(maxW_ / 2), py + static_cast<int>(maxH_ / 2));
    load();
    // A piece larger than the zone is still not held after loading. It is refused here, since the
    // loop below addresses the zone without further checks.
    if (!holds(px, py, right, bottom)) VEYRA_THROW(err::NotAvailable);
  }
  for (int c = 0; c < pw; ++c) {
    // Both buffers are column-major, but the zone's columns are zoneH_ long and the cursor's are
    // maxH_.
    T* z = zone_.data() + std::uint64_t(px - zoneX_ + c) * zoneH_ + (py - zoneY_);
    T* k = cursor_.data() + std::uint64_t(cx + c) * maxH_ + cy;
    if (back)
      std::copy_n(k, ph, z);
    else
      std::copy_n(z, ph, k);
  }
  // Gathering changes nothing in the zone, so there is nothing to mark for saving.
  if (!back) return;
  grow(px, py, right, bottom);
  modified_ = true;
}

// A piece at the repeat's bottom or left edge gets a zone of whole columns or whole rows
// of the nominal area, so that the pieces of one dab share a zone.
template <class T>
void ZoneMover<T>::reshapeFor(int px, int py) {
  // An inner piece leaves the zone in the shape it has, even one taken on earlier for an edge.
  if (modelMode_ || (py > 0 && px > 0)) return;
  // In 64 bits, as the product of two large sides may not fit in 32.
  const std::uint64_t area = std::uint64_t{nominalW_} * nominalH_;
  unsigned int w = zoneW_, h = zoneH_;
  if (py <= 0) {
    h = fileH_;
    // A nominal 100 × 100 zone on a 300 × 200 plane becomes 50 × 200 here, and at the left edge
    // 300 × 33. The memory used stays within the nominal area.
    w = static_cast<unsigned int>(std::min<std::uint64_t>(fileW_, area / fileH_));
    // A strip narrower than both the cursor and the plane might not hold a piece, so the nominal
    // shape is used instead.
    if (w < maxW_ && w < fileW_) w = nominalW_, h = nominalH_;
  } else {
    w = fileW_;
    h = static_cast<unsigned int>(std::min<std::uint64_t>(fileH_, area / fileW_));
    if (h < maxH_ && h < fileH_) w = nominalW_, h = nominalH_;
  }
  zoneW_ = w;
  zoneH_ = h;
  // Drops the zone's pixels, so the caller must have written them back before and must load
  // afterwards.
  zone_.assign(std::uint64_t{w} * h, T{});
  invalid_ = true;
}

}  // namespace

}  // namespace veyra::soft_strokes

namespace veyra::soft_strokes {

// The first integer of the creation record is the pixmap type, and its bytes per pixel choose the
// instance. The throw for other sizes makes the creation fail, so a mover with an unsupported
// pixel type does not come into being.
std::unique_ptr<lineops::EngineImplBase> CZoneMover::makeImpl(const unsigned char* record, unsigned int bytes) {
  switch (::bytesPerPixelOf(static_cast<_EPixmapType>(lineops::recordInt(record, bytes, 0)))) {
    case 1: return std::make_unique<ZoneMover<std::uint8_t>>(owner());
    case 2: return std::make_unique<ZoneMover<std::uint16_t>>(owner());
    case 4: return std::make_unique<ZoneMover<std::uint32_t>>(owner());
    default: VEYRA_THROW(err::NotAvailable);
  }
}

}  // namespace veyra::soft_strokes

using veyra::soft_strokes::CZoneMover;
VEYRA_REGISTER_CLASS(CZoneMover, "{CD8A5FBC-0F24-4710-8751-1401DD8C7BA6}", "Zonecraft.ZoneMover.1",
                     "Zonecraft.ZoneMover", "")
