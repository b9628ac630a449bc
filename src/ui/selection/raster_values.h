#pragma once
// One raster of the raster list as the dialogs hold it: the values exactly as the database
// gave them (rows are found again by them), the mesh also as its text.
#include <QString>
#include <QStringList>

#include "framework/interfaces/nelcourt.h"
#include "platform/com_ptr.h"

namespace veyra::selection {

struct RasterValues {
  QString device;  // the machine the raster belongs to
  unsigned int mesh = 0;
  QString meshText;  // as read; empty for values typed in the entry dialog
  double lines = 0.0, angle = 0.0, resX = 1.0, resY = 1.0, formFactor = 100.0;
  int mode = 0, correction = 0;

  // The mesh as the database is handed it: the text read, else the number.
  QString meshKey() const { return meshText.isEmpty() ? QString::number(mesh) : meshText; }
  bool operator==(const RasterValues& o) const {
    return device == o.device && mesh == o.mesh && lines == o.lines && angle == o.angle && resX == o.resX &&
           resY == o.resY && formFactor == o.formFactor && mode == o.mode && correction == o.correction;
  }
};

// The device kinds: a name of one of them stands for every machine of that kind.
bool isDeviceKind(const QString& device);

// The module manager's output devices that are machines (the kinds left out).
QStringList outputMachines();
// The raster list database; throws when it cannot be made.
ComPtr<INelcourt> makeRasterDatabase();
QStringList foreignMachines(INelcourt* db);

// The display texts of a raster mode and a raster correction (the text manager's).
QString rasterModeText(int mode);
QString rasterCorrText(int correction);

}  // namespace veyra::selection
