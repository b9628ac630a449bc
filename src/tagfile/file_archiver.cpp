/*
 * Gives the archiver its bytes from a disk, stdio or memory file held in file_. For a CFile64 they
 * pass through the block in buffer_, which bindBuffer() ties to file_; for the others they go
 * straight to file_. While the buffer is bound, position and length must be asked of it, and
 * pending bytes written out before file_ is changed directly. Opening may write a header or read
 * the byte-order mark into intel_. Seeks, flushes and length calls turn a CFileException into a
 * library error number, while readBytes() and writeBytes() let it through.
 */
#include "file_archiver.h"

#include <fcntl.h>
#include <glob.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <new>
#include <optional>

#include "archiver_errors_p.h"
#include "block_buffer_p.h"
#include "file64.h"
#include "mem_file.h"
#include "platform/log_hook.h"
#include "stdio_file.h"

namespace err = veyra::tagfile::err;

CFileArchiver::CFileArchiver() : buffer_(std::make_unique<veyra::tagfile::BlockBuffer>()) {}

CFileArchiver::~CFileArchiver() {
  // Nothing may be thrown out of a destructor, so a failed close is only logged.
  try {
    Close();
  } catch (const CVeyraException& e) {
    VEYRA_LOG(veyra::LogLevel::Warning,
              QStringLiteral("Warning: Closing file %1 failed with error %2, its last writes may be lost.")
                  .arg(e.text())
                  .arg(e.errNumber()));
  }
  // Close() has saved the path in removePath_, as file_ may have cleared its own by now. The file
  // is removed after closing, even if the close failed.
  if (autoRemove_ && !removePath_.isEmpty() && ::unlink(QFile::encodeName(removePath_).constData()) != 0)
    VEYRA_LOG(veyra::LogLevel::Warning, QStringLiteral("Warning: Automatic remove of file failed."));
}

void CFileArchiver::createFile(EFileService service) {
  switch (service) {
    case FileService_File64: file_ = std::make_unique<CFile64>(); break;
    case FileService_Stdio: file_ = std::make_unique<CStdioFile>(); break;
    case FileService_Memory: file_ = std::make_unique<CMemFile>(1024); break;
    case FileService_SharedMemory: file_ = std::make_unique<CSharedFile>(); break;
    default: VEYRA_THROW(err::OpenFailed);
  }
  service_ = service;
  // The buffer is given a plain pointer to the file, so it must be bound again whenever file_ is
  // replaced.
  bindBuffer();
}

// Only the disk file is buffered: the memory files are memory already, and the stdio
// file buffers itself.
void CFileArchiver::bindBuffer() { buffer_->bind(dynamic_cast<CFile64*>(file_.get())); }

bool CFileArchiver::buffered() const { return buffer_->bound(); }

void CFileArchiver::flushBuffer() {
  try {
    buffer_->flush();
  } catch (const CFileException& fe) {
    ARDLEY_THROW_FILE(err::WriteFailed, fe);
  }
}

void CFileArchiver::Flush() {
  if (buffered()) flushBuffer();
}

// Asks the kernel to start writing the range from up to, not including, to, without waiting for
// it. This is no guarantee that the data is on disk: the result is ignored, and bytes still
// pending in buffer_ are not covered. Files other than an open CFile64 are left alone.
void CFileArchiver::StartWriteBack(std::uint64_t from, std::uint64_t to) {
  auto* f = dynamic_cast<CFile64*>(file_.get());
  if (!f || !f->IsOpen() || to <= from) return;
  ::sync_file_range(f->handle(), static_cast<off64_t>(from), static_cast<off64_t>(to - from), SYNC_FILE_RANGE_WRITE);
}

namespace {

// Open() is not part of the CFile interface, so the class has to be found first. The static_cast
// holds because CFileArchiver::Open() returns for memory files before it gets here.
bool openOn(CFile* file, const QString& path, UINT flags, CFileException* fe) {
  if (auto* f64 = dynamic_cast<CFile64*>(file)) return f64->Open(path, flags, fe);
  return static_cast<CStdioFile*>(file)->Open(path, flags, fe);
}

bool isMemory(EFileService s) { return s == FileService_Memory || s == FileService_SharedMemory; }

// Creates every missing folder of dir.
bool makeFolders(const QString& dir) { return QFileInfo(dir).isDir() || QDir().mkpath(dir); }

}  // namespace

void CFileArchiver::Open(const QString& path, EFileService service, UINT flags) {
  if (open_) VEYRA_THROW(err::AlreadyOpen);
  if (service < FileService_File64 || service > FileService_SharedMemory) VEYRA_THROW(err::OpenFailed);
  try {
    // A file object of the same service is used again; another service replaces it.
    if (!file_ || service_ != service) createFile(service);
    bindBuffer();
  } catch (...) {
    veyra::rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__);
  }
  // A memory file has nothing to open on disk and carries the path only as its name.
  if (isMemory(service)) {
    file_->SetFilePath(path);
    return;
  }
  CFileException fe;
  bool ok = openOn(file_.get(), path, flags, &fe);
  if (!ok && fe.m_cause == CFileException::badPath) {
    // Only a file being created gets its folders; a missing folder of a file to be read
    // is a missing file.
    if (!(flags & CFile::modeCreate)) ARDLEY_THROW_FILE(err::FileNotFound, fe);
    if (!makeFolders(QFileInfo(path).absolutePath())) ARDLEY_THROW_FILE(err::OpenFailed, fe);
    // Cleared so that the error reported below comes from the second attempt alone.
    fe = CFileException();
    ok = openOn(file_.get(), path, flags, &fe);
  }
  if (!ok) ARDLEY_THROW_FILE(fe.m_cause == CFileException::fileNotFound ? err::FileNotFound : err::OpenFailed, fe);
  open_ = true;
  // With no room before the first tag there is neither a header nor a mark to read, so the order
  // is little-endian.
  if (offsetToFirstTag_ == 0) {
    intel_ = true;
    return;
  }
  if (flags & CFile::modeCreate)
    WriteHeader();
  else
    detectByteOrder();
}

// Reads the first two bytes past the buffer and goes back to the start. "MM" in either case, such
// as "mM", means big-endian and anything else, such as "II", little-endian. A file shorter than
// two bytes leaves intel_ as it was.
void CFileArchiver::detectByteOrder() {
  try {
    if (file_->GetLength() < 2) return;
    char mark[2] = {};
    file_->SeekToBegin();
    const UINT n = file_->Read(mark, 2);
    file_->SeekToBegin();
    if (n == 2) intel_ = !((mark[0] == 'M' || mark[0] == 'm') && (mark[1] == 'M' || mark[1] == 'm'));
  } catch (const CFileException& fe) {
    ARDLEY_THROW_FILE(err::ReadFailed, fe);
  }
}

void CFileArchiver::Close() {
  if (!open_ || !file_) return;
  // Saved before closing, because CFile64 clears its path when it closes.
  if (autoRemove_) removePath_ = file_->GetFilePath();
  // Set before anything can throw, so a second Close(), such as the destructor's, does nothing
  // after a failure.
  open_ = false;
  // The file is closed even when its pending bytes cannot be written; that is reported.
  std::optional<CFileException> lost;
  try {
    buffer_->flush();
  } catch (const CFileException& fe) {
    lost = fe;
  }
  bindBuffer();
  try {
    file_->Close();
  } catch (const CFileException& fe) {
    // When both the flush and the close fail, this later error is the one reported.
    ARDLEY_THROW_FILE(err::WriteFailed, fe);  // a buffered write that did not reach the file
  }
  if (lost) ARDLEY_THROW_FILE(err::WriteFailed, *lost);
}

std::uint64_t CFileArchiver::Seek(std::int64_t offset, int from, bool allowBeyondEnd) {
  if (!file_) VEYRA_THROW(err::SeekFailed);
  // A seek to where the caller already is, as each of many records written one after
  // another does, keeps the pending bytes in the block: no write and no length query per
  // record.
  if (buffered() && from != CFile::end) {
    const std::uint64_t at = GetPosition();
    // At position 100, offset 100 from begin and offset 0 from current both return here.
    if (static_cast<std::uint64_t>(offset) + (from == CFile::current ? at : 0) == at) return at;
  }
  const std::uint64_t length = GetLength();
  // A negative offset works through unsigned wrap-around: from current at position 100, offset -10
  // gives 90. At position 4 it gives a huge value, which the length check below refuses unless
  // allowBeyondEnd is set. An unknown from is made begin, because CFile64::Seek() would take it as
  // end.
  std::uint64_t target = static_cast<std::uint64_t>(offset);
  if (from == CFile::current)
    target += GetPosition();
  else if (from == CFile::end)
    target += length;
  else
    from = CFile::begin;
  // Pending bytes belong at the old position, so they go out before it changes.
  if (buffered()) flushBuffer();
  try {
    // A refused seek still moves the position, to the end of the file, before it throws.
    if (target > length && !allowBeyondEnd) {
      if (buffered())
        buffer_->seekTo(length);
      else
        file_->SeekToEnd();
      VEYRA_THROW_TEXT(err::EndOfFile, GetFileName());
    }
    return buffered() ? buffer_->seekTo(target) : file_->Seek(offset, from);
  } catch (const CFileException& fe) {
    ARDLEY_THROW_FILE(err::SeekFailed, fe);
  }
}

std::uint64_t CFileArchiver::GetLength() {
  if (!file_) VEYRA_THROW(err::LengthFailed);
  try {
    // The buffer is asked because it may hold bytes that have not reached file_ yet.
    return buffered() ? buffer_->length() : file_->GetLength();
  } catch (const CFileException& fe) {
    ARDLEY_THROW_FILE(err::LengthFailed, fe);
  }
}

std::uint64_t CFileArchiver::GetPosition() {
  if (!file_) VEYRA_THROW(err::SeekFailed);
  try {
    return buffered() ? buffer_->position() : file_->GetPosition();
  } catch (const CFileException& fe) {
    ARDLEY_THROW_FILE(err::SeekFailed, fe);
  }
}

void CFileArchiver::SetLength(std::uint64_t length) {
  if (!file_) VEYRA_THROW(err::LengthFailed);
  if (buffered()) flushBuffer();
  try {
    // The length is changed on file_ itself, past the buffer, so the two must agree on the state
    // first.
    if (buffered()) buffer_->sync();
    file_->SetLength(length);
  } catch (const CFileException& fe) {
    ARDLEY_THROW_FILE(err::LengthFailed, fe);
  } catch (...) {
    veyra::rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__);
  }
}

QString CFileArchiver::GetFileName() const { return file_ ? file_->GetFileName() : QString(); }
QString CFileArchiver::GetFileTitle() const { return file_ ? file_->GetFileTitle() : QString(); }
QString CFileArchiver::GetFilePath() const { return file_ ? file_->GetFilePath() : QString(); }

// Renames the file while it stays open: the descriptor belongs to the file, not to its name. The
// new path is set only after the rename succeeded, and autoRemove_ then applies to it.
void CFileArchiver::MoveTo(const QString& path) {
  const bool onDisk = service_ == FileService_File64 || service_ == FileService_Stdio;
  if (!open_ || !file_ || !onDisk) VEYRA_THROW_TEXT(err::RenameFailed, path);
  RenameFile(file_->GetFilePath(), path);
  file_->SetFilePath(path);
}

// Takes ownership of file, which is deleted with the archiver or when file_ is replaced. If this
// throws before file_ is reset, the caller still owns it. A file of none of the tested classes
// counts as FileService_Memory.
void CFileArchiver::AttachToCFile(CFile* file, bool newFile) {
  if (open_) VEYRA_THROW(err::AlreadyOpen);
  VEYRA_REQUIRE_IN(file);
  if (dynamic_cast<CFile64*>(file))
    service_ = FileService_File64;
  else if (dynamic_cast<CStdioFile*>(file))
    service_ = FileService_Stdio;
  else
    service_ = dynamic_cast<CSharedFile*>(file) ? FileService_SharedMemory : FileService_Memory;
  file_.reset(file);
  bindBuffer();
  open_ = true;
  // With offsetToFirstTag_ 8, a file of 5 bytes gets a header. The next branch is reached only
  // when offsetToFirstTag_ is 0 or 1, as for an empty file with offset 0.
  if (newFile || GetLength() < offsetToFirstTag_)
    WriteHeader();
  else if (GetLength() < 2)
    intel_ = true;  // unlike Open, an attached file without a mark is little-endian
  else
    detectByteOrder();
}

void CFileArchiver::MemFileAttach(unsigned char* buffer, UINT size, UINT growBytes) {
  // A file that is not a memory file is an error here, while MemFileDetach() answers it with null.
  auto* mem = dynamic_cast<CMemFile*>(file_.get());
  if (!mem) VEYRA_THROW(CVeyraException::Unexpected);
  mem->Attach(buffer, size, growBytes);
}

unsigned char* CFileArchiver::MemFileDetach() {
  auto* mem = dynamic_cast<CMemFile*>(file_.get());
  return mem ? mem->Detach() : nullptr;
}

UINT CFileArchiver::readBytes(void* data, UINT n) {
  if (buffered()) return buffer_->read(data, n);
  // Without a file this reads 0 bytes, which looks to the caller like the end of the file.
  return file_ ? file_->Read(data, n) : 0;
}

void CFileArchiver::writeBytes(const void* data, UINT n) {
  if (buffered())
    buffer_->write(data, n);
  else if (file_)
    file_->Write(data, n);
}

// --- static helpers ---

bool CFileArchiver::FileExists(const QString& path) {
  CFile64 f;
  CFileException fe;
  if (f.Open(path, CFile::modeRead, &fe)) return true;
  // Only a missing file or folder counts as not existing. A file that is there but cannot be
  // opened, for instance because of its sharing, still gives true.
  return fe.m_cause != CFileException::fileNotFound && fe.m_cause != CFileException::badPath;
}

bool CFileArchiver::FileInUse(const QString& path) {
  CFile64 f;
  CFileException fe;
  if (f.Open(path, CFile::modeRead, &fe)) return false;
  // Other failures, such as a missing file, do not count as in use.
  return fe.m_cause == CFileException::sharingViolation;
}

std::uint64_t CFileArchiver::GetFileLength(const QString& path) {
  CFile64 f;
  CFileException fe;
  if (!f.Open(path, CFile::modeRead | CFile::shareDenyWrite, &fe)) ARDLEY_THROW_FILE(err::LengthFailed, fe);
  try {
    return f.GetLength();
  } catch (const CFileException& e) {
    ARDLEY_THROW_FILE(err::LengthFailed, e);
  }
}

// Makes the folders one level at a time: "/a/b/c.txt" creates "/a" and then "/a/b". On failure it
// returns false and leaves the folders made so far.
bool CFileArchiver::CreatePath(const QString& path) {
  try {
    if (path.isEmpty()) return true;
    QStringList parts = path.split(u'/');
    // A last component with a dot is a file name.
    if (parts.last().contains(u'.')) parts.removeLast();
    QString built = path.startsWith(u'/') ? QStringLiteral("/") : QString();
    for (const QString& part : parts) {
      // Leading, doubled and trailing slashes give empty parts.
      if (part.isEmpty()) continue;
      built += part;
      // A folder that already exists is no failure, so the call can be repeated.
      if (::mkdir(QFile::encodeName(built).constData(), 0777) != 0 && errno != EEXIST) return false;
      built += u'/';
    }
    return true;
  } catch (...) {
    veyra::rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__);
  }
}

void CFileArchiver::DeleteFileW(const QString& path) {
  if (::unlink(QFile::encodeName(path).constData()) != 0) {
    // Copied at once, as building the exception may change errno. The local err does not hide the
    // namespace err, because a name before :: is never looked up as a variable.
    const int err = errno;
    ARDLEY_THROW_FILE(err::DeleteFailed, CFileException(CFileException::causeFromErrno(err), err, path));
  }
}

void CFileArchiver::RenameFile(const QString& from, const QString& to) {
  const QByteArray a = QFile::encodeName(from), b = QFile::encodeName(to);
  // As the rename always did, an existing target is not replaced.
  int rc = ::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE);
  // EINVAL is the answer of a file system that does not support RENAME_NOREPLACE, so the target is
  // looked for separately. lstat also finds a symbolic link that points nowhere, which rename
  // would replace.
  if (rc != 0 && errno == EINVAL) {
    struct stat st {};
    if (::lstat(b.constData(), &st) == 0)
      errno = EEXIST;
    else
      rc = ::rename(a.constData(), b.constData());
  }
  if (rc != 0) {
    const int err = errno;
    ARDLEY_THROW_FILE(err::RenameFailed, CFileException(CFileException::causeFromErrno(err), err, from));
  }
}

// Reports each match that is not a directory, in the sorted order of glob. No match or a failed
// search means no call at all. As stat follows links, a link to a directory is skipped, while one
// that points nowhere is reported.
void CFileArchiver::FindAll(const QString& pattern, IFindFileCB* callback) {
  if (!callback) return;
  glob_t g{};
  const int rc = ::glob(QFile::encodeName(pattern).constData(), 0, nullptr, &g);
  // Frees the list on every way out, including an exception from the callback.
  const std::unique_ptr<glob_t, decltype(&::globfree)> matches(&g, &::globfree);
  if (rc != 0) return;
  for (std::size_t i = 0; i < g.gl_pathc; ++i) {
    struct stat st {};
    if (::stat(g.gl_pathv[i], &st) == 0 && S_ISDIR(st.st_mode)) continue;
    callback->FileFound(QFile::decodeName(g.gl_pathv[i]));
  }
}
