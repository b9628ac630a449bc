#pragma once
// A file printer's page as a print writes it: the page file (4 bytes a pixel) in the
// temporary folder, then the TIFF (at most 3 bytes a pixel, uncompressed) in the printer's
// folder. A page of a gigabyte or more is told with its size and the room it needs before it
// prints, and refused where the disks cannot hold it.
#include <QString>

#include <cstdint>
#include <functional>

struct IPrinter;

namespace veyra::print {

inline constexpr std::uint64_t kLargePageBytes = std::uint64_t(1) << 30;

struct PageNeeds {
  std::uint64_t width = 0, height = 0;  // pixels
  std::uint64_t pageBytes = 0, tiffBytes = 0;
  QString pageFolder, tiffFolder;
};

// The page of the file printer as its settings are now (its size in tenths of a millimetre at
// its resolution) and the folders; failures throw.
PageNeeds FilePrinterPageNeeds(IPrinter* printer, const QString& tempFolder);

// Where a file system holds both folders their needs add up. The room a folder has: bytes, or
// below 0 when it cannot be told (nothing is refused then).
using FreeBytes = std::function<std::int64_t(const QString& folder)>;
using SameDisk = std::function<bool(const QString&, const QString&)>;
// The words of the refusal, empty when the disks hold the page.
QString SpaceShortfall(const PageNeeds& needs, const FreeBytes& free, const SameDisk& same);
// The question before a page of a gigabyte or more.
QString LargePageQuestion(const PageNeeds& needs);
// Sizes as the user's folders show them, in thousands of bytes: "9.0 GB", "977 MB" (binary
// gigabytes read 8.4 GB where the folders grew 9.0 GB).
QString ByteSize(std::uint64_t bytes);

// Why the TIFF cannot be written into the folder (the converter found it only after the whole
// page was made): empty when a file can be made there. A missing folder is made with its
// parents, as the printer's properties make it.
QString FolderWriteProblem(const QString& folder);

}  // namespace veyra::print
