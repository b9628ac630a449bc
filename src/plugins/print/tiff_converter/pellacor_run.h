#pragma once
// One run of the converter: its arguments are the colour space ("RGB" or "Lab"), "C"
// (compressed) or "U", "S" (strips) or "T" (tiles), the page file and the output folder. The
// exit code is 0 (the TIFF is written and the page file removed), 1 (out of memory) or 3
// (anything else, the cause written to err). On out go two lines: "part <path>" before the
// page is written (what a caller removes when the run is killed) and "tiff <path>", the file
// written, which is another name than the page's where that file exists.
#include <QStringList>
#include <QTextStream>

namespace veyra::print {

int RunPellacor(const QStringList& arguments, QTextStream& err, QTextStream& out);

}  // namespace veyra::print
