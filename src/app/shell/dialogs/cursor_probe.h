#pragma once
// What a design holds under the cursor, for the windows that read it (density and raster
// information): the design's eye-dropper entries at a position, the current package with its
// quick mask and alpha mask, and the blocks of a model under a shape paint cursor as the view's
// pipeline shows them. Writes only the design's eye-dropper position.
#include <memory>
#include <vector>

#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/pattern.h"

struct IRenderPipeline;
struct IArea;
struct IImageModel;
struct IImageModelContainer;
struct IScreenInfo;

namespace veyra::app::shelldialogs {

inline constexpr unsigned short kNoModel = 0xFFFF, kBlotch = 0xFFFE;

// Where to read: the design through the active view's pipeline, at a design pixel, under the
// shape paint cursor's mask (null: at the position alone), in the windows' length unit.
struct CursorQuery {
  IPattern* design = nullptr;
  IRenderPipeline* pipeline = nullptr;
  int x = 0, y = 0;
  IArea* cursor = nullptr;
  _ELengthUnit unit = LengthUnit_mm;
};

class CursorProbe {
 public:
  // Throws the failing component's error. The cursor's mask is held until the probe ends.
  CursorProbe(IPattern* design, IRenderPipeline* pipeline, int x, int y, IArea* cursor);
  ~CursorProbe();
  CursorProbe(const CursorProbe&) = delete;
  CursorProbe& operator=(const CursorProbe&) = delete;

  const std::vector<_structEyeDropper>& entries() const { return entries_; }
  unsigned short package() const { return package_; }
  IImageModelContainer* container() const;
  IScreenInfo* screens() const;
  IRenderPipeline* pipeline() const { return pipeline_; }

  bool underCursor() const { return mask_ != nullptr; }
  int width() const { return w_; }
  int height() const { return h_; }
  std::size_t pixels() const { return std::size_t(w_) * std::size_t(h_); }
  // The shape cursor's mask: a pixel counts where it is not 0.
  const unsigned char* mask() const { return mask_; }

  // The entry's block under the cursor, column by column from the bottom left: a screen one
  // byte per pixel (12 bits narrowed, through the pipeline's preprocessor with the quick
  // mask), a picture four (blue, green, red, unused).
  unsigned char* block(const _structEyeDropper& e);
  // The current package's alpha mask under the cursor, or null without one.
  const unsigned char* alphaBlock();

  // At the position alone: the alpha there (255 without an alpha mask) and a screen's value
  // on the 8-bit scale through the preprocessor.
  unsigned int alphaAtPosition() const;
  unsigned char screenAtPosition(const _structEyeDropper& e) const;

 private:
  void readQuickMask();
  void readAlphaMask();
  void prepareCursor();
  void wrapPosition();
  bool twelveBit(unsigned short model) const;
  void readInto(unsigned short package, unsigned short model, unsigned char* into) const;
  void preprocess(unsigned char* values, unsigned char* quick, unsigned int count, const _structEyeDropper& e) const;

  struct State;
  std::unique_ptr<State> s_;
  std::vector<_structEyeDropper> entries_;
  unsigned short package_ = 0;
  IRenderPipeline* pipeline_;
  const unsigned char* mask_ = nullptr;
  int w_ = 0, h_ = 0;
};

}  // namespace veyra::app::shelldialogs
