#pragma once
// The colouring print object: a design shown in one colorway, rendered through a block
// renderer into a cached image, with the colorway's colour blocks in columns at the right edge
// (and at the left with both sides). Blocks that do not fit switch themselves off once and
// leave a notice for the page to show after the paint.
#include <QImage>
#include <QSize>

#include <cstdint>
#include <vector>

#include "framework/interfaces/block_renderer.h"
#include "plugins/print/colourblocks/colour_block_list.h"
#include "print_object.h"

class QWidget;

namespace veyra::print::colouring_preview {

enum VaritintImageMode : int {
  VaritintImage_Fit = 0,
  VaritintImage_ActualSize = 1,
  VaritintImage_Percentage = 2,
  VaritintImage_JobSize = 3,
};

// What the colouring pane and the duplicate command read and write.
struct VaritintSettings {
  int showBlocks = 0;
  int imageMode = VaritintImage_Fit;
  int fillWithRepeats = 1;
  int sourceX = 0, sourceY = 0;
  int sourceWidth = 100, sourceHeight = 100;
  double percentage = 100.0;
  bool bothSides = false;
};

class CPrintVaritintObj : public CPrintObject {
 public:
  // The design must not be null; owner is the control whose window owns the notice.
  CPrintVaritintObj(int index, IPattern* design, QWidget* owner);

  void SetPattern(IPattern* design) override;
  void Draw(CVeyraColorDC* dc, int x, int y, int cx, int cy, double zoom, CRenderProgress* progress) override;
  // The image in strips of 100 rows rendered for printing, the blocks through the surface.
  bool Print(IPrintingOutOfProcess* surface, const QRect& dots, bool lab, CRenderProgress* progress) override;
  void SaveAsTagObj(CBinFileArchiver* a) override;
  void LoadAsTagObj(CBinFileArchiver* a) override;
  std::uint64_t GetSavedBytes() override;

  const VaritintSettings& GetSettings() const { return settings_; }
  void SetSettings(const VaritintSettings& s) { settings_ = s; }
  unsigned short GetColorway() const { return colorway_; }
  void SetColorway(unsigned short c) { colorway_ = c; }
  double GetAspectRatio() const { return aspect_; }
  bool IsSimulationDisplay() const { return simulation_; }
  void SetSimulationDisplay(bool on) { simulation_ = on; }
  const std::vector<ColourEntry>& GetColourBlocks() const { return blocks_; }
  QWidget* GetOwner() const { return owner_; }
  // The design's lines, colours or view changed: the next render binds the renderer again.
  void DesignChanged() { bound_ = false; }
  // True once after a draw that switched the blocks off (messages 103/104, shown by the page).
  bool TakeBlocksOffMessage();

  // The room the blocks of n entries need, in printer dots of a w x h object.
  static QSize BlockArea(int n, double resX, double resY, int w, int h);

  static constexpr std::uint64_t kBytes = kBaseBytes + 9;

 private:
  struct DesignSize;
  struct RenderZoom {
    double zx = 0, zy = 0;
    int fx = 0, fy = 0;
  };
  RenderZoom renderZoom(const DesignSize& d, const QSize& size, double zoom) const;
  DesignSize readDesign() const;
  bool drawBlocks(CVeyraColorDC* dc, int x0, int y, double zoom, int rowsPerColumn);
  QSize imageSize(const DesignSize& d, int aw, int cx, int cy, double zoom);
  void render(const DesignSize& d, const QSize& size, double zoom, CRenderProgress* progress);
  std::vector<ColourEntry> collectBlocks() const;
  void readResolution();
  // Creates the renderer and sets it up for the zooms.
  void prepareRenderer(const RenderZoom& z);
  void printBlocks(IPrintingOutOfProcess* surface, int x0, int y, int rowsPerColumn);
  bool printImage(IPrintingOutOfProcess* surface, const DesignSize& d, const QSize& size, const QPoint& at, bool lab,
                  CRenderProgress* progress);

  std::vector<ColourEntry> blocks_;
  double blockWidthMm_ = 25.0, blockHeightMm_ = 25.0;
  double designResX_ = 0, designResY_ = 0;
  QImage image_;
  ComPtr<IBlockRenderer> renderer_;
  // What the renderer was last bound to (views as package << 16 | model position).
  bool bound_ = false;
  std::vector<std::uint32_t> boundView_;
  unsigned short boundColorway_ = 0;
  unsigned boundMaxZoom_ = 0;
  VaritintSettings settings_;
  unsigned short colorway_ = 0;
  double aspect_ = 0.0;
  QWidget* owner_ = nullptr;
  bool simulation_ = false;
  int nesting_ = 0;
  bool message_ = false;
};

}  // namespace veyra::print::colouring_preview
