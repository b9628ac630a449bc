/*
 * Works out what a file printer's page costs on disk and puts it into words for the user.
 * FilePrinterPageNeeds fills a PageNeeds from the printer's present settings; SpaceShortfall and
 * LargePageQuestion then only read that record, so it must be taken anew after a settings change.
 * Disk facts come in through the caller's functions, while FolderWriteProblem touches the file
 * system itself.
 */
#include "large_page.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cmath>

#include "framework/interfaces/printer_mgr.h"
#include "framework/veyra_exception.h"
#include "tagfile/file_archiver.h"

namespace veyra::print {

namespace {

// 254 tenths of a millimetre make an inch. A part pixel counts as a whole one: 2100 at 360 dpi is
// 2976.4, so 2977. A size of zero or less gives 0.
std::uint64_t pixelsOf(double tenthsOfMm, double dpi) {
  const double px = std::ceil(tenthsOfMm / 254.0 * dpi);
  return px > 0 ? std::uint64_t(px) : 0;
}

QString folderOf(const QString& folder) {
  return QDir::toNativeSeparators(folder.isEmpty() ? QDir::currentPath() : folder);
}

}  // namespace

PageNeeds FilePrinterPageNeeds(IPrinter* printer, const QString& tempFolder) {
  VEYRA_REQUIRE_IN(printer);
  double w = 0, h = 0, dpiX = 0, dpiY = 0;
  VEYRA_CHECK(printer->GetFileSize(&w, &h), printer);
  VEYRA_CHECK(printer->GetResolutionDbDPI(&dpiX, &dpiY), printer);
  QString name, folder;
  VEYRA_CHECK(printer->GetAdditionalInfo(&name, &folder), printer);
  PageNeeds n;
  n.width = pixelsOf(w, dpiX);
  n.height = pixelsOf(h, dpiY);
  n.pageBytes = n.width * n.height * 4;
  n.tiffBytes = n.width * n.height * 3;
  n.pageFolder = folderOf(tempFolder);
  n.tiffFolder = folderOf(folder);
  return n;
}

// Rounded up, so that the room told is never less than the room taken.
QString ByteSize(std::uint64_t bytes) {
  // The step to GB comes at 1000 MB. 8,950,000,001 bytes make 90 tenths, shown as "9.0 GB".
  constexpr std::uint64_t kMB = 1000000, kTenthGB = 100000000;
  if (bytes < 1000 * kMB) return QStringLiteral("%1 MB").arg((bytes + kMB - 1) / kMB);
  const std::uint64_t tenths = (bytes + kTenthGB - 1) / kTenthGB;
  return QStringLiteral("%1.%2 GB").arg(tenths / 10).arg(tenths % 10);
}

QString FolderWriteProblem(const QString& folder) {
  const QString path = folder.isEmpty() ? QDir::currentPath() : folder;
  const QFileInfo info(path);
  if (info.exists() && !info.isDir()) return QStringLiteral("it is a file, not a folder");
  if (!info.exists() && !CFileArchiver::CreatePath(path)) return QStringLiteral("it does not exist and cannot be made");
  // Only a real attempt tells whether a file can be made; QTemporaryFile deletes the probe when it
  // goes out of scope.
  QTemporaryFile probe(QDir(path).filePath(QStringLiteral(".veyra-print-XXXXXX")));
  if (!probe.open()) return probe.errorString();
  return {};
}

QString SpaceShortfall(const PageNeeds& n, const FreeBytes& free, const SameDisk& same) {
  const bool shared = same(n.pageFolder, n.tiffFolder);
  struct Need {
    QString folder;
    std::uint64_t bytes;
  };
  // On a shared disk the first entry carries the sum and the second becomes 0, which the loop
  // skips.
  const Need needs[] = {{n.pageFolder, shared ? n.pageBytes + n.tiffBytes : n.pageBytes},
                        {n.tiffFolder, shared ? 0 : n.tiffBytes}};
  for (const Need& need : needs) {
    if (need.bytes == 0) continue;
    const std::int64_t room = free(need.folder);
    // The sign is tested before the cast, since a negative room would turn into a huge unsigned
    // number.
    if (room < 0 || std::uint64_t(room) >= need.bytes) continue;
    return QStringLiteral("The page of %1 x %2 pixels needs %3 in %4, which has %5 free. Nothing is printed.")
        .arg(n.width)
        .arg(n.height)
        .arg(ByteSize(need.bytes), need.folder, ByteSize(std::uint64_t(room)));
  }
  return {};
}

QString LargePageQuestion(const PageNeeds& n) {
  return QStringLiteral(
             "The page is %1 x %2 pixels: its page file takes %3 in %4 while it prints, and its TIFF up to %5 in "
             "%6.\nPrint it?")
      .arg(n.width)
      .arg(n.height)
      .arg(ByteSize(n.pageBytes), n.pageFolder, ByteSize(n.tiffBytes), n.tiffFolder);
}

}  // namespace veyra::print
