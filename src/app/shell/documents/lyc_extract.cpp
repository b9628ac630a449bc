/*
 * Copies entry 0 of a zip archive to a file in blocks, whatever that entry is called. Failures to
 * open, read or write all throw the same error number, with the path concerned and the cause as
 * text. After a throw outPath may hold part of the data, so only a normal return means a complete
 * design.
 */
#include "app/shell/documents/lyc_extract.h"

#include <zip.h>

#include <QFile>
#include <memory>
#include <vector>

#include "app/shell/error_numbers.h"
#include "framework/veyra_exception.h"

namespace veyra::app {
namespace {

struct ArchiveClose {
  // Closes the archive without writing anything back to it.
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct EntryClose {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

[[noreturn]] void damaged(const QString& archive, const char* what) {
  VEYRA_THROW_TEXT(err::CompressedDesignDamaged, QStringLiteral("%1: %2").arg(archive, QString::fromUtf8(what)));
}

}  // namespace

void extractFirstEntry(const QString& archive, const QString& outPath) {
  int code = 0;
  std::unique_ptr<zip_t, ArchiveClose> zip(
      zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
  if (!zip) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // The text is copied before zip_error_fini releases the error's own storage.
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    VEYRA_THROW_TEXT(err::CompressedDesignDamaged, QStringLiteral("%1: %2").arg(archive, text));
  }
  zip_stat_t stat;
  zip_stat_init(&stat);
  // The size must be known here, because the copied total is compared with it at the end.
  if (zip_get_num_entries(zip.get(), 0) < 1 || zip_stat_index(zip.get(), 0, 0, &stat) != 0 ||
      !(stat.valid & ZIP_STAT_SIZE))
    damaged(archive, "no design in the archive");
  // Declared after zip, so it is destroyed first and the entry closes before its archive.
  std::unique_ptr<zip_file_t, EntryClose> entry(zip_fopen_index(zip.get(), 0, 0));
  if (!entry) damaged(archive, zip_strerror(zip.get()));
  QFile out(outPath);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
    VEYRA_THROW_TEXT(err::CompressedDesignDamaged, QStringLiteral("%1: %2").arg(outPath, out.errorString()));
  std::vector<char> buffer(65535);
  std::uint64_t total = 0;
  for (;;) {
    const zip_int64_t n = zip_fread(entry.get(), buffer.data(), buffer.size());
    if (n < 0) damaged(archive, zip_file_strerror(entry.get()));
    // Reading on to the zero result matters: libzip compares the checksum when it reaches the
    // entry's end.
    if (n == 0) break;
    if (out.write(buffer.data(), n) != n)
      VEYRA_THROW_TEXT(err::CompressedDesignDamaged, QStringLiteral("%1: %2").arg(outPath, out.errorString()));
    total += std::uint64_t(n);
  }
  if (total != stat.size) damaged(archive, "the design in the archive is incomplete");
  // QFile buffers its writes, so a full disk may show up only here.
  if (!out.flush())
    VEYRA_THROW_TEXT(err::CompressedDesignDamaged, QStringLiteral("%1: %2").arg(outPath, out.errorString()));
}

}  // namespace veyra::app
