#pragma once
// One run of the converter: its arguments are the colour space ("RGB" or "Lab"), "C"
// (compressed) or "U", "S" (strips) or "T" (tiles), the page file and the output folder. The
// exit code is 0 (the TIFF is written and the page file removed), 1 (out of memory) or 3
// (anything else, the cause written to err).
#include <QStringList>
#include <QTextStream>

namespace veyra::print {

int RunPellacor(const QStringList& arguments, QTextStream& err);

}  // namespace veyra::print
