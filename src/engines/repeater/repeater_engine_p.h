#pragma once
// The repeater's working part: the design, its repeat and the package cache (the state,
// behind a small lock that is never held while calling out, copied at each block's entry,
// and shared by the engines of one repeater), and the line tools of one block operation at
// a time: a repeater keeps one engine per block running at once.
// The drop kind chooses the mapping of each block; every method throws CVeyraException.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

#include "engines/repeater/staged_columns_p.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/line_copier.h"
#include "framework/interfaces/line_scaler.h"
#include "framework/interfaces/line_setter.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/repeater.h"
#include "platform/com_ptr.h"

namespace veyra::repeater {

class ColumnShare;

struct Repeat {
  std::uint32_t W = 0, H = 0;
  double dropMm = 0;
  double resX = 0, resY = 0;  // pixels per mm: a side drop runs along y, a head drop along x
  std::int32_t dropPixel1 = 0;
};

Repeat readRepeat(IRawData* raw);
// The drop of one repeat column (side) or row (head) in pixels.
double dropPixels(const Repeat& r, _EDropKind kind);

// What the events change and every block reads.
struct RepeaterState {
  ComPtr<IPattern> design;
  _EDropKind kind = DropKind_None;
  bool followsDesignKind = false;  // the kind came from the design's raw data
  Repeat repeat, bkg;
  short bkgPackage = -1;
  ComPtr<IImageModelContainer> cached;
  short cachedPackage = -1;
  // Counts the releases of the cache: a block keeps the container it fetched only when no
  // release came between its entry and the fetch.
  std::uint64_t cacheGeneration = 0;
};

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
  ColumnShare* share = nullptr;  // scaled columns shared with the other reads of a frame
};

// The model a block works on, with what the operations ask of it.
struct ModelInfo {
  ComPtr<IImageModel> model;
  int bytesPerPixel = 0;
  _EPixmapType type = PixmapType_None;
  bool isVirtual = false;
};

// A block at work: the state as it was at entry, its model and its package's repeat.
struct BlockWork {
  RepeaterState s;
  IImageModelContainer* container = nullptr;
  ModelInfo m;
  Repeat r;      // the background's for the background package, else the design's
  double D = 0;  // drop of one repeat in pixels for the kind
  bool background = false, secondary = false;
};

bool isCompressedType(_EPixmapType t);
// Where block row i lies in a caller's line whose rows start at bufY0 and wrap at its end.
std::int64_t lineRow(ILineData* line, std::int64_t bufY0, std::int64_t i);
// The copier writes the form of the line it writes into, so a model keeps its own form.
void keepFormOf(ILineCopier* copier, ILineData* line);

// The state of one repeater, behind its lock; every engine of the repeater shares it.
struct SharedRepeaterState {
  std::mutex lock;
  RepeaterState state;
};

class RepeaterEngine {
 public:
  RepeaterEngine();
  ~RepeaterEngine();
  RepeaterEngine(const RepeaterEngine&) = delete;
  RepeaterEngine& operator=(const RepeaterEngine&) = delete;

  // An engine with line tools of its own over this engine's state: for a block that runs
  // beside the blocks of this one.
  std::unique_ptr<RepeaterEngine> sibling() const;

  // Block operations; one at a time per engine.
  void readBlock(const Block& b);
  void writeBlock(const Block& b);
  void fillBlock(const Block& b, unsigned int colour);
  // The special reads: the block as it was before the edit (saved lines), from a fractional
  // start, and with a frame of `frame` pixels around the drawing.
  void readSavedBlock(const Block& b);
  void readSubPixels(const Block& b, double x0, double y0);
  void readFramed(const Block& b, std::uint32_t frame, bool flat);

  // A block's entry for the operations outside this class (the apply): the state as it is
  // now, the package's container and the model.
  BlockWork enter(const Block& b) { return begin(b); }

  // State changes, never under a block's lock; they call out without the state lock.
  void attach(IPattern* design, const Repeat& repeat, _EDropKind kind, bool followsDesignKind);
  ComPtr<IPattern> detach();
  ComPtr<IPattern> design() const;
  void setDrop(double dropMm, const _EDropKind* kind);
  void setRepeat(const Repeat& r, const _EDropKind* kind);
  void rereadBackground(IPattern* design);
  void clearBackground();
  void releaseCache();
  void releaseCacheOf(unsigned short package);

  // Line tools of the mappings.
  void selectLineTools(_EPixmapType type, bool compressed);
  void setLineRange(ILineData* line, std::int64_t start, std::int64_t height, unsigned int colour, bool optimize,
                    _EPixmapType type);
  // The scaled line into the block's target: its line c, or its buffer column c.
  void deliver(const Block& b, const ModelInfo& m, std::int64_t c, std::int64_t bufY0) {
    b.lines ? deliverToLine(b, c, bufY0) : deliverToBuffer(b, m, c, bufY0);
  }
  // The scaled line's pixels into buffer column c by the ring from row bufY0.
  void deliverToBuffer(const Block& b, const ModelInfo& m, std::int64_t c, std::int64_t bufY0);
  // The same for b.height expanded pixels held elsewhere; kept: they stay where they are
  // until the block's read ends.
  void deliverPixels(const Block& b, const ModelInfo& m, std::int64_t c, std::int64_t bufY0, const void* pixels,
                     bool kept = false);
  // The scaled line's first b.height pixels, expanded.
  const void* scaledPixels();
  // The scaled line into the caller's line c (lines target).
  void deliverToLine(const Block& b, std::int64_t c, std::int64_t bufY0);
  // An unzoomed column straight from the model line, repeated from its pixel `start` (taken
  // into the line), into the held columns of buffer column c: what scaling at zoom 1 and
  // deliverToBuffer give, without the scaled line between. False, with nothing done, where
  // the column is not held or the line is not a sound line of this library of the model's
  // width: the caller then scales and delivers.
  bool deliverUnscaled(const Block& b, const ModelInfo& m, std::int64_t c, std::int64_t bufY0, ILineData* line,
                       std::int64_t start);
  // The caller's buffer column c, by the ring from row bufY0, into the scaled line's first
  // `height` pixels (expanded).
  void takeFromBuffer(const Block& b, const ModelInfo& m, std::int64_t c, std::int64_t bufY0, std::int64_t height);
  ILineData* blank() const { return blank_.Get(); }
  ILineData* scaled() const { return scaled_.Get(); }
  ILineScaler* scaler() const { return scaler_.Get(); }
  ILineCopier* copier() const { return copier_.Get(); }
  // The soft-frame distance table, built once for the largest window asked for (n lines).
  const int* softFrameTable(std::uint32_t n);
  std::uint32_t softFrameArgument() const { return softFrameArgument_; }

 private:
  BlockWork begin(const Block& b);
  IImageModelContainer* container(BlockWork& w, unsigned short package);
  // Virtual models: the block's place in the target, by ring and layout.
  void fillVirtual(const Block& b, const BlockWork& w);

  explicit RepeaterEngine(std::shared_ptr<SharedRepeaterState> shared);

  std::shared_ptr<SharedRepeaterState> shared_;

  ComPtr<ILineData> blank_, scaled_;
  ComPtr<ILineScaler> scaler_;
  ComPtr<ILineCopier> copier_;
  // Line pairs of 1, 2 and 4 bytes per pixel: line 0 the blank line, line 1 the scaled.
  std::array<ComPtr<ILineData>, 3> pair0_, pair1_;
  // Scalers of the pixmap types 6, 2, 4, 5, 1, 3.
  std::array<ComPtr<ILineScaler>, 6> scalers_;
  ComPtr<ILineSetter> setter_;
  std::unique_ptr<int[]> softFrame_;
  std::uint32_t softFrameArgument_ = 0;
  // Columns of a read not yet in the caller's buffer: every read writes them out before it
  // returns, also when it fails (they are whole columns, as a direct copy would have left).
  StagedColumns staged_;
  struct FlushStaged {
    StagedColumns& s;
    ~FlushStaged() { s.flush(); }
  };
};

// The mappings of the drop kinds (side_drop.cpp, no_drop.cpp, head_drop.cpp).
void readSideDrop(RepeaterEngine& e, const BlockWork& w, const Block& b);
// The side drop's scaled columns into a buffer through the block's column share.
void readSideDropShared(RepeaterEngine& e, const BlockWork& w, const Block& b);
void writeSideDrop(RepeaterEngine& e, const BlockWork& w, const Block& b);
void fillSideDrop(RepeaterEngine& e, const BlockWork& w, const Block& b, unsigned int colour);
void readNoDrop(RepeaterEngine& e, const BlockWork& w, const Block& b);
void writeNoDrop(RepeaterEngine& e, const BlockWork& w, const Block& b);
void fillNoDrop(RepeaterEngine& e, const BlockWork& w, const Block& b, unsigned int colour);
void readHeadDrop(RepeaterEngine& e, const BlockWork& w, const Block& b);
void writeHeadDrop(RepeaterEngine& e, const BlockWork& w, const Block& b);
void fillHeadDrop(RepeaterEngine& e, const BlockWork& w, const Block& b, unsigned int colour);
// The special reads of the side drop (saved_read.cpp, sub_pixel_read.cpp, framed_read.cpp).
void readSavedSideDrop(RepeaterEngine& e, const BlockWork& w, const Block& b);
void readSubPixelsSideDrop(RepeaterEngine& e, const BlockWork& w, const Block& b, double x0, double y0);
void readFramedSideDrop(RepeaterEngine& e, const BlockWork& w, const Block& b, std::uint32_t frame, bool flat);
// The framed read of every drop kind as a dilation along the block's lines (framed_dilation.cpp);
// false, with nothing done, where the block is for the scaler's search (far zooms, huge frames).
bool readFramedByLines(RepeaterEngine& e, const BlockWork& w, const Block& b, std::uint32_t frame, bool flat);
// The head drop's and the plain plane's reads (framed_plane_read.cpp, sub_pixel_plane_read.cpp,
// saved_read.cpp).
void readFramedPlane(RepeaterEngine& e, const BlockWork& w, const Block& b, std::uint32_t frame, bool flat);
void readSubPixelsPlane(RepeaterEngine& e, const BlockWork& w, const Block& b, double x0, double y0);
void readSavedPlane(RepeaterEngine& e, const BlockWork& w, const Block& b);

}  // namespace veyra::repeater
