// The memory-mapped file on mmap.
#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <cstring>

#include "framework/interfaces/mem_mapped_file.h"
#include "platform/com_ptr.h"
#include "testsupport/tag_test_support.h"

namespace memory_mapped_file_test {

using namespace tagtest;

namespace {
// The object comes out through a raw pointer that starts as null; wrapping it before returning
// means no test body handles the bare pointer.
ComPtr<IMemMappedFile> makeMapping() {
  IMemMappedFile* raw = nullptr;
  CreateMemMappedFile(&raw);
  return ComPtr<IMemMappedFile>::adopt(raw);
}
}  // namespace

TEST(MemoryMappedFile, ViewsOfAFile) {
  const QString path = veyra::test::freshDir("mmap") + "/big.tmp";
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  auto m = makeMapping();
  // The new file is empty, so the size 3 * 65536 is what makes room for the later views; the first
  // view covers only its first 65536 bytes.
  ASSERT_EQ(m->Open("", fd, PAGE_READWRITE, 3 * 65536, 65536, FILE_MAP_WRITE, 0), 1);
  ::close(fd);  // the mapping keeps its own descriptor
  void* first = m->GetBuffer();
  ASSERT_NE(first, nullptr);
  // The request asks for read access, yet the writable view has to stay in place: the memcpy below
  // writes through the same pointer.
  EXPECT_EQ(m->MapViewOfFile(FILE_MAP_READ, 0, 65536), 1) << "same offset and size: no new mapping";
  EXPECT_EQ(m->GetBuffer(), first);
  std::memcpy(first, "head", 4);

  // mmap itself takes only page-aligned offsets, so the buffer must point into a larger mapping,
  // at exactly byte 65546, where the last check looks for "tail".
  ASSERT_EQ(m->Map2ndViewOfFile(FILE_MAP_WRITE, 65536 + 10, 100), 1) << "offsets need not be page-aligned";
  std::memcpy(m->Get2ndBuffer(), "tail", 4);
  m->Flush(0, 0);
  m->Flush(70000, 10);  // beyond the view: nothing
  m->Flush2nd(0, 4);
  EXPECT_EQ(m->MapViewOfFile(FILE_MAP_WRITE, 2 * 65536, 0), 1);
  // Byte 196608 is the first one past the mapping. The failed call also gives up the earlier
  // second view, so its buffer becomes null.
  EXPECT_EQ(m->Map2ndViewOfFile(FILE_MAP_READ, 3 * 65536, 1), 0) << "beyond the mapping";
  EXPECT_EQ(m->Get2ndBuffer(), nullptr);

  // The detached handle outlives CloseFile on its old owner, and a second object can map four
  // bytes through it.
  const int handle = m->Detach();
  ASSERT_GE(handle, 0);
  EXPECT_EQ(m->GetBuffer(), nullptr);
  m->CloseFile();
  auto other = makeMapping();
  ASSERT_EQ(other->Attach(handle, 4, FILE_MAP_READ, 65536 + 10), 1);
  EXPECT_EQ(std::memcmp(other->GetBuffer(), "tail", 4), 0);
  other->CloseFile();

  const QByteArray bytes = readAll(path);
  ASSERT_EQ(bytes.size(), 3 * 65536);
  EXPECT_EQ(bytes.left(4), "head");
  EXPECT_EQ(bytes.mid(65536 + 10, 4), "tail");
}

TEST(MemoryMappedFile, AnonymousMemoryAndFailures) {
  auto m = makeMapping();
  ASSERT_EQ(m->Open("scratch", -1, PAGE_READWRITE, 1 << 20, 0, FILE_MAP_ALL_ACCESS, 0), 1);
  // Writing the last byte shows that a view size of 0 covered the whole megabyte.
  static_cast<char*>(m->GetBuffer())[(1 << 20) - 1] = 1;
  EXPECT_EQ(m->UnmapViewOfFile(), 1);
  // Unmapping when nothing is mapped still counts as success.
  EXPECT_EQ(m->UnmapViewOfFile(), 1);

  const QString path = veyra::test::freshDir("mmapfail") + "/empty.tmp";
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CREAT, 0600);
  auto empty = makeMapping();
  EXPECT_EQ(empty->Open("", fd, PAGE_READONLY, 0, 0, FILE_MAP_READ, 0), 0) << "an empty file cannot be mapped";
  EXPECT_EQ(empty->Open("", fd, PAGE_READONLY, 100, 0, FILE_MAP_READ, 0), 0) << "a read-only mapping cannot grow";
  ::close(fd);
}

}  // namespace memory_mapped_file_test
