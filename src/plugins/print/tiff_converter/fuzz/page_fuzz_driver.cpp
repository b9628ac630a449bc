/*
 * Turns arbitrary bytes into one conversion run and aborts the process when the converter breaks
 * its promises. A CVeyraException counts as a proper refusal, while anything else thrown, or a
 * normal return without a file, is a failure. The services and the output folder are made on the
 * first call and kept, and each call writes the same target, so calls must not overlap.
 */
#include "page_fuzz_driver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

#include "framework/veyra_exception.h"
#include "plugins/print/print_engine/surface_services.h"
#include "plugins/print/tiff_converter/page_file.h"
#include "plugins/print/tiff_converter/tiff_output.h"
#include "testsupport/fuzz_memory_file.h"

namespace veyra::print {

bool ConvertPageBytes(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return false;
  static const SurfaceServices services(true);
  static const QTemporaryDir out;
  const QString target = QDir(out.path()).filePath(QStringLiteral("page.tif"));
  // A TIFF left by the previous call would otherwise satisfy or trip the existence checks below.
  QFile::remove(target);
  TiffChoice choice;
  // A first byte of 5 gives Lab, tiles and compression; 2 gives RGB, strips and no compression.
  choice.lab = data[0] & 1;
  choice.strips = data[0] & 2;
  choice.compressed = data[0] & 4;
  const veyra::test::MemoryFile file(data + 1, size - 1);
  try {
    PageFile page(file.path());
    WriteTiff(page, choice, target);
  } catch (const CVeyraException&) {
    // A refused page leaves neither the TIFF nor its temporary file.
    if (QFile::exists(target) || QFile::exists(target + QStringLiteral(".part"))) std::abort();
    return false;
  } catch (...) {
    // Out of memory: a size the reader trusted too far.
    std::abort();
  }
  if (!QFile::exists(target)) std::abort();
  return true;
}

}  // namespace veyra::print
