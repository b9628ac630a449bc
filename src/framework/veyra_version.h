#pragma once
// The program's version, in one place: the About window, the log's start line, the update
// check's patch folders, the patch list's check and `veyra --version` take it from here, and
// CMake reads the two numbers below for the package. The patch level is the installation's.
#include <QString>

#define VEYRA_VERSION_MAJOR 3
#define VEYRA_VERSION_MINOR 60

namespace veyra {

inline constexpr unsigned short kVersionMajor = VEYRA_VERSION_MAJOR;
inline constexpr unsigned short kVersionMinor = VEYRA_VERSION_MINOR;

// "3.60".
inline QString versionText() { return QString::asprintf("%hu.%02hu", kVersionMajor, kVersionMinor); }
// "3.60/07": the version and an installation's patch level, as the About window and the log show them.
inline QString versionWithPatch(int patch) { return versionText() + QString::asprintf("/%02d", patch); }

}  // namespace veyra
