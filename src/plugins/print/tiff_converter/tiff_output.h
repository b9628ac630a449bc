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

// The page's Lab is the program's, relative to D65 (its white 95.047, 100, 108.883); TIFF
// readers (libtiff, Little CMS's tificc) take 8-bit CIELab relative to D50, and the file has no
// tag to say otherwise. Adapted by Bradford through a Lab-to-Lab device link of Little CMS (a
// grid of 33 points a side): the paper stays L 100, a 0, b 0. Throws CVeyraException 3 when
// Little CMS cannot make the link.
class D50Lab {
 public:
  D50Lab();
  ~D50Lab();
  D50Lab(const D50Lab&) = delete;
  D50Lab& operator=(const D50Lab&) = delete;
  // A row of 8-bit CIELab pixels in the TIFF's order (L, then a and b signed), in place.
  void Adapt(unsigned char* row, unsigned int width) const;

 private:
  void* transform_ = nullptr;  // cmsHTRANSFORM
};

// The target's name: the page file's name less its "tmp" and the number after it, ".tif".
QString TiffNameFor(const QString& pageFile);

// The temporary name the page is written under, beside the target.
QString PartNameFor(const QString& target);

// Writes the page as target, or as "<name> (2).tif", "(3)" and so on where target exists: no
// page replaces a file. The path written; throws CVeyraException (3 with the cause) on any
// failure, and every existing file is then untouched.
QString WriteTiff(PageFile& page, const TiffChoice& choice, const QString& target);

}  // namespace veyra::print
