/*
 * Appends formatted lines to a file that can be opened, switched and closed while other threads
 * write. A mutex guards the descriptor, the path and the failure flag, and a descriptor of -1
 * means that no file is open. Failures inside the methods are thrown and turned into a result by
 * the catch macro.
 */
#include "logger.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <utility>

#include "log_line_p.h"
#include "platform/class_table.h"

namespace veyra::logger {

namespace {
// One write per line: with O_APPEND the line lands whole at the end even when another
// process appends to the same file.
bool writeAll(int fd, const QByteArray& bytes) {
  const char* p = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
    // A signal that arrives before any byte is written is no failure; the same bytes are tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    // A write may take only part of the line, so the next round continues at the first unwritten
    // byte.
    p += n;
    left -= n;
  }
  return true;
}
}  // namespace

CLogger::~CLogger() { closeFile(); }

HRESULT CLogger::WriteLog(int u_inLevel, const QString& u_bstrSourceFile, int u_inLine, const QString& u_bstrText) {
  VEYRA_COM_TRY
  std::lock_guard guard(lock_);
  if (fd_ < 0) return S_OK;
  // Formatted under the lock, so the times in the file never run backwards.
  const QByteArray line = formatLogLine(QDateTime::currentDateTime(), u_inLevel, static_cast<long long>(::gettid()),
                                        u_bstrSourceFile, u_inLine, u_bstrText);
  if (writeAll(fd_, line)) {
    failing_ = false;
    return S_OK;
  }
  // exchange gives the old flag: false on the first failure, which goes on to throw with the path,
  // and true on later ones, which return without a record.
  if (std::exchange(failing_, true)) return E_FAIL;
  VEYRA_THROW_TEXT(CVeyraException::Unexpected, path_);
  VEYRA_COM_CATCH(*this)
}

HRESULT CLogger::Open(const QString& u_bstrPath) {
  VEYRA_COM_TRY
  if (u_bstrPath.isEmpty()) VEYRA_THROW_TEXT(CVeyraException::Unexpected, u_bstrPath);
  const QFileInfo info(u_bstrPath);
  // The result is not needed: if the folder is missing, the open below fails.
  QDir().mkpath(info.absolutePath());
  const int fd =
      ::open(QFile::encodeName(info.absoluteFilePath()).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) VEYRA_THROW_TEXT(CVeyraException::Unexpected, u_bstrPath);
  // Locked only after the new file is open, so writers keep using the old one until the switch.
  std::lock_guard guard(lock_);
  closeFile();
  fd_ = fd;
  path_ = u_bstrPath;
  failing_ = false;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CLogger::Close() {
  VEYRA_COM_TRY
  std::lock_guard guard(lock_);
  closeFile();
  path_.clear();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CLogger::GetLogFileName(QString* u_pbstrPath) {
  if (!u_pbstrPath) return E_POINTER;
  VEYRA_COM_TRY
  std::lock_guard guard(lock_);
  *u_pbstrPath = path_;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CLogger::closeFile() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace veyra::logger

using veyra::logger::CLogger;
VEYRA_REGISTER_CLASS(CLogger, "{D7BD0F84-AEC6-488F-A456-DD0A7A912EE5}", "Veyra.Logger.1", "Veyra.Logger", "")
