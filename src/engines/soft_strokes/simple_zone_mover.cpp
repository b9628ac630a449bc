// The simple zone mover: a scratch plane in an unnamed temporary file (a 20000² plane is not
// kept in memory and swap) with a window that follows the caller's walk. Every object opens
// its own file, so objects on different threads never share one.
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <atomic>
#include <cstring>
#include <vector>

#include "error_numbers.h"
#include "framework/interfaces/simple_zone_mover.h"
#include "framework/qv_error.h"
#include "mapped_columns.h"
#include "platform/class_table.h"
#include "platform/com_object.h"

namespace veyra::soft_strokes {

// Keeps a large pixel plane in a memory-mapped scratch file and lets callers work on a smaller
// in-memory zone, loaded and written back around the position they ask for. Plane and zone are
// both stored column by column, so a pixel's offset is column × height + row, times the bytes per
// pixel. The calls build on one another: the plane is sized first, then the zone, and only then
// can a walk or a buffer request run. Both of those go through resident(), which swaps the zone
// when needed and widens the dirty rectangle that writeBack() later copies.
int openScratchFile() {
  const QByteArray dir = QFile::encodeName(QDir::tempPath());
  int fd = ::open(dir.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  // A file system without unnamed files: a named one, unlinked at once.
  QByteArray name = dir + "/veyra-zone-XXXXXX";
  // mkostemp overwrites the six X's in place, so the name must be a writable buffer, and the
  // unlink needs the rewritten name.
  fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(name.constData());
  return fd;
}

namespace {

// Goes into the mapping's label only; atomic, so concurrent opens still get different numbers.
std::atomic<int> sectionCount{0};

// clear() has a fill for 1, 2 and 4 bytes and no other, so a size such as 3 is refused before any
// state changes.
void requirePixelSize(unsigned int bytes) {
  if (bytes != 1 && bytes != 2 && bytes != 4) VEYRA_THROW(err::NotAvailable);
}

}  // namespace

class CSimpleZoneMover : public ComObject<CSimpleZoneMover, ISimpleZoneMover, CQVErrorImpl> {
 public:
  HRESULT SetZoneMoverCB(ISimpleZoneMoverCB* u_pZoneMoverCB, unsigned int u_uiRequiredOverlapX,
                         unsigned int u_uiRequiredOverlapY) override {
    callback_ = u_pZoneMoverCB;
    overlapX_ = u_uiRequiredOverlapX;
    overlapY_ = u_uiRequiredOverlapY;
    return S_OK;
  }
  HRESULT SetZoneMoverUpdateCB(ISimpleZoneMoverUpdateCB* u_pZoneMoverUpdateCB) override {
    updateCallback_ = u_pZoneMoverUpdateCB;
    return S_OK;
  }

  HRESULT setSize(unsigned int u_uiBufferWidth, unsigned int u_uiBufferHeight,
                  unsigned int u_uiBytesPerPixel) override {
    VEYRA_COM_TRY
    open(u_uiBufferWidth, u_uiBufferHeight, u_uiBytesPerPixel);
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }
  HRESULT SetSizeAndClear(unsigned int u_uiBufferWidth, unsigned int u_uiBufferHeight, unsigned int u_uiBytesPerPixel,
                          unsigned int iClear) override {
    VEYRA_COM_TRY
    open(u_uiBufferWidth, u_uiBufferHeight, u_uiBytesPerPixel);
    clear(iClear);
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }
  HRESULT Clear(unsigned int iClear) override {
    VEYRA_COM_TRY
    clear(iClear);
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

  HRESULT SetZoneBufferSize(unsigned int u_uiBufferWidth, unsigned int u_uiBufferHeight,
                            unsigned int u_uiBytesPerPixel) override {
    VEYRA_COM_TRY
    // The zone is loaded with the plane's stride: another pixel size would mix them up.
    if (!file_ || u_uiBytesPerPixel != bpp_) VEYRA_THROW(err::NotAvailable);
    // Runs before the origin, the zone size and the buffer change, because the old bytes are
    // located with the old origin and stride.
    writeBack();
    invalid_ = true;
    zoneW_ = std::min(fileW_, u_uiBufferWidth);
    zoneH_ = std::min(fileH_, u_uiBufferHeight);
    // A zero width or height leaves zone_ empty, and resident() then throws.
    zone_.assign(std::uint64_t{zoneW_} * zoneH_ * bpp_, 0);
    zoneX_ = zoneY_ = 0;
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

  // Each pass makes the rectangle around (x, y) resident, hands the zone to the callback and goes
  // on to the position the callback gives, until it returns 0. With x = 100, an overlap of 3 and
  // zoneX_ = 64, the callback gets column offset 33 and width 7.
  HRESULT StartAt(int u_inX, int u_inY) override {
    VEYRA_COM_TRY
    if (!callback_) VEYRA_THROW(CVeyraException::NullPointer);
    int x = u_inX, y = u_inY;
    for (;;) {
      resident(x, y);
      unsigned int nx = 0, ny = 0;
      const char more = callback_->ApplyToZoneBuffer(zone_.data(), x - static_cast<int>(overlapX_) - zoneX_,
                                                     y - static_cast<int>(overlapY_) - zoneY_, zoneW_, zoneH_,
                                                     2 * overlapX_ + 1, 2 * overlapY_ + 1, &nx, &ny);
      // Set on the last pass too, since the callback may have written before it returned 0.
      modified_ = true;
      if (!more) break;
      x = static_cast<int>(nx);
      y = static_cast<int>(ny);
    }
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

  // The pointer addresses the top-left pixel of the overlap rectangle, and the width returned is
  // zoneH_, the distance in pixels between neighbouring columns. A later call that moves the zone
  // puts other pixels in the same memory.
  HRESULT GetBufferAt(int u_inX, int u_inY, char** u_ppBuffer, unsigned int* u_puiBufferWidth) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_OUT(u_ppBuffer);
    VEYRA_REQUIRE_OUT(u_puiBufferWidth);
    resident(u_inX, u_inY);
    const std::int64_t c = std::int64_t{u_inX} - overlapX_ - zoneX_, r = std::int64_t{u_inY} - overlapY_ - zoneY_;
    // A rectangle that starts outside the zone (past the plane's edge) has no pointer in it.
    if (c < 0 || r < 0 || c >= zoneW_ || r >= zoneH_) VEYRA_THROW(err::NotAvailable);
    // The caller writes through the pointer: the rectangle goes back with the zone.
    modified_ = true;
    *u_ppBuffer = reinterpret_cast<char*>(zone_.data() + (static_cast<std::uint64_t>(c) * zoneH_ + r) * bpp_);
    *u_puiBufferWidth = zoneH_;
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

 private:
  void open(unsigned int w, unsigned int h, unsigned int b) {
    requirePixelSize(b);
    const std::uint64_t perView = columnsPerView(w, h, 10485760 / b);
    if (!file_) CreateMemMappedFile(file_.ReleaseAndGetAddressOf());
    const int n = ++sectionCount;
    file_->CloseFile();
    invalid_ = true;
    // Edits still held in the zone belong to the plane being dropped, so they are not written
    // back.
    modified_ = false;
    const int fd = openScratchFile();
    if (fd < 0) VEYRA_THROW(err::MappingFailed);
    const QString label = QString::asprintf("MemoryMappedFileForVeyraSmartPolygon_%d.tmp", n);
    const long opened =
        file_->Open(label, fd, PAGE_READWRITE, std::uint64_t{w} * h * b, 1, FILE_MAP_READ | FILE_MAP_WRITE, 0);
    ::close(fd);  // the mapping keeps its own descriptor
    // Tested only after the close, so a failed Open leaves no descriptor behind.
    if (!opened) VEYRA_THROW(err::MappingFailed);
    file_->UnmapViewOfFile();
    fileW_ = w;
    fileH_ = h;
    bpp_ = b;
    perView_ = perView;
  }

  MappedColumns columns() const { return {file_.Get(), std::uint64_t{fileH_} * bpp_, perView_}; }

  // Only the low bits that fit the pixel are used: 0x1234 fills a 1-byte plane with 0x34 and a
  // 2-byte plane with 0x1234.
  void clear(unsigned int value) {
    if (!file_) VEYRA_THROW(CVeyraException::NullPointer);
    columns().forColumns(0, fileW_, [&](std::uint64_t, unsigned char* column) {
      if (bpp_ == 1) std::memset(column, static_cast<int>(value & 0xFF), fileH_);
      if (bpp_ == 2) std::fill_n(reinterpret_cast<std::uint16_t*>(column), fileH_, static_cast<std::uint16_t>(value));
      if (bpp_ == 4) std::fill_n(reinterpret_cast<std::uint32_t*>(column), fileH_, value);
    });
  }

  // The rectangle's bounds are inclusive: x = 10 with an overlap of 2 needs columns 8 to 12, so a
  // zone of 12 columns starting at 0 is one short and gets replaced.
  void resident(int x, int y) {
    if (zone_.empty()) VEYRA_THROW(CVeyraException::NullPointer);
    const int left = x - static_cast<int>(overlapX_), right = x + static_cast<int>(overlapX_);
    const int top = y - static_cast<int>(overlapY_), bottom = y + static_cast<int>(overlapY_);
    if (invalid_ || left < zoneX_ || right >= std::int64_t{zoneX_} + zoneW_ || top < zoneY_ ||
        bottom >= std::int64_t{zoneY_} + zoneH_) {
      writeBack();
      zoneX_ = centredZoneStart(x, zoneW_, fileW_);
      zoneY_ = centredZoneStart(y, zoneH_, fileH_);
      load();
    }
    // Grown after load(), which empties the rectangle; the other order would lose this position's
    // edits.
    dirty_.grow(left, top, right, bottom, fileW_, fileH_);
  }

  void load() {
    const std::uint64_t rowBytes = std::uint64_t{zoneH_} * bpp_;
    columns().forColumns(zoneX_, zoneW_, [&](std::uint64_t c, unsigned char* column) {
      std::memcpy(zone_.data() + (c - zoneX_) * rowBytes, column + std::uint64_t(zoneY_) * bpp_, rowBytes);
    });
    modified_ = false;
    invalid_ = false;
    dirty_ = {};
  }

  // Copies only the touched rows of the touched columns. The rectangle is in plane coordinates
  // with inclusive maxima, so zoneX_ and zoneY_ are subtracted to find a pixel in the zone, and
  // rows 5 to 9 make 5 rows.
  void writeBack() {
    if (!modified_) return;
    const DirtyRect r = dirty_.within(zoneX_, zoneY_, zoneW_, zoneH_);
    if (!r.empty()) {
      const std::uint64_t bytes = std::uint64_t(r.maxY - r.minY + 1) * bpp_;
      columns().forColumns(r.minX, std::uint64_t(r.maxX - r.minX + 1), [&](std::uint64_t c, unsigned char* column) {
        const unsigned char* from = zone_.data() + ((c - zoneX_) * zoneH_ + (r.minY - zoneY_)) * bpp_;
        std::memcpy(column + std::uint64_t(r.minY) * bpp_, from, bytes);
      });
    }
    modified_ = false;
    dirty_ = {};
  }

  ComPtr<IMemMappedFile> file_;
  unsigned int fileW_ = 0, fileH_ = 0;
  bool invalid_ = true, modified_ = false;
  int zoneX_ = 0, zoneY_ = 0;
  unsigned int zoneW_ = 0, zoneH_ = 0;
  std::vector<unsigned char> zone_;
  unsigned int bpp_ = 0, overlapX_ = 0, overlapY_ = 0;
  ComPtr<ISimpleZoneMoverCB> callback_;
  ComPtr<ISimpleZoneMoverUpdateCB> updateCallback_;
  // Grows on each request, but is consulted only when modified_ is set.
  DirtyRect dirty_;
  std::uint64_t perView_ = 0;
};

// The trivial callbacks: the walk stops at once; the update callback has nothing to do.
class CSimpleZoneMoverCB : public ComObject<CSimpleZoneMoverCB, ISimpleZoneMoverCB> {
 public:
  char ApplyToZoneBuffer(void*, int, int, unsigned int, unsigned int, unsigned int, unsigned int, unsigned int*,
                         unsigned int*) override {
    return 0;
  }
};
class CSimpleZoneMoverUpdateCB : public ComObject<CSimpleZoneMoverUpdateCB, ISimpleZoneMoverUpdateCB> {};

}  // namespace veyra::soft_strokes

using veyra::soft_strokes::CSimpleZoneMover;
using veyra::soft_strokes::CSimpleZoneMoverCB;
using veyra::soft_strokes::CSimpleZoneMoverUpdateCB;
VEYRA_REGISTER_CLASS(CSimpleZoneMover, "{30C495FE-B597-466A-8E13-981663A9E948}", "Zonecraft.SimpleZoneMover.1",
                     "Zonecraft.SimpleZoneMover", "")
VEYRA_REGISTER_CLASS(CSimpleZoneMoverCB, "{83022456-3569-4532-89A5-4A8F2F9D25A7}", "Zonecraft.SimpleZoneMoverCB.1",
                     "Zonecraft.SimpleZoneMoverCB", "")
VEYRA_REGISTER_CLASS(CSimpleZoneMoverUpdateCB, "{0227D253-D9F0-4E5A-94BF-5A58CDAF73C6}",
                     "Zonecraft.SimpleZoneMoverUpdateCB.1", "Zonecraft.SimpleZoneMoverUpdateCB", "")
