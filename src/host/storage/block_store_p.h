#pragma once
// Design blocks in the undo storage file (tag 1000): the block's place and size, then its
// columns as stored lines, in strips of the line buffers' width. A write-back checks every
// block of the requested kind before it changes the design, so a damaged file changes
// nothing.
#include <vector>

#include "framework/interfaces/pattern.h"
#include "host/storage/line_buffers_p.h"
#include "host/storage/undo_file_p.h"

namespace veyra::storage {

struct BlockRect {
  unsigned short package = 0;
  unsigned short model = 0;
  int x = 0;
  int y = 0;
  unsigned int width = 0;
  unsigned int height = 0;
};

enum class BlockSource {
  Model,         // bytes per pixel and compression from the pixel type
  MemoryMapped,  // bytes per pixel from the model, lines never compressed
};

// Appends the block of the design's model; a model that does not exist stores nothing.
void saveBlock(UndoFile& file, LineBuffers& buffers, IPattern* pattern, char undo, const BlockRect& r,
               BlockSource source);
// Writes every block entry with the undo flag back into the design, in file order. Blocks
// of models that no longer exist are read over.
void restoreBlocks(UndoFile& file, LineBuffers& buffers, IPattern* pattern, char undo);
// The blocks stored as undo data, in file order. Unknown tags of undo entries are logged.
std::vector<BlockRect> undoBlockRects(UndoFile& file);

}  // namespace veyra::storage
