#pragma once
// The installation folder of the running program: the program's own folder, else the
// machine hive's "INST_DIR" of the installation joined with "Bin".
#include <QString>

namespace veyra::app {

QString installationFolder();

}  // namespace veyra::app
