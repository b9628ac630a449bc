#pragma once
// The tip a file manager shows for a design file: its size, drop and resolution in the
// user's length unit, its image type and the file's size.
#include <QString>
#include <cstdint>

#include "desktop/design_facts.h"

namespace veyra::desktop {

// The length units of the settings.
enum LengthUnit : int { LengthUnit_Pixel = 0, LengthUnit_Millimetre = 1, LengthUnit_Inch = 2 };

QString sizeLines(const DesignSize& size, int unit);
// The name of an image type; empty for a code without one.
QString imageTypeName(int type);
// The file length line: bytes, KB, MB or GB.
QString fileLengthLine(std::uint64_t length);

QString infoTip(const DesignFacts& facts, std::uint64_t fileLength, int unit);

// "Unable to  read." as the tip of a file that cannot be read.
QString unreadableTip();

}  // namespace veyra::desktop
