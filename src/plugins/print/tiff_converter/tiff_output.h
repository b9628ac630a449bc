#pragma once
// The TIFF file of one page: 8-bit RGB with the page's ICC profile, or 8-bit CIELab; its dots
// per inch; LZW or no compression; strips of 64 rows or tiles of 256 x 256. It is written under
// a temporary name beside the target and renamed at the end, so a failure leaves no half file.
#include <QString>

#include "page_file.h"

namespace veyra::print {

struct TiffChoice {
  bool lab = false;
  bool compressed = false;
  bool strips = true;
};

// The target's name: the page file's name less its "tmp" and the number after it, ".tif".
QString TiffNameFor(const QString& pageFile);

// Throws CVeyraException (3 with the cause) on any failure; the target is then untouched.
void WriteTiff(PageFile& page, const TiffChoice& choice, const QString& target);

}  // namespace veyra::print
