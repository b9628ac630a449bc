#pragma once
// File Open's way of combining the chosen image files into one new design.
#include <QString>
#include <QStringList>
#include <functional>

#include "app/shell/documents/import_road.h"  // CalibrationAsker

namespace veyra::app {

// The target (the first name's, checked and asked for as a single import's, with
// saveName for another name), the files combined under the wait cursor, warning 64 when a
// line held faulty data; askCalibration for files that need a production calibration. Returns the design written, or
// empty when the user cancelled. Throws as combineIntoFile.
QString combineChosenFiles(const QStringList& names, const std::function<QString(const QString&)>& saveName,
                           const CalibrationAsker& askCalibration = {});

}  // namespace veyra::app
