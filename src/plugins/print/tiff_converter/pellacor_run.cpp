/*
 * Turns one page file into one TIFF. The arguments are checked first; then a single try block sets
 * the TIFF's options, opens the page, writes it out and removes it. A throw from those steps lands
 * in the one catch, which words the message and picks the exit code.
 */
#include "pellacor_run.h"

#include <QDir>
#include <QFile>

#include "framework/veyra_exception.h"
#include "funclib/design_utils/version_info.h"
#include "page_file.h"
#include "plugins/print/print_engine/surface_services.h"
#include "tiff_output.h"

namespace veyra::print {

namespace {

constexpr int kOutOfMemory = 1;
constexpr int kRunFailed = 3;

constexpr char kUsage[] =
    "usage: veyra-pellacor RGB|Lab C|U S|T <page file> <folder>   the page file as a TIFF file in the folder\n"
    "       veyra-pellacor --version                             the program's version\n"
    "       veyra-pellacor -h, --help                            this text\n";

// Wrong arguments end with 3, the same code as a failed run.
int usage(QTextStream& err) {
  err << kUsage;
  return kRunFailed;
}

}  // namespace

int RunPellacor(const QStringList& args, QTextStream& err, QTextStream& out) {
  if (args.size() == 1 && (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
    out << kUsage;
    return 0;
  }
  if (args.size() == 1 && args[0] == QLatin1String("--version")) {
    out << "veyra-pellacor (Veyra) " << GetVeyraVersionText() << '\n';
    return 0;
  }
  if (args.size() != 5) return usage(err);
  const QString& space = args[0];
  // The comparisons are case-sensitive: "rgb" or "c" gets the usage text.
  if ((space != QLatin1String("RGB") && space != QLatin1String("Lab")) ||
      (args[1] != QLatin1String("C") && args[1] != QLatin1String("U")) ||
      (args[2] != QLatin1String("S") && args[2] != QLatin1String("T")))
    return usage(err);
  const QString& pagePath = args[3];
  const QString folder = args[4].isEmpty() ? QDir::currentPath() : args[4];
  try {
    const SurfaceServices services(true);
    TiffChoice choice;
    choice.lab = space == QLatin1String("Lab");
    choice.compressed = args[1] == QLatin1String("C");
    choice.strips = args[2] == QLatin1String("S");
    // For /tmp/Proof_2tmp.ziz and the folder /out the target is /out/Proof_2.tif.
    const QString target = QDir(folder).filePath(TiffNameFor(pagePath));
    out << "part " << PartNameFor(target) << "\n";
    // Flushed before the work starts, since a killed process loses what its stream still holds.
    out.flush();
    QString written;
    {
      // The block ends the PageFile before its file is removed below.
      PageFile page(pagePath);
      written = WriteTiff(page, choice, target);
    }
    out << "tiff " << written << "\n";
    // Reached only when WriteTiff has returned: after a throw the page file is still there.
    QFile::remove(pagePath);
    return 0;
  } catch (...) {
    const _QVComError record = caughtExceptionRecord(VEYRA_SOURCE_FILE, __LINE__);
    if (record.inErrNumber == CVeyraException::OutOfMemory) {
      err << "veyra-pellacor: out of memory converting " << pagePath << "\n";
      return kOutOfMemory;
    }
    err << "veyra-pellacor: " << pagePath << ": error " << record.inErrNumber;
    if (!record.bstrLangIndependant.isEmpty()) err << ": " << record.bstrLangIndependant;
    err << " (" << record.szSourceFileName << ":" << record.inSourceLineNumber << ")\n";
    return kRunFailed;
  }
}

}  // namespace veyra::print
