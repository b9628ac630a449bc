/*
 * Implements CFile on a POSIX descriptor: Open() or Attach() sets it, reads and writes run through
 * the loop in transfer(), and Close(), Abort() or Detach() lets it go. Open() settles the sharing
 * before it truncates, so a refused open leaves the content alone. closeOnDelete_ tells whether
 * the descriptor is owned and has to be closed. Failed reads, writes and seeks are thrown through
 * fail(), while Open() hands its error back to the caller.
 */
#include "file64.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "file_exception.h"
#include "share_lock_p.h"

using veyra::tagfile::acquireShareLocks;

// An exception leaving a destructor would end the program, so a failed close is dropped here.
CFile64::~CFile64() {
  try {
    Detach();
  } catch (const CFileException&) {
  }
}

// Only forgets the descriptors; an owned one must be closed before this or it leaks.
void CFile64::reset() {
  fd_ = hFileNull;
  lockFd_ = hFileNull;
  closeOnDelete_ = false;
  path_.clear();
}

void CFile64::fail(int err) const { CFileException::throwOsError(err, path_); }

namespace {

int openFlags(UINT flags) {
  int o = O_CLOEXEC;
  switch (flags & 3) {
    case 0: o |= O_RDONLY; break;
    case 1: o |= O_WRONLY; break;
    case 2: o |= O_RDWR; break;
    // Access 3 gives a descriptor that can be examined but neither read nor written.
    default: o |= O_PATH; break;
  }
  // Descriptors are never inherited by started programs, whatever modeNoInherit says.
  if (flags & CFile::modeCreate) o |= (flags & CFile::modeNoTruncate) ? O_CREAT : (O_CREAT | O_TRUNC);
  return o;
}

// ENOENT of a path whose folder is missing is a bad path, as the callers create folders then.
int refineOpenError(int err, const QString& path) {
  if (err == ENOENT && !QFileInfo(path).absoluteDir().exists()) return ENOTDIR;
  return err;
}

}  // namespace

bool CFile64::Open(const QString& path, UINT flags, CFileException* error) {
  // A file still open is let go first; an error from closing it does not stop the new open.
  try {
    Detach();
  } catch (const CFileException&) {
  }
  reset();
  path_ = path;
  const QByteArray name = QFile::encodeName(path);
  const int access = flags & 3;
  // Truncation waits until the sharing check has admitted us.
  const int oflags = openFlags(flags);
  // Bits 4-6 hold one value, not separate flags: 0x50 contains the bits of both 0x10 and 0x40, so
  // it has to be compared whole.
  const bool unlocked = (flags & 0x70) == shareUnlocked;
  int fd = -1, err = 0;
  if (unlocked && access != modeRead)
    err = EINVAL;  // only a reader stays out of the sharing
  else if ((fd = ::open(name.constData(), oflags & ~O_TRUNC, 0666)) < 0)
    err = refineOpenError(errno, path);
  struct stat st {};
  // Linux opens a directory for reading without an error, so it is refused here.
  if (!err && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) err = EISDIR;
  int lockFd = hFileNull;
  if (!err && access != 3 && !unlocked) {
    lockFd = access == 1 ? ::open(name.constData(), O_RDONLY | O_CLOEXEC) : fd;
    if (lockFd >= 0) {
      err = acquireShareLocks(lockFd, access, flags & 0x70);
      // The failure branch below turns EBUSY into sharingViolation, which FileInUse() in the
      // archiver looks for.
      if (err == EAGAIN) err = EBUSY;
    }
  }
  if (!err && (oflags & O_TRUNC) && ftruncate(fd, 0) != 0) err = errno;
  if (err) {
    // Except for write-only access lockFd is fd itself, which must not be closed twice.
    if (lockFd >= 0 && lockFd != fd) ::close(lockFd);
    if (fd >= 0) ::close(fd);
    if (error) {
      const int cause = err == EBUSY ? CFileException::sharingViolation : CFileException::causeFromErrno(err);
      *error = CFileException(cause, err, path);
    }
    path_.clear();
    return false;
  }
  fd_ = fd;
  // Kept only when it is a second descriptor, since Close() closes both members.
  lockFd_ = lockFd != fd ? lockFd : hFileNull;
  closeOnDelete_ = true;
  return true;
}

void CFile64::Close() {
  // The state is copied and reset first, so the object counts as closed even when the close below
  // throws. The copied path still names the file in that exception.
  const int fd = fd_;
  const int lockFd = lockFd_;
  const bool owns = closeOnDelete_;
  const QString path = path_;
  reset();
  if (lockFd != hFileNull) ::close(lockFd);
  if (fd != hFileNull && owns && ::close(fd) != 0) CFileException::throwOsError(errno, path);
}

// Lets the file go like Close(), but ignores errors of the close and throws nothing.
void CFile64::Abort() {
  if (lockFd_ != hFileNull) ::close(lockFd_);
  if (fd_ != hFileNull && closeOnDelete_) ::close(fd_);
  reset();
}

void CFile64::Attach(int fd, bool closeOnDelete) {
  fd_ = fd;
  lockFd_ = hFileNull;
  closeOnDelete_ = closeOnDelete;
  path_.clear();
}

// Closes an owned descriptor and only forgets a borrowed one, which stays open for its owner.
void CFile64::Detach() {
  if (fd_ != hFileNull && closeOnDelete_)
    Close();
  else
    reset();
}

// Calls step(bytes done, bytes left) until count bytes have moved; a call a signal broke is
// made again. A read ends early at the end of the file, a write that takes nothing means a
// full disk.
template <class Step>
UINT CFile64::transfer(UINT count, bool writing, Step step) const {
  // With count 100 and a first call that moves 60 bytes, the second gets done 60 and left 40.
  UINT done = 0;
  while (done < count) {
    const ssize_t n = step(done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    }
    if (n == 0) {
      if (writing) fail(ENOSPC);
      break;
    }
    done += static_cast<UINT>(n);
  }
  return done;
}

UINT CFile64::Read(void* buffer, UINT count) {
  auto* p = static_cast<char*>(buffer);
  return transfer(count, false, [&](UINT done, UINT left) { return ::read(fd_, p + done, left); });
}

void CFile64::Write(const void* buffer, UINT count) {
  const auto* p = static_cast<const char*>(buffer);
  transfer(count, true, [&](UINT done, UINT left) { return ::write(fd_, p + done, left); });
}

UINT CFile64::ReadAt(std::uint64_t position, void* buffer, UINT count) {
  // A larger position would turn negative when cast to off_t.
  if (position > static_cast<std::uint64_t>(INT64_MAX)) fail(EINVAL);
  auto* p = static_cast<char*>(buffer);
  return transfer(count, false, [&](UINT done, UINT left) {
    return ::pread(fd_, p + done, left, static_cast<off_t>(position + done));
  });
}

void CFile64::WriteAt(std::uint64_t position, const void* buffer, UINT count) {
  if (position > static_cast<std::uint64_t>(INT64_MAX)) fail(EINVAL);
  const auto* p = static_cast<const char*>(buffer);
  transfer(count, true,
           [&](UINT done, UINT left) { return ::pwrite(fd_, p + done, left, static_cast<off_t>(position + done)); });
}

std::uint64_t CFile64::Seek(std::int64_t offset, int from) {
  // Any value other than begin and current counts as end.
  const int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
  const off_t pos = ::lseek(fd_, offset, whence);
  if (pos < 0) fail(errno);
  return static_cast<std::uint64_t>(pos);
}

std::uint64_t CFile64::GetLength() {
  // Asking fstat leaves the position alone, which a seek to the end would not.
  struct stat st {};
  if (fstat(fd_, &st) != 0) fail(errno);
  return static_cast<std::uint64_t>(st.st_size);
}

void CFile64::SetLength(std::uint64_t length) {
  if (length > static_cast<std::uint64_t>(INT64_MAX)) fail(EFBIG);
  if (ftruncate(fd_, static_cast<off_t>(length)) != 0) fail(errno);
  // ftruncate does not move the position. After SetLength(10) the next Write() starts at offset
  // 10.
  Seek(static_cast<std::int64_t>(length), begin);
}

std::uint64_t CFile64::GetPosition() { return Seek(0, current); }

void CFile64::Flush() {
  // fsync gives EINVAL for descriptors that cannot be synced, such as pipes; that does not count
  // as a failure.
  if (fd_ != hFileNull && fsync(fd_) != 0 && errno != EINVAL) fail(errno);
}

CFile64* CFile64::Duplicate() const {
  // The caller owns the returned object, and closing it leaves this one open.
  const int fd = fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) fail(errno);
  auto* copy = new CFile64(fd, true);  // the duplicate is always its own to close
  copy->path_ = path_;
  if (lockFd_ != hFileNull) copy->lockFd_ = fcntl(lockFd_, F_DUPFD_CLOEXEC, 0);
  return copy;
}

void CFile64::LockRange(std::uint64_t position, std::uint64_t count) {
  // lockRange() returns 0 or an error number; its last argument is true to lock and false to
  // unlock.
  if (const int err = veyra::tagfile::lockRange(fd_, position, count, true))
    throw CFileException(CFileException::lockViolation, err, path_);
}

void CFile64::UnlockRange(std::uint64_t position, std::uint64_t count) {
  if (const int err = veyra::tagfile::lockRange(fd_, position, count, false))
    throw CFileException(CFileException::lockViolation, err, path_);
}

void CFile64::SplitUnsignedInt64(std::uint64_t value, std::uint32_t& high, std::uint32_t& low) {
  // 0x100000002 gives high 1 and low 2.
  high = static_cast<std::uint32_t>(value >> 32);
  low = static_cast<std::uint32_t>(value);
}

unsigned CFile64::GetFileType() const {
  struct stat st {};
  if (fd_ == hFileNull || fstat(fd_, &st) != 0) return 0;
  return st.st_mode & S_IFMT;
}
