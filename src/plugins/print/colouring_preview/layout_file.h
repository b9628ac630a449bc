#pragma once
// The layout print file (".lpf"): the tag file's 112-byte header, a layout header tag
// (25384/40, version 100, body: the int32 number of objects) and one tag per print object in
// drawing order. Every value is in the header's byte order ("II" or "MM").
#include <QString>

#include <memory>
#include <vector>

#include "print_object.h"

class CHeaderBinFileArchiver;
class QWidget;

namespace veyra::print::colouring_preview {

inline constexpr char kLayoutFilter[] = "Layout Printing Files (*.lpf)|*.lpf||";
inline constexpr char kLayoutExtension[] = "lpf";

// What a read supplies that the file does not hold.
struct LayoutReadContext {
  IPattern* design = nullptr;  // the control's current design, shown by every colouring object
  QWidget* owner = nullptr;
  double resX = 0, resY = 0;  // the printer's resolution in dots per inch
};

// Writes the objects to a new file at path (the archiver is closed first and after); an
// empty list writes no file. Errors are CVeyraExceptions (4160, 4163 ...).
void WriteLayoutFile(CHeaderBinFileArchiver& archiver, const QString& path, const std::vector<CPrintObject*>& objects);

// Reads the layout at path, appending each object to objects as it is read: on an error
// (4131 or 4132 without the header tag, 4164 for a file or a body that ends early ...) the
// archiver is closed and the objects read so far stay. A record of another main or sub id
// ends the reading; a colouring record is passed over, with a warning, when there is no
// design to show.
// headerRead, when given, is set once the layout header tag is read: from then on the file
// replaces the page, whatever follows.
void ReadLayoutFile(CHeaderBinFileArchiver& archiver, const QString& path, const LayoutReadContext& context,
                    std::vector<std::unique_ptr<CPrintObject>>* objects, bool* headerRead = nullptr);

}  // namespace veyra::print::colouring_preview
