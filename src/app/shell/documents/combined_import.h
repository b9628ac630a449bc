#pragma once
// Several image files combined into one new design: file i becomes screen i + 1, read line by
// line through the import filters on the calling thread. Every file's header is read before
// anything is made, so files of another size are refused up front; the design is written
// beside its target and takes the target's place only once it is whole.
#include <QString>
#include <QStringList>
#include <functional>

#include "app/shell/documents/import_road.h"  // CalibrationAsker

namespace veyra::app {

struct CombineOptions {
  bool rotate = false;  // the import flag bytes, handed to every file's filter
  bool invert = false;
  // Asked for each file that needs a production calibration, until an answer holds for all.
  CalibrationAsker askCalibration;
  // Told the share of all lines written so far (0-100) about every 50 ms and once at the
  // start; answering true stops the combine (CombineStopped), leaving no design.
  std::function<bool(unsigned int percent)> progress;
};

// Thrown when the progress asked to stop; the target is left as it was.
struct CombineStopped {};

// x/b.tif -> x/b.ziz: the file name up to its own last ".", ".ziz" appended (x.y/b -> x.y/b.ziz).
QString combinedTargetName(const QString& first);

// Writes target from names (two or more). Throws CVeyraException: 5140 when a file's picture
// has another size than the first's, 5141 when a file cannot be combined (its kind or its
// colours), the filters' own errors when reading fails. Returns whether a line held faulty
// compressed data.
bool combineIntoFile(const QStringList& names, const QString& target, const CombineOptions& options = {});

}  // namespace veyra::app
