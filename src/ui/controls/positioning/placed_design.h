#pragma once
// One design placed on the positioning area: its rectangle in millimetres, kept on the
// device's step across and on 1/1000 mm up, the design it shows (held open through the
// application's hidden designs), one of its screens and the thumbnail of that screen at the
// size the object has on the display.
#include <QImage>
#include <QString>

#include "framework/interfaces/output_modes.h"
#include "framework/interfaces/screen_info_types.h"
#include "platform/com_ptr.h"

struct IPattern;
struct IBlockRenderer;
struct IRawData;

namespace veyra::controls::positioning {

// What a thumbnail build reads from the control.
struct DisplayScale {
  double zoom = 1.0, resX = 10.0, resY = 10.0;
};

// The step factor of the current output device: 1/step for a device that tells its
// positioning step, else 1000. Tests replace it.
extern double (*currentDeviceStepFactor)();

class CPlacedDesign {
 public:
  CPlacedDesign();
  ~CPlacedDesign();
  CPlacedDesign(const CPlacedDesign&) = delete;
  CPlacedDesign& operator=(const CPlacedDesign&) = delete;

  double xStart() const { return xStart_; }
  double xEnd() const { return xEnd_; }
  double yStart() const { return yStart_; }
  double yEnd() const { return yEnd_; }
  void setXStart(double v) { xStart_ = roundedX(v); }
  void setXEnd(double v) { xEnd_ = roundedX(v); }
  void setYStart(double v);
  void setYEnd(double v);

  // The design, its data read, offsets 0 and the repeat the design's; the thumbnail is
  // rebuilt. The same design again does nothing.
  void attach(const ComPtr<IPattern>& design, const DisplayScale& scale);
  IPattern* design() const { return design_.Get(); }
  QString path() const;
  int screenCount() const;

  // Rebuilds the thumbnail for the object's size at the scale (1 x 1 and no rendering while
  // the object has no width or height). Warning 73 at the first build that turns dots black.
  void buildThumbnail(const DisplayScale& scale);
  const QImage& thumbnail() const { return thumbnail_; }

  unsigned short screen = 1;
  double repeatWidth = 0, repeatHeight = 0, repeatDrop = 0;
  double designWidth = 0, designHeight = 0, designDrop = 0;
  double designResX = 0, designResY = 0;
  unsigned int designPixelWidth = 0, designPixelHeight = 0;
  double offsetX = 0, offsetY = 0;
  _EEngravingMode engraving = EngravingMode_Digital;
  _EProductionPreProcessing preprocessing = ProductionPreProcessing_None;
  bool locked = false;
  bool conflict = false;
  double thumbnailZoom = 0;

 private:
  double roundedX(double v);
  void readDesign();
  void bind();
  void render(unsigned int w, unsigned int h);
  void markDots();

  double xStart_ = 0, xEnd_ = 0, yStart_ = 0, yEnd_ = 0;
  double stepFactor_ = 0;  // 0 until the first X is rounded
  ComPtr<IPattern> design_;
  ComPtr<IBlockRenderer> renderer_;
  struct Binding {
    unsigned short screen = 0;
    double drop = 0;
    int mode = 0;
    bool valid = false;
    bool operator==(const Binding&) const = default;
  };
  Binding bound_;
  ComPtr<IRawData> clone_;  // the repeat the renderer is bound to
  QImage thumbnail_;
  bool built_ = false;
  _EEngravingMode lastEngraving_ = EngravingMode_Digital;
  _EProductionPreProcessing lastPreprocessing_ = ProductionPreProcessing_None;
};

// Hands a design back to the application's hidden designs; the last user ends it (closed
// unsaved, then its final destroy). Clears `design`.
void releaseHiddenDesign(ComPtr<IPattern>& design) noexcept;

}  // namespace veyra::controls::positioning
