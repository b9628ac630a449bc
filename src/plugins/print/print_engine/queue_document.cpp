#include "queue_document.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryFile>

#include "error_numbers.h"
#include "framework/veyra_exception.h"

namespace veyra::print {

QueueDocument::QueueDocument(QPrinter& printer)
    : queue_(printer.printerName()),
      copies_(printer.copyCount()),
      media_(printer.pageLayout().pageSize().key()),
      colour_(printer.colorMode() == QPrinter::Color) {
  QTemporaryFile file(QDir::temp().filePath(QStringLiteral("veyra-print-XXXXXX.pdf")));
  file.setAutoRemove(false);
  if (!file.open()) VEYRA_THROW_TEXT(err::NotPrinted, QStringLiteral("No file for the print of %1.").arg(queue_));
  pdf_ = file.fileName();
  file.close();
  const QPageLayout layout = printer.pageLayout();
  const int resolution = printer.resolution();
  const QPrinter::ColorMode colour = printer.colorMode();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageLayout(layout);
  printer.setResolution(resolution);
  printer.setColorMode(colour);
  printer.setCopyCount(1);  // the queue makes the copies
  printer.setOutputFileName(pdf_);
}

QueueDocument::~QueueDocument() {
  if (!pdf_.isEmpty()) QFile::remove(pdf_);
}

void QueueDocument::Submit(const QString& title) {
  QProcess lp;
  // Without a colour mode the queue's default holds (grey on many a queue), and without the
  // paper and "none" the spooler fits a page of another paper onto its default one.
  QStringList args{QStringLiteral("-d"), queue_, QStringLiteral("-n"), QString::number(copies_),
                   QStringLiteral("-t"), title};
  if (!media_.isEmpty()) args << QStringLiteral("-o") << QStringLiteral("media=") + media_;
  args << QStringLiteral("-o") << QStringLiteral("print-scaling=none") << QStringLiteral("-o")
       << (colour_ ? QStringLiteral("print-color-mode=color") : QStringLiteral("print-color-mode=monochrome"))
       << QStringLiteral("--") << pdf_;
  lp.start(QStringLiteral("lp"), args);
  const bool done = lp.waitForFinished(-1) && lp.exitStatus() == QProcess::NormalExit && lp.exitCode() == 0;
  if (done) return;
  // CUPS's words when it said any, else why lp did not run.
  QString cause = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
  if (cause.isEmpty()) cause = lp.errorString();
  VEYRA_THROW_TEXT(err::NotPrinted, QStringLiteral("The queue %1 did not take the print: %2").arg(queue_, cause));
}

}  // namespace veyra::print
