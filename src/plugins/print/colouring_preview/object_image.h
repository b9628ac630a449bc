#pragma once
// The cached images of the print objects: a 32-bit image is made only within the memory
// manager's budget (else error 1, with nothing allocated), and an object that has no image
// shows the dotted cross.
#include <QImage>
#include <QRect>

class QPainter;

namespace veyra::print::colouring_preview {

// True when an image of that size fits the available memory (1 GB without a memory manager).
bool FitsImageBudget(const QSize& size);
// A new RGB32 image; error 1 when it does not fit the budget or cannot be made.
QImage NewObjectImage(const QSize& size);

// The frame of the rectangle and its diagonals, dotted.
void DrawDottedCross(QPainter* painter, const QRect& rect);

}  // namespace veyra::print::colouring_preview
