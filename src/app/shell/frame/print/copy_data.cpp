#include "copy_data.h"

#include <QProcess>
#include <QtEndian>

#include "app/shell/frame/commands/detached_start.h"
#include "app/shell/frame/main_frame.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/printer_mgr.h"
#include "framework/veyra_exception.h"
#include "platform/com_ptr.h"
#include "platform/log_hook.h"
#include "print_entries.h"

namespace veyra::shell {
namespace {

constexpr qsizetype kTextField = 520;
constexpr qsizetype kPrintedFileAt = 12;
constexpr qsizetype kPrinterNameAt = kPrintedFileAt + kTextField;
constexpr qsizetype kConverterAt = 256;
constexpr qsizetype kDevModeNameAt = 1850;
constexpr int kConverterFailed = 6120;

quint32 word(const QByteArray& bytes, qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); }

// The converter's path and the printer's name in a file printer's device mode.
struct DevModeTexts {
  QString converter;
  QString name;
};

std::optional<DevModeTexts> readDevMode(const QByteArray& devMode) {
  const std::optional<QString> name = readUtf16Text(devMode, kDevModeNameAt, devMode.size());
  if (!name) return std::nullopt;
  // A path without its end reads as none: no converter is started.
  return DevModeTexts{readUtf16Text(devMode, kConverterAt, kDevModeNameAt).value_or(QString()), *name};
}

}  // namespace

std::optional<QString> readUtf16Text(const QByteArray& bytes, qsizetype offset, qsizetype end) {
  end = std::min(end, bytes.size());
  QString text;
  for (qsizetype at = offset; at + 2 <= end; at += 2) {
    const char16_t c = qFromLittleEndian<quint16>(bytes.constData() + at);
    if (c == 0) return text;
    text.append(QChar(c));
  }
  return std::nullopt;
}

std::optional<CopyDataRequest> readCopyDataBlock(const QByteArray& block, QString* why) {
  const auto refuse = [why](const QString& reason) {
    if (why) *why = reason;
    return std::nullopt;
  };
  if (block.size() != kCopyDataSize)
    return refuse(QStringLiteral("a block of %1 bytes, not %2").arg(block.size()).arg(kCopyDataSize));
  if (word(block, 0) != kCopyDataTag) return refuse(QStringLiteral("tag 0x%1").arg(word(block, 0), 8, 16, QChar(u'0')));
  if (word(block, 4) != quint32(block.size()))
    return refuse(QStringLiteral("size field %1 for a block of %2 bytes").arg(word(block, 4)).arg(block.size()));
  CopyDataRequest request;
  request.kind = word(block, 8);
  const std::optional<QString> file = readUtf16Text(block, kPrintedFileAt, kPrinterNameAt);
  const std::optional<QString> printer = readUtf16Text(block, kPrinterNameAt, kPrinterNameAt + kTextField);
  if (!file || !printer) return refuse(QStringLiteral("a text does not end inside its 520 bytes"));
  request.printedFile = *file;
  request.printerName = *printer;
  return request;
}

std::optional<QString> fileConverterOf(IPrinterMgr* printers, const QString& printerName) {
  if (!printers) return std::nullopt;
  unsigned int count = 0;
  VEYRA_CHECK(printers->GetNrOfPrinters(&count), printers);
  for (unsigned int i = 0; i < count; ++i) {
    ComPtr<IPrinter> printer;
    VEYRA_CHECK(printers->GetPrinterObj(i, printer.ReleaseAndGetAddressOf()), printers);
    char lab = 0;
    if (!printer || FAILED(printer->IsLab(&lab)) || !lab) continue;
    // Printers without a byte form of their settings (the own file printers) are no driver of
    // this road.
    QByteArray devMode;
    if (FAILED(printer->GetDevModeRemote(&devMode))) continue;
    const std::optional<DevModeTexts> texts = readDevMode(devMode);
    if (texts && texts->name == printerName) return texts->converter;
  }
  return std::nullopt;
}

// The converter runs as a process of its own with the printed file as its one argument (no
// shell, so no quoting); the frame does not wait for it.
void CMainFrame::OnCopyData(const QByteArray& block) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    QString why;
    const std::optional<CopyDataRequest> request = readCopyDataBlock(block, &why);
    if (request && request->kind != kCopyDataConvert)
      why = QStringLiteral("kind %1").arg(request->kind);
    else if (request && request->printedFile.isEmpty())
      why = QStringLiteral("no printed file");
    if (!request || !why.isEmpty()) {
      VEYRA_LOG(LogLevel::Info, QStringLiteral("Info: A file printer's request was ignored: %1.").arg(why));
      return;
    }
    const std::optional<QString> converter = fileConverterOf(print_->printerManager(), request->printerName);
    if (!converter || converter->isEmpty()) return;
    QProcess process;
    process.setProgram(*converter);
    process.setArguments({request->printedFile});
    startDetachedOrTell(process, QStringLiteral("'Print to File' converter application failed to start ! Error: %1"),
                        kConverterFailed);
  });
}

}  // namespace veyra::shell
