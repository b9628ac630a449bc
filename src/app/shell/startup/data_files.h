#pragma once
// The files a fresh user's data folder takes from the program's own data folder (share/veyra
// of an installation, else the folder "data" beside the program): the help topic map, the toolbar's user images and the
// default CMYK profile with its licence. A file the user's folder holds already stays as it is.
#include <QString>
#include <QStringList>

namespace veyra::app {

// The names the program's data folder ships, as the user's data folder needs them.
QStringList shippedDataFiles();

// The program's own data folder.
QString programDataFolder();

// Copies each shipped file missing from userData; one that cannot be copied is logged, and
// whatever needs it tells the user as before.
void provideDataFiles(const QString& programData, const QString& userData);

}  // namespace veyra::app
