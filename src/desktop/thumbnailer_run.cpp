/*
 * Runs one request of the command line and turns its outcome into an exit status. A thumbnail
 * request checks the file, finds its kind, reads the design, scales a picture of it and writes a
 * PNG with descriptive text keys; an information request prints a tip and pages to stdout. Both
 * set the run limits and create the reader services before they touch the design. Failures travel
 * as exceptions to runThumbnailer, which tells them on stderr, except that a failed read under
 * --info is told on the spot and the output still follows.
 */
#include "desktop/thumbnailer_run.h"

#include <QDateTime>
#include <QFileInfo>
#include <QUrl>
#include <cstdio>

#include "desktop/design_facts.h"
#include "desktop/error_numbers.h"
#include "desktop/info_pages.h"
#include "desktop/info_tip.h"
#include "desktop/png_output.h"
#include "desktop/reader_services.h"
#include "desktop/run_limits.h"
#include "desktop/thumbnail_picture.h"
#include "desktop/unit_setting.h"
#include "framework/veyra_exception.h"
#include "funclib/design_utils/version_info.h"
#include "platform/byte_names.h"
#include "platform/standard_output.h"
#include "services/textmanager/message_catalog.h"
#include "tagfile/error_numbers.h"
#include "tagfile/file_archiver.h"

namespace veyra::desktop {

namespace {

// Both limits go to limitRun ahead of a read; help and version requests run without them.
constexpr unsigned int kSeconds = 30;
constexpr unsigned long long kMegabytes = 4096;

constexpr char kUsage[] =
    "usage: veyra-thumbnailer -s SIZE INPUT OUTPUT   the thumbnail of INPUT (a path or a file: URI), at most SIZE\n"
    "                                                pixels a side, as the PNG file OUTPUT\n"
    "       veyra-thumbnailer --info FILE            the tip, comments and data of FILE on stdout\n"
    "       veyra-thumbnailer --version              the program's version\n"
    "       veyra-thumbnailer -h, --help             this text\n";

// A refusal as the workstation's jobs tell one: the number, its text and what it concerns.
void tell(int number, const QString& text) {
  // The detail is added in brackets only if it differs from the number's own text, and line breaks
  // become spaces so that one failure stays one line.
  QString message = GetErrorString(number);
  if (!text.isEmpty() && text != message) message += QStringLiteral(" (") + text + u')';
  message.replace(u'\n', u' ');
  std::fprintf(stderr, "veyra-thumbnailer: Error %d: %s\n", number,
               platform::shownText(message).toLocal8Bit().constData());
}

// The file is named also where the failure's own text leaves it out.
void tell(const CVeyraException& e, const QString& path) {
  QString text = e.text();
  // For path /a/b and text "bad data" this gives "/a/b: bad data"; a text that already contains
  // the path stays as it is.
  if (!path.isEmpty() && !text.contains(path)) text = text.isEmpty() ? path : path + QStringLiteral(": ") + text;
  tell(e.errNumber(), text);
}

// A path, or a local file: URI as file managers hand it over.
QString localPath(const QString& input) {
  if (input.startsWith(QLatin1String("file:"))) return QUrl(input).toLocalFile();
  return input;
}

std::uint64_t fileLength(const QString& path) { return QFileInfo(path).size(); }

// A file that is not there or holds nothing is told so before any reader tries it.
void checkPresent(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) VEYRA_THROW_TEXT(veyra::tagfile::err::FileNotFound, path);
  // Only regular files are tested for length, so a directory passes on to kindOfFile.
  if (info.isFile() && info.size() == 0)
    VEYRA_THROW_TEXT(veyra::tagfile::err::EndOfFile, path + QStringLiteral(": The file is empty."));
}

// A null facts pointer stands for a design that could not be read.
QString tipOf(const QString& path, const DesignFacts* facts, int unit) {
  if (!facts) return unreadableTip();
  return infoTip(*facts, fileLength(path), unit);
}

// Writes the PNG as its last step, so a failure in reading or scaling throws before output is
// touched. The size is an upper bound: a smaller picture keeps its own size.
int thumbnail(const QString& input, int size, const QString& output) {
  const QString path = localPath(input);
  checkPresent(path);
  const DesignKind kind = kindOfFile(path);
  if (kind == DesignKind::None) VEYRA_THROW_TEXT(err::NotADesign, path);
  const DesignFacts facts = readDesign(path, kind, true);
  if (!facts.picture && facts.overview.isNull()) VEYRA_THROW_TEXT(err::NoThumbnail, path);
  // The stored picture wins over the overview. It still has to be cut to the design's aspect,
  // while the overview is scaled whole.
  QImage image = facts.picture ? thumbnailOf(*facts.picture, facts.size, size)
                               : areaAverage(facts.overview, fittedSize(facts.overview.size(), size));
  const QFileInfo info(path);
  // A name of the platform layer's (a name that is no text) is told by the address of its bytes.
  const QString lasting = platform::lastingName(info.absoluteFilePath());
  // The Thumb:: keys are those of the freedesktop thumbnail convention, where URI and MTime let a
  // file manager see whether a thumbnail still matches its file. A lasting name that differs from
  // the path is written unchanged; an ordinary path becomes a fully encoded file URL.
  image.setText(QStringLiteral("Thumb::URI"), lasting != info.absoluteFilePath()
                                                  ? lasting
                                                  : QUrl::fromLocalFile(lasting).toString(QUrl::FullyEncoded));
  image.setText(QStringLiteral("Thumb::MTime"), QString::number(info.lastModified().toSecsSinceEpoch()));
  image.setText(QStringLiteral("Thumb::Size"), QString::number(info.size()));
  image.setText(QStringLiteral("Thumb::Mimetype"), mimeTypeOf(kind));
  image.setText(QStringLiteral("Thumb::Image::Width"), QString::number(facts.size.widthPx));
  image.setText(QStringLiteral("Thumb::Image::Height"), QString::number(facts.size.heightPx));
  image.setText(QStringLiteral("Description"), tipOf(path, &facts, readLengthUnit()));
  writePngAtomically(image, output);
  return 0;
}

// When the read fails, facts keeps its default values: the tip becomes the unreadable one, the
// pages are built from those defaults, and the status is 1. Failures outside the inner try go to
// runThumbnailer and print nothing on stdout.
int information(const QString& input) {
  const QString path = localPath(input);
  const DesignKind kind = kindOfFile(path);
  const int unit = readLengthUnit();
  // A file of no kind this program reads has an empty tip and no pages.
  if (kind == DesignKind::None) VEYRA_THROW_TEXT(err::NotADesign, path);
  DesignFacts facts;
  bool read = false;
  try {
    facts = readDesign(path, kind, false);
    read = true;
  } catch (const CVeyraException& e) {
    tell(e, path);
  }
  const QString text = tipOf(path, read ? &facts : nullptr, unit) + QStringLiteral("\n\n") + commentsPage(facts) +
                       QLatin1Char('\n') + dataPage(facts.size, unit);
  std::fputs(text.toUtf8().constData(), stdout);
  return read ? 0 : 1;
}

}  // namespace

// Each form is matched by its exact argument count, so a surplus argument ends in the usage
// message and status 2.
int runThumbnailer(const QStringList& a) {
  QString subject;  // the file the request concerns
  try {
    if (a.size() == 1 && (a[0] == QLatin1String("--help") || a[0] == QLatin1String("-h"))) {
      std::fputs(kUsage, stdout);
      return platform::endStandardOutput("veyra-thumbnailer", 0);
    }
    if (a.size() == 1 && a[0] == QLatin1String("--version")) {
      std::printf("veyra-thumbnailer (Veyra) %s\n", GetVeyraVersionText().toLocal8Bit().constData());
      return platform::endStandardOutput("veyra-thumbnailer", 0);
    }
    if (a.size() == 4 && a[0] == QLatin1String("-s")) {
      bool ok = false;
      const int size = a[1].toInt(&ok);
      // "abc", "0" and "-5" all end here with status 2, before any file is looked at.
      if (!ok || size <= 0) {
        tell(err::Usage, QStringLiteral("the size must be a positive number"));
        return 2;
      }
      // Set before the work starts, so that the handlers below can name the file.
      subject = localPath(a[2]);
      limitRun(kSeconds, kMegabytes);
      // A named local, because it has to live until thumbnail has returned.
      const ReaderServices services;
      return thumbnail(a[2], size, a[3]);
    }
    if (a.size() == 2 && a[0] == QLatin1String("--info")) {
      subject = localPath(a[1]);
      limitRun(kSeconds, kMegabytes);
      const ReaderServices services;
      return information(a[1]);
    }
    tell(err::Usage,
         QStringLiteral("usage: veyra-thumbnailer -s SIZE INPUT OUTPUT | --info FILE | --version | --help"));
    return 2;
  } catch (const CVeyraException& e) {
    tell(e, subject);
  } catch (...) {
    tell(caughtExceptionRecord(VEYRA_SOURCE_FILE, __LINE__).inErrNumber, subject);
  }
  // Reached only from the two handlers; the requests return their own status.
  return 1;
}

}  // namespace veyra::desktop
