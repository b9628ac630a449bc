#include "surface_converter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include "error_numbers.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/print_header_settings.h"
#include "framework/interfaces/printer_mgr.h"
#include "framework/veyra_exception.h"
#include "platform/com_ptr.h"
#include "services/service_registry/service_registry.h"

namespace veyra::print {

namespace {

QString filePrinterFolder() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf());
  if (!settings) VEYRA_THROW(CVeyraException::NullPointer);
  ComPtr<IPrintHeaderSettings> print;
  VEYRA_CHECK(queryInterface(settings.Get(), print.ReleaseAndGetAddressOf()), settings.Get());
  QString folder;
  VEYRA_CHECK(print->GetDir(&folder), print.Get());
  return folder;
}

int convert(IPrinter* printer, const QString& pageFile, QString* failure, QString* part, QString* elsewhere);

}  // namespace

QStringList ConverterArguments(const QString& printerName, bool compressed, bool strips, const QString& pageFile,
                               const QString& folder) {
  return {printerName.right(3), compressed ? QStringLiteral("C") : QStringLiteral("U"),
          strips ? QStringLiteral("S") : QStringLiteral("T"), pageFile, folder};
}

int RunConverter(IPrinter* printer, const QString& pageFile, QString* failure, QString* elsewhere) {
  QString part, written;
  const int result = convert(printer, pageFile, failure, &part, &written);
  if (elsewhere) *elsewhere = result == 0 ? written : QString();
  if (result != 0) {
    // A page that did not become a TIFF is nobody's: it would stay in the cache folder with
    // its companions, and a converter that was killed leaves its unfinished TIFF.
    for (const char* companion : {"", ".tmp", ".tag"}) QFile::remove(pageFile + QLatin1String(companion));
    if (!part.isEmpty()) QFile::remove(part);
  }
  return result;
}

namespace {

// What the converter told on its output: the unfinished TIFF it writes (only a ".tif.part" in
// the output folder is taken) and the TIFF it wrote, another name than the page's where that
// file existed (told in the log, and given back in elsewhere).
void readTold(const QByteArray& told, const QString& folder, QString* part, QString* elsewhere) {
  for (const QString& line : QString::fromLocal8Bit(told).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    if (line.startsWith(QLatin1String("part "))) {
      const QFileInfo info(line.mid(5));
      if (info.fileName().endsWith(QLatin1String(".tif.part")) && !folder.isEmpty() &&
          QDir(info.absolutePath()) == QDir(folder))
        *part = info.absoluteFilePath();
    } else if (line.startsWith(QLatin1String("tiff ")) && !part->isEmpty() &&
               line.mid(5) + QLatin1String(".part") != *part) {
      *elsewhere = line.mid(5);
      VEYRA_LOG(LogLevel::Info,
                QStringLiteral("Info: %1 exists; the page was written to %2.").arg(part->chopped(5), *elsewhere));
    }
  }
}

int convert(IPrinter* printer, const QString& pageFile, QString* failure, QString* part, QString* elsewhere) {
  QString program, name;
  char compressed = 0, strips = 0;
  VEYRA_CHECK(printer->GetDriver(&program), printer);
  VEYRA_CHECK(printer->GetName(&name), printer);
  VEYRA_CHECK(printer->IsCompressed(&compressed), printer);
  VEYRA_CHECK(printer->IsStripOrientedImage(&strips), printer);
  // An argument list: no shell reads the folder or the page file's name.
  QProcess converter;
  converter.setProcessChannelMode(QProcess::SeparateChannels);
  const QString folder = filePrinterFolder();
  converter.start(program, ConverterArguments(name, compressed != 0, strips != 0, pageFile, folder));
  if (!converter.waitForStarted(-1)) {
    *failure = QStringLiteral("'Print to File' converter application failed to start ! Error: %1")
                   .arg(converter.errorString());
    VEYRA_LOG(LogLevel::Error, *failure);
    return err::ConverterFailed;
  }
  converter.waitForFinished(-1);
  readTold(converter.readAllStandardOutput(), folder.isEmpty() ? QDir::currentPath() : folder, part, elsewhere);
  const QString said = QString::fromLocal8Bit(converter.readAllStandardError()).trimmed();
  if (converter.exitStatus() != QProcess::NormalExit) {
    *failure = QStringLiteral("The converter %1 ended abnormally on %2.").arg(program, pageFile);
    return err::ConverterFailed;
  }
  const int code = converter.exitCode();
  if (code != 0) *failure = said.isEmpty() ? QStringLiteral("The converter failed on %1.").arg(pageFile) : said;
  return code;
}

}  // namespace

}  // namespace veyra::print
