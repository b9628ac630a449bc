// The contour scanner: a start pixel found column by column, then a walk along the region's
// border that probes the left-front, front and right-front neighbours of its heading, reading
// the model through a square window that is loaded again around the probe whenever a probe
// reaches its rim.
#include <cstdint>
#include <vector>

#include "error_numbers.h"
#include "framework/interfaces/contour_scanner.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/repeater.h"
#include "framework/qv_error.h"
#include "platform/class_table.h"
#include "platform/com_object.h"

namespace veyra::edgefind {

namespace {

constexpr int kStepX[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int kStepY[8] = {0, 1, 1, 1, 0, -1, -1, -1};
int heading(int d) { return ((d % 8) + 8) % 8; }

struct Pixel {
  int x = 0, y = 0;
  bool operator==(const Pixel&) const = default;
};

// The square window of the model the walk reads, column-major.
class Window {
 public:
  Window(IRepeater* repeater, int size) : repeater_(repeater), size_(size), pixels_(std::size_t(size) * size) {}
  void load(Pixel centre) {
    left_ = centre.x - size_ / 2;
    bottom_ = centre.y - size_ / 2;
    std::fill(pixels_.begin(), pixels_.end(), 0);
    VEYRA_CHECK(repeater_->CopyBlockToBuffer(0, 0, left_, bottom_, pixels_.data(), size_, size_, 0, 0, size_, size_,
                                             1.0, 1.0, BufferMode_VertLines_OrgLB),
                repeater_);
  }
  // The pixel, the window loaded again around it when it lies on or past the rim.
  unsigned char at(Pixel p) {
    const std::int64_t c = std::int64_t{p.x} - left_, r = std::int64_t{p.y} - bottom_;
    if (c < 1 || c > size_ / 2 * 2 - 1 || r < 1 || r > size_ / 2 * 2 - 1 || c >= size_ || r >= size_) {
      load(p);
      return at(p);
    }
    return pixels_[std::size_t(c) * size_ + std::size_t(r)];
  }

 private:
  IRepeater* repeater_;
  int size_;
  std::vector<unsigned char> pixels_;
  int left_ = 0, bottom_ = 0;
};

}  // namespace

class CContourScanner : public ComObject<CContourScanner, IContourScanner, CQVErrorImpl> {
 public:
  HRESULT SetBufferSize(int u_inBufferSize) override {
    bufferSize_ = u_inBufferSize;
    return S_OK;
  }

  HRESULT Do(int, IPattern* u_pIPattern, int, int u_inInnerColor, ICoordPolygon* u_ppvGCoordPolygon) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_IN(u_pIPattern);
    VEYRA_REQUIRE_IN(u_ppvGCoordPolygon);
    if (bufferSize_ < 3)
      VEYRA_THROW_TEXT(err::NoWindow, QStringLiteral("The contour scanner has no window size of 3 or more."));
    ComPtr<IRepeater> repeater;
    VEYRA_CHECK(u_pIPattern->GetRepeater(repeater.ReleaseAndGetAddressOf()), u_pIPattern);
    VEYRA_REQUIRE_IN(repeater.Get());
    ComPtr<IRawData> raw;
    VEYRA_CHECK(u_pIPattern->GetRawData(raw.ReleaseAndGetAddressOf()), u_pIPattern);
    VEYRA_REQUIRE_IN(raw.Get());
    unsigned int w = 0, h = 0;
    VEYRA_CHECK(raw->GetWidthPixel(&w), raw.Get());
    VEYRA_CHECK(raw->GetHeightPixel(&h), raw.Get());
    Pixel start;
    if (!findStart(repeater.Get(), w, h, u_inInnerColor, &start)) return S_OK;
    walk(repeater.Get(), start, static_cast<unsigned char>(u_inInnerColor), std::uint64_t{w} * h, u_ppvGCoordPolygon);
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

 private:
  // The first pixel of the colour whose left neighbour (through the repeat) is 0.
  static bool findStart(IRepeater* repeater, unsigned int w, unsigned int h, int inner, Pixel* start) {
    std::vector<unsigned char> two(std::size_t{h} * 2);
    for (unsigned int i = 0; i < w; ++i) {
      std::fill(two.begin(), two.end(), 0);
      VEYRA_CHECK(repeater->CopyBlockToBuffer(0, 0, int(i) - 1, 0, two.data(), 2, int(h), 0, 0, 2, int(h), 1.0, 1.0,
                                              BufferMode_VertLines_OrgLB),
                  repeater);
      for (unsigned int r = 0; r < h; ++r)
        if (two[h + r] == inner && two[r] == 0) {
          *start = {int(i), int(r)};
          return true;
        }
    }
    return false;
  }

  // Ends back at the start, or when no neighbour has the colour, or after as many steps as
  // the repeat has pixels (a border that runs on through the repeat never returns).
  void walk(IRepeater* repeater, Pixel start, unsigned char inner, std::uint64_t limit, ICoordPolygon* out) {
    Window window(repeater, bufferSize_);
    window.load(start);
    ComPtr<ICoordPair> pair = createInstance<ICoordPair>(CLSID_CoordPair);
    VEYRA_REQUIRE_IN(pair.Get());
    double rx = 0, ry = 0;
    VEYRA_CHECK(out->GetResX(&rx), out);
    VEYRA_CHECK(out->GetResY(&ry), out);
    VEYRA_CHECK(pair->SetRes(rx, ry), pair.Get());
    Pixel cur = start;
    int d = 6;
    for (std::uint64_t steps = 0; steps <= 8 * limit; ++steps) {
      int turns = 0;
      Pixel next;
      for (;; d += 2) {
        if (++turns > 4) return;  // all eight neighbours differ
        const int found = probe(window, cur, d, inner, &next);
        if (found == 0) continue;
        if (found < 0) d -= 2;
        break;
      }
      VEYRA_CHECK(pair->SetFP(cur.x, cur.y), pair.Get());
      VEYRA_CHECK(out->AddPoint(pair.Get()), out);
      cur = next;
      d = heading(d);
      if (cur == start) return;
    }
  }

  // The left-front, front and right-front neighbour in turn: -1, 1, 2 for the one that has
  // the colour (its position in next), 0 for none.
  static int probe(Window& window, Pixel cur, int d, unsigned char inner, Pixel* next) {
    for (int k = -1; k <= 1; ++k) {
      const int h = heading(d + k);
      const Pixel p{cur.x + kStepX[h], cur.y + kStepY[h]};
      if (window.at(p) == inner) {
        *next = p;
        return k < 0 ? -1 : k + 1;
      }
    }
    return 0;
  }

  int bufferSize_ = 0;
};

}  // namespace veyra::edgefind

using veyra::edgefind::CContourScanner;
VEYRA_REGISTER_CLASS(CContourScanner, "{5D0E8B22-7A4C-4F93-B26E-1C9A3F70D845}", "Edgefind.ContourScanner.1",
                     "Edgefind.ContourScanner", "")
