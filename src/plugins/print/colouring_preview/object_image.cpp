/*
 * Checks an image's size against the memory manager's figure before allocating it, and draws the
 * placeholder for objects without an image.
 */
#include "object_image.h"

#include <QPainter>

#include "framework/interfaces/mem_mgr.h"
#include "framework/veyra_exception.h"
#include "platform/com_ptr.h"
#include "services/service_registry/service_registry.h"

namespace veyra::print::colouring_preview {

namespace {

constexpr unsigned long kDefaultBudgetMB = 1024;

unsigned long budgetMB() {
  ComPtr<IMemMgr> memory;
  DllGetMemMgr(memory.ReleaseAndGetAddressOf());
  unsigned long mb = kDefaultBudgetMB;
  // A failed call may have changed the value, so the default is put back.
  if (memory && FAILED(memory->GetAvailableMemory(&mb))) mb = kDefaultBudgetMB;
  return mb;
}

}  // namespace

bool FitsImageBudget(const QSize& size) {
  // An empty size passes here, but NewObjectImage still throws for it because the QImage is null.
  if (size.width() <= 0 || size.height() <= 0) return true;
  // Four bytes a pixel, in 64 bits to avoid overflow: 20000 x 15000 needs 1,200,000,000 bytes,
  // above the 1,073,741,824 of a 1024 MB budget.
  const unsigned long long bytes = 4ull * unsigned(size.width()) * unsigned(size.height());
  return bytes <= static_cast<unsigned long long>(budgetMB()) << 20;
}

QImage NewObjectImage(const QSize& size) {
  if (!FitsImageBudget(size))
    VEYRA_THROW_TEXT(
        CVeyraException::OutOfMemory,
        QStringLiteral("An image of %1 x %2 pixels exceeds the memory budget.").arg(size.width()).arg(size.height()));
  QImage image(size, QImage::Format_RGB32);
  if (image.isNull()) VEYRA_THROW(CVeyraException::OutOfMemory);
  return image;
}

void DrawDottedCross(QPainter* painter, const QRect& rect) {
  painter->save();
  painter->setPen(QPen(Qt::black, 0, Qt::DotLine));
  painter->setBrush(Qt::NoBrush);
  // An outline reaches one pixel beyond the rectangle's width and height, hence the -1.
  painter->drawRect(rect.adjusted(0, 0, -1, -1));
  painter->drawLine(rect.topLeft(), rect.bottomRight());
  painter->drawLine(rect.topRight(), rect.bottomLeft());
  painter->restore();
}

}  // namespace veyra::print::colouring_preview
