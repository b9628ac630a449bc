#pragma once
// A picture too large for poppler's drawing as a smaller one: the part of it that can show, at
// most a number of pixels, sampled from its stream while it is drawn, so that neither the
// picture nor its scaled copy is ever held whole.
#include <Object.h>
#include <Stream.h>

#include <QRectF>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class GfxImageColorMap;

namespace veyra::import::pdf {

// The part of a picture taken: fractions of its width from the left and of its height from the
// top, and the smaller picture's size.
struct PictureWindow {
  double left = 0, top = 0, right = 1, bottom = 1;
  int width = 0, height = 0;
  // What the smaller picture's unit square is in the picture's: the matrix to put before the
  // current transformation.
  std::array<double, 6> unitSquare() const { return {right - left, 0, 0, bottom - top, left, 1 - bottom}; }
};

// The window of a picture of the pixels given under the transformation that shows inside the
// device box: as many samples as its pixels there, or as the device pixels where it is coarser,
// at most twice those and the most given; none when none of it shows. A mask of the picture
// takes the same window, sampled from its own pixels.
std::optional<PictureWindow> windowOf(const double* ctm, int width, int height, const QRectF& deviceBox,
                                      double mostPixels);

// What the smaller picture's samples are: RGB or grey, 8 bits a component, through the colour
// map; the picture's own bits (a one-bit mask); or one bit set where the mask colours key a
// pixel out.
enum class WindowSamples { Rgb, Grey, Bits, KeyedOut };

class WindowStream final : public Stream {
 public:
  // The picture's stream of width x height pixels of the components and bits given; the map
  // for Rgb and Grey, the mask colours for KeyedOut.
  WindowStream(Stream* source, int width, int height, int components, int bits, const PictureWindow& window,
               WindowSamples samples, GfxImageColorMap* map = nullptr, const int* maskColors = nullptr);
  ~WindowStream() override;

  StreamKind getKind() const override { return strWeird; }
  void reset() override;
  void close() override;
  int getChar() override;
  int lookChar() override;
  int getUnfilteredChar() override { return getChar(); }
  void unfilteredReset() override { reset(); }
  Goffset getPos() override { return position_; }
  void setPos(Goffset, int) override {}
  bool isBinary(bool) const override { return true; }
  BaseStream* getBaseStream() override { return source_->getBaseStream(); }
  Stream* getUndecodedStream() override { return source_->getUndecodedStream(); }
  Dict* getDict() override { return source_->getDict(); }
  Object* getDictObject() override { return source_->getDictObject(); }

 private:
  bool nextRow();
  void sample(const unsigned char* line);

  Stream* source_;
  const int width_, height_, components_, bits_;
  const PictureWindow window_;
  const WindowSamples samples_;
  GfxImageColorMap* map_;
  std::vector<int> maskColors_;
  std::unique_ptr<ImageStream> image_;
  std::vector<int> columns_;  // the picture's column of each sample
  std::vector<unsigned char> row_;
  std::size_t at_ = 0;
  int rowsOut_ = 0, rowsIn_ = 0;  // the smaller picture's rows made, the picture's rows read
  bool exhausted_ = false;        // the picture's data has ended: every later row is alike
  bool sampled_ = false;          // the row holds the samples of such a row
  Goffset position_ = 0;
};

}  // namespace veyra::import::pdf
