/*
 * Turns errno values into the cause numbers of CFileException and throws the result. Several errno
 * values share one cause, so the exception also carries the errno itself: EACCES and EROFS both
 * become accessDenied and differ only in m_lOsError. An unlisted value becomes genericException.
 */
#include "file_exception.h"

#include <cerrno>

int CFileException::causeFromErrno(int err) {
  switch (err) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
    case ETXTBSY: return accessDenied;
    case EBADF: return invalidFile;
    case EBUSY: return removeCurrentDir;
    case ESPIPE:
    case EINVAL:
    case EOVERFLOW: return badSeek;
    case EIO: return hardIO;
    case EAGAIN: return lockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return diskFull;
    default: return genericException;
  }
}

void CFileException::throwOsError(int err, const QString& fileName) {
  throw CFileException(causeFromErrno(err), err, fileName);
}
