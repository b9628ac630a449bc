#pragma once
// Painting a block of one model through a brush: the call's arguments, the models it
// touches, edit protection, and the column loop that paints segments of model lines in
// place. Everything runs on one engine under the write side of the repeater's lock; a
// block never calls IRepeater.
#include <cstdint>
#include <vector>

#include "engines/repeater/repeater_engine_p.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/repeater.h"
#include "platform/hresult.h"

namespace veyra::repeater {

// The arguments of one apply, as the caller gave them.
struct ApplyCall {
  void* buffer = nullptr;
  std::int64_t bufWidth = 0, bufHeight = 0, bufX = 0, bufY = 0;
  unsigned short package = 0;
  unsigned int model = 0;
  std::int64_t fileX = 0, fileY = 0, width = 0, height = 0;
  _EBufferApplyMode mode = BufferApplyMode_None;
  _BufferApplyPara* para = nullptr;
  _EBufferApplyIteration iteration = BufferApplyIteration_Single;
  bool fromLines = false;
};

// The block of the call at its own place in the brush layout, `buffer` the target; the finger
// reads and writes other models of the layout by package and model.
inline Block callBlock(const ApplyCall& c, void* buffer, unsigned short package, unsigned int model) {
  Block b;
  b.package = package;
  b.model = model;
  b.fileX = c.fileX;
  b.fileY = c.fileY;
  b.buffer = buffer;
  b.bufWidth = c.bufWidth;
  b.bufHeight = c.bufHeight;
  b.bufX = c.bufX;
  b.bufY = c.bufY;
  b.width = c.width;
  b.height = c.height;
  return b;
}
inline Block callBlock(const ApplyCall& c, void* buffer) { return callBlock(c, buffer, c.package, c.model); }

// The block a PreUndo call saved into the scratch: a painting call of another mode or
// geometry would read past it or stale pixels.
struct Prepared {
  _EBufferApplyMode mode = BufferApplyMode_None;
  unsigned short package = 0;
  unsigned int model = 0;
  std::int64_t bufWidth = 0, bufHeight = 0, bufX = 0, bufY = 0;
  std::int64_t fileX = 0, fileY = 0, width = 0, height = 0;
  std::int64_t param1 = 0, param2 = 0;  // Clone's offset, Smudge's size, Finger's displacement
  bool operator==(const Prepared&) const = default;
};

// The repeater's scratch, kept across the calls of a stroke under the write side.
struct ToolScratch {
  std::vector<unsigned char> bytes;
  bool valid = false;  // `prepared` describes what `bytes` hold
  Prepared prepared;
};

// A model of the painted package (or of package 0 for the quick mask).
struct ApplyModel {
  ComPtr<IImageModel> model;
  int index = -1;
  int bytes = 0;
  _EPixmapType type = PixmapType_None;
  _EModelType kind = ModelType_Screen;
  unsigned shades = 0;  // a screen's number of shades; 0 for other models
};

// Edit protection of one call: per model its table (one byte per value over the model's
// whole range, non-zero = protected), what classification reads, and the state model.
struct Protection {
  bool active = false;
  bool background = false;  // screen 0 shows protection: pixels without ink are protected
  std::vector<std::vector<unsigned char>> tables;
  std::vector<int> bytes;
  std::vector<ComPtr<IImageModel>> models;  // of the range, taken once for the call
  std::vector<int> range;                   // models whose values classify, in increasing number
  std::vector<_ModelProperties> properties;
  std::vector<char> uiStates;
  ApplyModel states;

  const unsigned char* tableOf(int model) const {
    const auto m = static_cast<std::size_t>(model);
    return model >= 0 && m < tables.size() && !tables[m].empty() ? tables[m].data() : nullptr;
  }
};

struct ApplyWork {
  BlockWork block;
  _EBufferApplyMode mode = BufferApplyMode_None;
  ApplyModel target, source, quick;  // source: TransferTone's source, ChangeColor's model
  bool twoShade = false;
  bool quickOn = false;
  bool keep = true;  // a tone move erases its source only in the Last or Single call
  unsigned int background = 0;
  Protection protection;
  // The tool modes: the scratch as the stroke's PreUndo laid it out (or this call filled it),
  // the column length of its layout, the texture of the call in the brush layout.
  const unsigned char* saved = nullptr;
  std::int64_t savedHeight = 0;
  std::int64_t smudgeR = 0;
  unsigned char* texture = nullptr;
  ApplyModel alphaMask;       // Clone's, when the quick mask is off
  bool classifyOnly = false;  // Finger's pass: the protection states, no pixel painted
};

// Where a segment lies in the block: its block column, the rows of that column painted
// before it, its first buffer row and its model row and tile column.
struct SegmentAt {
  std::int64_t i = 0, done = 0, b = 0, r = 0, x = 0;
  const unsigned char* line = nullptr;  // the open target line, `length` pixels
  std::int64_t length = 0;
};

// Error 8 for geometry the loop cannot trust and for values outside their enumerations.
void checkApplyCall(const ApplyCall& c);
// S_OK, or E_NOTIMPL for work not built; failures throw CVeyraException.
HRESULT applyBlock(RepeaterEngine& e, const ApplyCall& c, ToolScratch& scratch, unsigned char* texture);

// The protection tables, the state model and what classification needs (apply_protection.cpp).
void prepareProtection(IPattern* design, IImageModelContainer* container, const ApplyCall& c, ApplyWork& a);
// Classifies rows r .. r + n - 1 of tile column x (First and Single calls) before painting.
void classify(const ApplyWork& a, std::int64_t x, std::int64_t r, std::int64_t n, const void* targetPixels,
              const void* sourcePixels, unsigned char* states);

// Whether the mode has a kernel for the models' pixel sizes (apply_modes.cpp).
bool modePaints(const ApplyWork& a);
// One segment of n pixels: brush (or source pixels), the target and the second model at the row.
void paintSegment(const ApplyWork& a, const _BufferApplyPara& p, const unsigned char* brush, void* target, void* source,
                  std::int64_t n);

// Every block column through its model lines (apply_columns.cpp).
void paintColumns(const ApplyCall& c, const ApplyWork& a);

// The tool modes (apply_tools.cpp): whether the mode works from the scratch or a texture.
bool isToolMode(_EBufferApplyMode m);
// PreUndo of the modes that save the block: the scratch filled, `prepared` set.
void saveForTool(RepeaterEngine& e, const ApplyCall& c, const ApplyWork& a, ToolScratch& s);
// A painting call's preparation: error 7 when the scratch does not hold what the mode reads;
// BackToSaved reads the saved state. False when the call paints nothing.
bool prepareTool(RepeaterEngine& e, const ApplyCall& c, ApplyWork& a, ToolScratch& s);
// One segment of a tool mode; the brush may be the caller's (Clone restricts it in place).
void paintToolSegment(const ApplyCall& c, const ApplyWork& a, unsigned char* brush, void* target, std::int64_t n,
                      const SegmentAt& at);
// The texture of Emboss and EffectDraw in the brush layout, read before the write side is
// taken; empty when the texture cannot be read (apply_texture.cpp).
std::vector<unsigned char> readTexture(IPattern* design, const ApplyCall& c);
// One segment of Emboss or EffectDraw through its texture bytes T (EffectDraw adjusts them).
void paintTextureSegment(const _BufferApplyPara& p, const ApplyWork& a, const unsigned char* brush, unsigned char* T,
                         unsigned char* d, std::int64_t n);

// Finger, the whole block before the column loop (apply_finger.cpp).
void paintFinger(RepeaterEngine& e, const ApplyCall& c, const ApplyWork& a, ToolScratch& s);

}  // namespace veyra::repeater
