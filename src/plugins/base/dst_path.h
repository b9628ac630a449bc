#pragma once
// The default path of a command's destination design.
#include <QString>

namespace veyra::plugin {

struct DstPathInput {
  QString base;          // the source design's path, or the designs folder without a source
  bool withoutSource;    // the command works without a source design
  bool appendName;       // the settings' "append the function name"
  QString functionName;  // the menu name, "&" marks included
  int fileId;            // -1 the destination, below -1 further destinations
};

// Without appending: the base unchanged. Otherwise "_" + name + number goes before the
// suffix of the file name ("_" + name + number + ".ziz" is appended when it has none), and
// without a source name + number + ".ziz" is put into the folder. The number is -fileId for
// file ids below -1. The name loses its "&" marks; path separators in it become "_".
QString buildDstPath(const DstPathInput& in);

}  // namespace veyra::plugin
