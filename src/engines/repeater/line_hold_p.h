#pragma once
// The model lines one thread's block reads keep borrowed while that thread holds them
// (IConcurrentBlockReads::HoldLinesOnThread): each borrowing takes the model's lock, which
// the threads of a view would otherwise take for every column of every screen of every tile.
#include "framework/interfaces/image_model.h"

namespace veyra::repeater {

void beginLineHold();
// Gives back every line held (discarded: a held line is only read) once the outermost hold
// ends.
void endLineHold() noexcept;
// Column x of the model (of its background or secondary packages when secondary) as held
// for this thread, borrowed at its first use; null when the thread holds no lines or the
// hold's budget is spent, and the caller borrows the line for itself.
ILineData* heldLine(IImageModel* model, bool secondary, int x);

}  // namespace veyra::repeater
