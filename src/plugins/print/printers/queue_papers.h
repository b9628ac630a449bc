#pragma once
// A CUPS queue's papers as the printers answer them: names of at most 64 characters, sizes in
// tenths of a millimetre (the smaller side first) and Windows paper codes (256: a size of the
// queue's own), and the rules that find the current paper in them.
#include <QPageSize>
#include <QPoint>
#include <QString>
#include <vector>

#include "framework/interfaces/printer_mgr.h"

class QPrinterInfo;

namespace veyra::print {

struct QueuePaper {
  QString name;
  QPoint size;  // tenths of a millimetre, smaller first
  short code = 0;
  QPageSize page;
};

inline constexpr short kUserDefinedPaper = 256;
inline constexpr qsizetype kPaperNameLength = 64;

std::vector<QueuePaper> queuePapers(const QPrinterInfo& queue);
QPoint tenthsOfMm(const QPageSize& page);

// -1 for no paper code or a user-defined size not listed, else the first paper of that code,
// else 0.
int currentPaperOf(const std::vector<QueuePaper>& papers, short code);
// The paper size as the printer reports it in that orientation.
QPoint oriented(QPoint portrait, short orientation);
// The page size a device settings record chooses: the listed paper of its code and size,
// else a size of its own.
QPageSize pageOf(const std::vector<QueuePaper>& papers, const VeyraDevMode& mode);

}  // namespace veyra::print
