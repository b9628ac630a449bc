/*
 * Turns a queue's page sizes into records and matches device settings against them. Sizes are
 * compared as whole tenths with the smaller side first, so the order of the sides does not matter.
 */
#include "queue_papers.h"

#include <QPrinterInfo>
#include <algorithm>
#include <cmath>

namespace veyra::print {

QPoint tenthsOfMm(const QPageSize& page) {
  const QSizeF mm = page.size(QPageSize::Millimeter);
  // Rounded, not cut off, because pageOf() compares exactly: A4 must give 2100 by 2970.
  const int a = int(std::lround(mm.width() * 10.0)), b = int(std::lround(mm.height() * 10.0));
  return {std::min(a, b), std::max(a, b)};
}

std::vector<QueuePaper> queuePapers(const QPrinterInfo& queue) {
  std::vector<QueuePaper> out;
  for (const QPageSize& page : queue.supportedPageSizes()) {
    QueuePaper p;
    p.name = page.name().left(kPaperNameLength);
    p.size = tenthsOfMm(page);
    p.code = short(page.windowsId());
    p.page = page;
    out.push_back(std::move(p));
  }
  return out;
}

int currentPaperOf(const std::vector<QueuePaper>& papers, short code) {
  if (code == 0) return -1;
  for (std::size_t i = 0; i < papers.size(); ++i)
    if (papers[i].code == code) return int(i);
  return code == kUserDefinedPaper ? -1 : 0;
}

QPoint oriented(QPoint portrait, short orientation) {
  // Every value but 1 swaps the sides: 2100 by 2970 becomes 2970 by 2100.
  return orientation == 1 ? portrait : QPoint(portrait.y(), portrait.x());
}

QPageSize pageOf(const std::vector<QueuePaper>& papers, const VeyraDevMode& mode) {
  const QPoint wanted(std::min(mode.paperWidth, mode.paperLength), std::max(mode.paperWidth, mode.paperLength));
  // The code alone is not enough, as several papers may share 256.
  for (const QueuePaper& p : papers)
    if (p.code == mode.paperCode && p.size == wanted) return p.page;
  if (wanted.x() <= 0) return papers.empty() ? QPageSize(QPageSize::A4) : papers.front().page;
  // ExactMatch keeps Qt from snapping to a standard size that is merely close.
  return QPageSize(QSizeF(wanted.x() / 10.0, wanted.y() / 10.0), QPageSize::Millimeter, QString(),
                   QPageSize::ExactMatch);
}

}  // namespace veyra::print
