#pragma once
// The repeater's working part: the repeat of the design, the package cache and the line
// tools shared by every block operation, with one variant per drop kind. Every method
// runs under the component's lock and throws CVeyraException.
#include <array>
#include <cstdint>
#include <memory>

#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/line_copier.h"
#include "framework/interfaces/line_scaler.h"
#include "framework/interfaces/line_setter.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/repeater.h"
#include "platform/com_ptr.h"

namespace veyra::repeater {

struct Repeat {
  std::uint32_t W = 0, H = 0;
  double D = 0;     // drop of one repeat column in pixels
  double resY = 0;  // pixels per mm, for a changed drop
  std::int32_t dropPixel1 = 0;
};

Repeat readRepeat(IRawData* raw);

// One block operation's arguments; `buffer` or `lines` is the caller's side.
struct Block {
  unsigned short package = 0;
  unsigned int model = 0;
  std::int64_t fileX = 0, fileY = 0;
  void* buffer = nullptr;
  ILineData** lines = nullptr;
  std::int64_t bufWidth = 0, bufHeight = 0, bufX = 0, bufY = 0;
  std::int64_t width = 0, height = 0;
  double zx = 1, zy = 1;
  _EBufferMode mode = BufferMode_VertLines_OrgLB;
  bool optimize = false;
};

// The model a block works on, with what the operations ask of it.
struct ModelInfo {
  ComPtr<IImageModel> model;
  int bytesPerPixel = 0;
  _EPixmapType type = PixmapType_None;
  bool isVirtual = false;
};

class RepeaterEngine {
 public:
  RepeaterEngine();
  virtual ~RepeaterEngine();

  // The operations a variant does not perform answer E_NOTIMPL (or S_OK) untouched.
  virtual HRESULT readBlock(const Block& b) = 0;
  virtual HRESULT writeBlock(const Block& b) = 0;
  virtual HRESULT fillBlock(const Block& b, unsigned int colour) = 0;

  void attach(IPattern* design, IRawData* raw);
  void detach();
  void releaseCache();
  void setDrop(double dropMm) { repeat_.D = dropMm * repeat_.resY; }
  void rereadRepeat();
  void rereadBackground();
  void clearBackground();
  IPattern* design() const { return design_.Get(); }
  short cachedPackage() const { return cachedPackage_; }

 protected:
  IPattern* requireDesign();
  IImageModelContainer* container(unsigned short package);
  ModelInfo modelOf(const Block& b);
  void selectLineTools(_EPixmapType type, bool compressed);
  void setLineRange(ILineData* line, std::int64_t start, std::int64_t height, unsigned int colour, bool optimize,
                    _EPixmapType type);
  // The scaled line's pixels into buffer column c by the ring from row bufY0.
  void deliverToBuffer(const Block& b, const ModelInfo& m, std::int64_t c, std::int64_t bufY0);
  // Virtual models: rows of bufWidth elements, clipped to the buffer.
  void fillVirtual(const Block& b, const ModelInfo& m);
  static void checkSizes(const Block& b);

  Repeat repeat_, bkg_;
  short bkgPackage_ = -1;
  ComPtr<ILineData> blank_, scaled_;
  ComPtr<ILineScaler> scaler_;
  ComPtr<ILineCopier> copier_;

 private:
  ComPtr<IPattern> design_;
  ComPtr<IImageModelContainer> cached_;
  short cachedPackage_ = -1;
  // Line pairs of 1, 2 and 4 bytes per pixel: line 0 the blank line, line 1 the scaled.
  std::array<ComPtr<ILineData>, 3> pair0_, pair1_;
  // Scalers of the pixmap types 6, 2, 4, 5, 1, 3.
  std::array<ComPtr<ILineScaler>, 6> scalers_;
  ComPtr<ILineSetter> setter_;
};

std::unique_ptr<RepeaterEngine> makeNoDrop();
std::unique_ptr<RepeaterEngine> makeSideDrop();
std::unique_ptr<RepeaterEngine> makeHeadDrop();

}  // namespace veyra::repeater
