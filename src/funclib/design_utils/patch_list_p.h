#pragma once
// The patch list "Patch.txt": one line per installed patch, "3.60/4 #BETA BUILD(1187)#".
#include <QString>
#include <optional>

namespace veyra::design_utils {

struct PatchLevel {
  int patch = 0;    // of the last line that carried one
  int highest = 0;  // of every line, the last included
  int major = 3;
  int minor = 60;
  bool beta = false;             // the marker of the last line that carried a version
  bool betaSet = false;          // whether such a line was seen
  std::optional<QString> build;  // of the last marker that carried one
};

// The patch list's text, split at line feeds (a carriage return stays in its line).
PatchLevel readPatchLevel(const QString& text);

}  // namespace veyra::design_utils
