// The printer transform table and its cache file. Cache trouble never fails a
// conversion: a file that is missing, short, damaged, of another version or stale is
// ignored, and a failed write leaves the previous file as it was.
#include "transform_cache_p.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtEndian>

#include <sys/stat.h>
#include <unistd.h>
#include <cstring>
#include <new>
#include <vector>

#include "cache_file_p.h"
#include "platform/log_hook.h"

namespace veyra::icc {
namespace {

// kTableBytes must be a multiple of this, because copyTable and writeZeros move whole chunks only.
constexpr qint64 kCopyChunk = 1 << 20;

void warn(const QString& text) { VEYRA_LOG(veyra::LogLevel::Warning, QStringLiteral("Warning: ") + text); }

// The folder is asked, not the file, because QSaveFile creates a new file there and renames it. A
// missing folder counts as not writable.
bool folderWritable(const QString& file) {
  const QByteArray dir = QFile::encodeName(QFileInfo(file).absolutePath());
  return ::access(dir.constData(), W_OK) == 0;
}

// The header of a cache file that belongs to id's profiles as they are now.
std::optional<CacheHeader> matchingHeader(QFileDevice& file, const TableIdentity& id) {
  const auto h = readCacheHeader(file);
  if (!h || h->src != id.src) return std::nullopt;
  const auto dstTime = profileTime(id.dst);
  // An empty source has no file to ask, so a default ProfileTime stands in for it, as it does in
  // write().
  const auto srcTime = id.src.isEmpty() ? std::optional<ProfileTime>(ProfileTime{}) : profileTime(id.src);
  if (!dstTime || !srcTime || h->dstTime != dstTime->fileTime || h->srcTime != srcTime->fileTime) return std::nullopt;
  // Times of whole seconds match a profile changed within the same second: the cache
  // must be no older than either profile.
  struct stat st {};
  if (::stat(QFile::encodeName(file.fileName()).constData(), &st) != 0) return std::nullopt;
  const std::int64_t cacheNs = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  // A cache written at 10.2 s is refused for a profile changed at 10.7 s, though both fall in
  // second 10. Equal times pass.
  if (cacheNs < dstTime->nanoseconds || cacheNs < srcTime->nanoseconds) return std::nullopt;
  return h;
}

// The RGB table always comes first and takes its full size before a Lab table, so the Lab offset
// does not depend on the flags.
std::int64_t tableOffset(const CacheHeader& h, TableMode mode) {
  return h.rgbOffset + (mode == TableMode::Lab ? std::int64_t(kTableBytes) : 0);
}

// The size is checked before anything is written. The table goes to the current position of the
// target, so the order of calls in write() decides the layout.
bool copyTable(QFileDevice& from, std::int64_t offset, QFileDevice& to) {
  if (from.size() < offset + std::int64_t(kTableBytes) || !from.seek(offset)) return false;
  std::vector<char> chunk(kCopyChunk);
  for (qint64 left = qint64(kTableBytes); left > 0; left -= kCopyChunk) {
    if (from.read(chunk.data(), kCopyChunk) != kCopyChunk) return false;
    if (to.write(chunk.data(), kCopyChunk) != kCopyChunk) return false;
  }
  return true;
}

bool writeZeros(QFileDevice& to) {
  const std::vector<char> chunk(kCopyChunk, 0);
  for (qint64 left = qint64(kTableBytes); left > 0; left -= kCopyChunk)
    if (to.write(chunk.data(), kCopyChunk) != kCopyChunk) return false;
  return true;
}

// Stores the bytes in little-endian order whatever the machine, and reports a short write as
// failure.
template <class T>
bool writeLE(QFileDevice& f, T value) {
  unsigned char raw[sizeof(T)];
  qToLittleEndian(value, raw);
  return f.write(reinterpret_cast<const char*>(raw), sizeof raw) == qint64(sizeof raw);
}

}  // namespace

// Drops the last four characters, whatever they are: press.icc gives press.ccc. An empty result
// means that the profile gets no cache, which read() and write() both accept.
QString cacheFileName(const QString& dstProfile) {
  if (dstProfile.size() <= 4) return {};
  const QString beside = dstProfile.left(dstProfile.size() - 4) + QStringLiteral(".ccc");
  // A profile that already ends in .ccc would be overwritten by its own cache.
  if (QFileInfo(beside).absoluteFilePath() == QFileInfo(dstProfile).absoluteFilePath()) return {};
  if (folderWritable(beside)) return beside;
  const QString folder =
      QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Weftorane");
  QDir().mkpath(folder);
  // Hashing the absolute path keeps profiles of the same name in different folders apart.
  const QByteArray hash =
      QCryptographicHash::hash(QFileInfo(beside).absoluteFilePath().toUtf8(), QCryptographicHash::Sha1).toHex();
  return folder + QLatin1Char('/') + QString::fromLatin1(hash) + QStringLiteral(".ccc");
}

void PrinterTransformCache::select(const TableIdentity& id) {
  if (table_ && id == id_) return;
  // This has to come before the table is cleared and id_ changes, since write() uses both. A
  // failed write is not passed on: the entries are lost and computed again when needed.
  if (dirty_) flush();
  if (!table_) {
    // calloc: the pages of a fresh table cost nothing until an entry is computed.
    table_.reset(static_cast<unsigned char*>(std::calloc(kTableEntries, 4)));
    if (!table_) throw std::bad_alloc();
  } else {
    // Entries of the previous identity would otherwise be taken as computed for the new one.
    std::memset(table_.get(), 0, kTableBytes);
  }
  id_ = id;
  dirty_ = false;
  read();
}

// Expects a zeroed table and the new id_. When the file does not serve, the table stays zero and
// its entries are computed on demand.
void PrinterTransformCache::read() {
  const QString name = cacheFileName(id_.dst);
  if (name.isEmpty()) return;
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) return;
  const auto h = matchingHeader(file, id_);
  if (!h) return;
  const bool complete = id_.mode == TableMode::Lab ? h->labComplete : h->rgbComplete;
  // A read that fails halfway may have filled part of the table, so all of it is cleared.
  if (complete && !readCacheTable(file, tableOffset(*h, id_.mode), table_.get()))
    std::memset(table_.get(), 0, kTableBytes);
}

// After a failed write dirty_ stays set, so a later flush tries again. With nothing to write the
// answer is true.
bool PrinterTransformCache::flush() {
  if (!dirty_ || !table_) return true;
  if (!write()) return false;
  dirty_ = false;
  return true;
}

bool PrinterTransformCache::write() const {
  const QString name = cacheFileName(id_.dst);
  if (name.isEmpty()) return true;  // a profile named like its cache gets none
  const auto dstTime = profileTime(id_.dst);
  const auto srcTime = id_.src.isEmpty() ? std::optional<ProfileTime>(ProfileTime{}) : profileTime(id_.src);
  if (!dstTime || !srcTime) {
    warn(QStringLiteral("The printer cache %1 was not written: a profile cannot be read").arg(name));
    return false;
  }
  // The other mode's table is kept when the old file still belongs to these profiles.
  QFile old(name);
  std::optional<CacheHeader> kept;
  if (old.open(QIODevice::ReadOnly)) kept = matchingHeader(old, id_);
  const bool rgb = id_.mode == TableMode::RGB;
  const bool keepOther = kept && (rgb ? kept->labComplete : kept->rgbComplete);

  // The new file is built beside the old one, which can therefore still be read for the other
  // mode's table and is replaced only by commit().
  QSaveFile out(name);
  bool ok = out.open(QIODevice::WriteOnly);
  ok = ok && out.write(kCacheLine1, sizeof kCacheLine1) == qint64(sizeof kCacheLine1) &&
       out.write(kCacheLine2, sizeof kCacheLine2) == qint64(sizeof kCacheLine2) &&
       out.write(kCacheLine3, sizeof kCacheLine3) == qint64(sizeof kCacheLine3);
  const std::u16string path = id_.src.toStdU16String();
  ok = ok && writeLE<std::int32_t>(out, std::int32_t(path.size()));
  for (char16_t u : path) ok = ok && writeLE<std::uint16_t>(out, u);
  ok = ok && writeLE(out, srcTime->fileTime) && writeLE(out, dstTime->fileTime);
  // The table in memory is always marked, the other one only when it is carried over: a Lab table
  // without an old file gives 0 and 1.
  const char flags[2] = {char(rgb || keepOther ? 1 : 0), char(!rgb || keepOther ? 1 : 0)};
  ok = ok && out.write(flags, 2) == 2;
  const auto writeOwn = [&] {
    return out.write(reinterpret_cast<const char*>(table_.get()), qint64(kTableBytes)) == qint64(kTableBytes);
  };
  if (rgb) {
    ok = ok && writeOwn();
    // Without a Lab table to keep, the file ends after the RGB table and the clear flag stops
    // read() from looking for one.
    if (keepOther) ok = ok && copyTable(old, tableOffset(*kept, TableMode::Lab), out);
  } else {
    // The RGB place is filled even when there is nothing to keep, because tableOffset expects the
    // Lab table behind it.
    ok = ok && (keepOther ? copyTable(old, tableOffset(*kept, TableMode::RGB), out) : writeZeros(out));
    ok = ok && writeOwn();
  }
  old.close();
  if (ok && out.commit()) return true;
  out.cancelWriting();
  warn(QStringLiteral("The printer cache %1 could not be written").arg(name));
  return false;
}

}  // namespace veyra::icc
