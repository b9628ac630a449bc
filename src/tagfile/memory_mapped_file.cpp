/*
 * Maps ranges of a file, or of anonymous memory, and hands out their addresses. One object holds
 * one descriptor and up to two views; Open and Attach set the descriptor and map the first view,
 * and the second is mapped on request. Both views go through the same mapView, unmapView and
 * flushView. The object is reference counted and deletes itself on the last Release.
 */
#include "memory_mapped_file_p.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <new>

#include "platform/log_hook.h"

void CreateMemMappedFile(IMemMappedFile** out) {
  if (!out) return;
  *out = nullptr;
  auto* object = new (std::nothrow) CMemoryMappedFile;
  if (!object) return;
  // The count starts at 0, so this is the caller's reference.
  object->AddRef();
  *out = object;
}

HRESULT CMemoryMappedFile::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == iid_of<IUnknown>() || riid == iid_of<IMemMappedFile>()) {
    *ppv = static_cast<IMemMappedFile*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG CMemoryMappedFile::AddRef() { return ++refs_; }

ULONG CMemoryMappedFile::Release() {
  // The count is kept in a local because refs_ is gone after the delete.
  const ULONG n = --refs_;
  if (n == 0) delete this;
  return n;
}

CMemoryMappedFile::~CMemoryMappedFile() {
  if (mapping_ >= 0) CloseFile();
}

namespace {

// The size of the mapping: its descriptor's length.
std::uint64_t mappingSize(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

int protectionOf(unsigned long access) {
  // Copy access needs write protection too; mapView keeps its changes out of the file by mapping
  // it privately.
  if (access & (FILE_MAP_WRITE | FILE_MAP_COPY)) return PROT_READ | PROT_WRITE;
  return PROT_READ;
}

}  // namespace

long CMemoryMappedFile::Open(const QString& name, int fd, unsigned long protect, std::uint64_t maximumSize,
                             unsigned long bytesToMap, unsigned long access, std::uint64_t offset) {
  if (mapping_ >= 0) CloseFile();  // an object holds one mapping at a time
  int mapping = -1;
  int err = 0;
  const bool writable = protect == PAGE_READWRITE;
  if (fd < 0) {
    // Anonymous memory, as a mapping of the paging file.
    mapping = memfd_create(name.isEmpty() ? "veyra-mapping" : QFile::encodeName(name).constData(), MFD_CLOEXEC);
    if (mapping < 0 || maximumSize == 0 || ftruncate(mapping, static_cast<off_t>(maximumSize)) != 0)
      err = mapping < 0 ? errno : (maximumSize == 0 ? EINVAL : errno);
  } else {
    // Working on a duplicate leaves the caller's descriptor open, and the caller may close it
    // without harming the mapping.
    mapping = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (mapping < 0) {
      err = errno;
    } else {
      const std::uint64_t size = mappingSize(mapping);
      // A maximumSize of 0 stands for the file's present size. A larger one extends the file
      // itself: 10000 on a writable 4096-byte file makes it 10000 bytes long, while a read-only
      // mapping fails with EACCES.
      if (maximumSize == 0 && size == 0)
        err = EINVAL;  // an empty file cannot be mapped
      else if (maximumSize > size && (!writable || ftruncate(mapping, static_cast<off_t>(maximumSize)) != 0))
        err = writable ? errno : EACCES;
    }
  }
  if (err) {
    if (mapping >= 0) ::close(mapping);
    mapping_ = -1;
    VEYRA_LOG(veyra::LogLevel::Error,
              QStringLiteral("Error: Opening MemoryMappedFile failed, LastError: %1 !").arg(err));
    return 0;
  }
  mapping_ = mapping;
  // A leftover view with the same offset and size would make mapView report success without
  // mapping the new descriptor.
  clearViews();
  return MapViewOfFile(access, offset, bytesToMap);
}

long CMemoryMappedFile::Attach(int mapping, unsigned long bytesToMap, unsigned long access, std::uint64_t offset) {
  if (mapping_ >= 0 && mapping_ != mapping) CloseFile();
  mapping_ = mapping;
  clearViews();
  return MapViewOfFile(access, offset, bytesToMap);
}

void CMemoryMappedFile::clearViews() {
  for (View& v : views_) v = View{};
}

long CMemoryMappedFile::mapView(View& v, unsigned long access, std::uint64_t offset, unsigned long bytes) {
  if (v.address && v.offset == offset && v.size == bytes) return 1;
  // The old view goes before the new range is checked, so its address is invalid even if the new
  // mapping fails.
  if (!unmapView(v)) return 0;
  const std::uint64_t total = mapping_ >= 0 ? mappingSize(mapping_) : 0;
  int err = mapping_ < 0 ? EBADF : 0;
  // offset > total is tested first so that total - offset cannot wrap. Zero bytes means up to the
  // end, which at offset == total would be an empty range that mmap refuses.
  if (!err && (offset > total || (bytes == 0 && offset == total) || bytes > total - offset)) err = EINVAL;
  const std::size_t length = bytes ? bytes : static_cast<std::size_t>(total - offset);
  const long page = sysconf(_SC_PAGESIZE);
  // mmap takes only page-aligned offsets. With 4096-byte pages, 100 bytes at offset 5000 map 1004
  // bytes from offset 4096, and the address handed out is 904 bytes into them.
  const std::uint64_t aligned = offset / static_cast<std::uint64_t>(page) * static_cast<std::uint64_t>(page);
  const std::size_t delta = static_cast<std::size_t>(offset - aligned);
  void* base = MAP_FAILED;
  if (!err) {
    const int flags = (access & FILE_MAP_COPY) && !(access & FILE_MAP_WRITE) ? MAP_PRIVATE : MAP_SHARED;
    base = mmap(nullptr, length + delta, protectionOf(access), flags, mapping_, static_cast<off_t>(aligned));
    if (base == MAP_FAILED) err = errno;
  }
  if (err) {
    VEYRA_LOG(veyra::LogLevel::Error, QStringLiteral("Error: Mapping view of file failed (%1 MB), LastError: %2 !")
                                          .arg(QString::number(static_cast<double>(bytes) / 1048576.0, 'f', 2))
                                          .arg(err));
    return 0;
  }
  v.base = base;
  v.mappedBytes = length + delta;
  v.address = static_cast<char*>(base) + delta;
  v.offset = offset;
  // Keeps the size as requested, so a repeated request for 0 bytes matches the existing view.
  v.size = bytes;
  closeHandle_ = true;
  return 1;
}

long CMemoryMappedFile::unmapView(View& v) {
  if (!v.address) return 1;
  // Needs the page-aligned base and the full mapped length, not the address handed out. If it
  // fails, the view is kept as it was.
  if (munmap(v.base, v.mappedBytes) != 0) {
    VEYRA_LOG(veyra::LogLevel::Error, QStringLiteral("Error: Mapping view of file failed, LastError: %1 !").arg(errno));
    return 0;
  }
  v = View{};
  return 1;
}

long CMemoryMappedFile::MapViewOfFile(unsigned long access, std::uint64_t offset, unsigned long bytes) {
  return mapView(views_[0], access, offset, bytes);
}
long CMemoryMappedFile::Map2ndViewOfFile(unsigned long access, std::uint64_t offset, unsigned long bytes) {
  return mapView(views_[1], access, offset, bytes);
}
long CMemoryMappedFile::UnmapViewOfFile() { return unmapView(views_[0]); }
long CMemoryMappedFile::Unmap2ndViewOfFile() { return unmapView(views_[1]); }

void CMemoryMappedFile::flushView(View& v, unsigned long start, unsigned long count) {
  // The usable length of the view, without the alignment bytes in front; an unmapped view gives 0.
  const std::size_t viewBytes =
      v.mappedBytes - static_cast<std::size_t>(static_cast<char*>(v.address) - static_cast<char*>(v.base));
  if (!v.address || start >= viewBytes) return;
  // A count of 0, or one past the end, means up to the end: in a 1000-byte view, start 900 with
  // count 500 flushes 100 bytes.
  const std::size_t n = count == 0 || count > viewBytes - start ? viewBytes - start : count;
  // msync wants a page-aligned start: widen the range down to the view's own base.
  char* from = static_cast<char*>(v.address) + start;
  const long page = sysconf(_SC_PAGESIZE);
  // Going back to the page start cannot pass the view's base, which is page-aligned itself. With
  // an address 904 bytes into the base and start 4000, the 4904th byte goes back 808 to 4096.
  const std::size_t back =
      static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(from) % static_cast<std::uintptr_t>(page));
  msync(from - back, n + back, MS_SYNC);
}

void CMemoryMappedFile::Flush(unsigned long start, unsigned long count) { flushView(views_[0], start, count); }
void CMemoryMappedFile::Flush2nd(unsigned long start, unsigned long count) { flushView(views_[1], start, count); }

void CMemoryMappedFile::CloseFile() {
  if (mapping_ < 0) return;
  unmapView(views_[0]);
  unmapView(views_[1]);
  // With closeHandle_ off, the views are unmapped but mapping_ keeps the open descriptor, which
  // Detach relies on.
  if (closeHandle_) {
    ::close(mapping_);
    mapping_ = -1;
  }
}

// Unmaps both views and gives the open descriptor to the caller, who has to close it; the result
// is -1 if there was none. closeHandle_ is switched back on so that the object closes the next
// descriptor it holds.
int CMemoryMappedFile::Detach() {
  closeHandle_ = false;
  CloseFile();
  const int handle = mapping_;
  mapping_ = -1;
  closeHandle_ = true;
  return handle;
}
