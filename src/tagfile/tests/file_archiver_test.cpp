// The 64-bit file, the file archiver and its file helpers.
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>

#include "tagfile/file64.h"
#include "tagfile/file_exception.h"
#include "tagfile/header_archiver.h"
#include "tagfile/registry_archiver.h"
#include "tagfile/text_archiver.h"
#include "tagfile/xml_archiver.h"
#include "tagfile/xml_registry_archiver.h"
#include "testsupport/tag_test_support.h"

namespace file_archiver_test {

using namespace tagtest;

TEST(FileArchiver, CreateMakesMissingFoldersAndReadDoesNot) {
  const QString dir = veyra::test::freshDir("create");
  const QString path = dir + "/a/b/design.ziz";
  CBinFileArchiver reader;
  // Opening for reading reports the missing file with 4165.
  EXPECT_EQ(errorOf([&] { reader.Open(path, FileService_File64, CFile::modeRead); }), 4165);
  EXPECT_FALSE(QFileInfo::exists(dir + "/a"));

  CBinFileArchiver a;
  a.Open(path, FileService_File64, CFile::modeCreate | CFile::modeWrite);
  EXPECT_TRUE(a.IsOpen());
  // An archiver that already has a file refuses another Open, even of the same path, and keeps the
  // file it has: the title and Close below still work.
  EXPECT_EQ(errorOf([&] { a.Open(path, FileService_File64, CFile::modeRead); }), 4166);
  EXPECT_EQ(a.GetFileTitle(), "design.ziz");
  a.Close();
  EXPECT_TRUE(QFileInfo::exists(path));
}

TEST(FileArchiver, SeekGuardsTheEnd) {
  const QString path = veyra::test::freshDir("seek") + "/f.bin";
  writeAll(path, QByteArray(10, 'x'));
  CBinFileArchiver a;
  a.Open(path, FileService_File64, CFile::modeReadWrite | CFile::shareExclusive);
  EXPECT_EQ(a.Seek(10, CFile::begin), 10u);
  a.Seek(3, CFile::begin);
  // A refused seek does not go back to where it started. The position was 3 and is 10, the end,
  // afterwards, so a caller that handles the error must seek again before reading or writing.
  EXPECT_EQ(errorOf([&] { a.Seek(11, CFile::begin); }), 4164);
  EXPECT_EQ(a.GetPosition(), 10u);
  EXPECT_EQ(errorOf([&] { a.Seek(-11, CFile::end); }), 4164);  // before the start wraps to beyond the end
  // The third argument allows a position past the end.
  EXPECT_EQ(a.Seek(11, CFile::begin, true), 11u);
  // One back from 11 is 10, exactly the end, which needs no permission.
  EXPECT_EQ(a.Seek(-1, CFile::current), 10u);
}

TEST(FileArchiver, TheMemoryAndStdioServicesKeepToThirtyTwoBitPositions) {
  // Their files are those of 32-bit file classes: 4 GB and beyond is past their end also
  // where seeking beyond the end is allowed, and the service is left at its end.
  const QString path = veyra::test::freshDir("seek32") + "/f.txt";
  writeAll(path, QByteArray(10, 'x'));
  CBinFileArchiver memory;
  memory.Open("mem", FileService_Memory, 0);
  // Ten bytes give the memory service the same end as the file of the stdio service, so the loop
  // can expect the same positions of both.
  memory.SaveBuffer("0123456789", 10);
  CTextFileArchiver stdio;
  stdio.Open(path, FileService_Stdio, CFile::modeReadWrite);
  for (CFileArchiver* a : {static_cast<CFileArchiver*>(&memory), static_cast<CFileArchiver*>(&stdio)}) {
    SCOPED_TRACE(a == &memory ? "memory" : "stdio");
    a->Seek(3, CFile::begin);
    EXPECT_EQ(errorOf([&] { a->Seek(std::int64_t{1} << 32, CFile::begin, true); }), 4164);
    EXPECT_EQ(a->GetPosition(), 10u);
    a->Seek(3, CFile::begin);
    // 3 plus 4294967293 is 4294967296. The offset alone would fit in 32 bits, so it is the
    // resulting position that has to be checked.
    EXPECT_EQ(errorOf([&] { a->Seek((std::int64_t{1} << 32) - 3, CFile::current, true); }), 4164);
    EXPECT_EQ(errorOf([&] { a->Seek(std::int64_t{1} << 32, CFile::begin); }), 4164);
    // The highest 32-bit position is still accepted, one below the refused one.
    EXPECT_EQ(a->Seek(0xFFFFFFFF, CFile::begin, true), 0xFFFFFFFFu);
    EXPECT_EQ(a->Seek(4, CFile::begin), 4u);
  }
  // The 64-bit disk file goes on past 4 GB.
  stdio.Close();
  CBinFileArchiver disk;
  disk.Open(path, FileService_File64, CFile::modeRead);
  // The file has ten bytes, so this needs the permission to go past the end as well.
  EXPECT_EQ(disk.Seek(std::int64_t{1} << 32, CFile::begin, true), std::uint64_t{1} << 32);
}

TEST(FileArchiver, ByteOrderFromTheFirstTwoBytes) {
  const QString dir = veyra::test::freshDir("order");
  const struct {
    const char* bytes;
    // Two letters M in either case mean big-endian. An empty file, a single M, or an M followed by
    // another letter gives little-endian, so the second byte counts as much as the first.
    bool intel;
  } cases[] = {{"", true},    {"M", true},   {"MM", false}, {"mM", false},
               {"Mm", false}, {"mm", false}, {"MI", true},  {"II", true}};
  for (const auto& c : cases) {
    const QString path = dir + "/f" + QString::number(qHash(QByteArray(c.bytes)));
    writeAll(path, c.bytes);
    CHeaderBinFileArchiver a;
    a.Open(path, FileService_File64, CFile::modeRead);
    EXPECT_EQ(a.GetIntel(), c.intel) << c.bytes;
    // Looking at the mark does not move the reader: the position is 0 again, and the caller's
    // first read starts with the mark itself.
    EXPECT_EQ(a.GetPosition(), 0u);
    a.Close();
    EXPECT_EQ(readAll(path), QByteArray(c.bytes)) << "nothing is written when opening";
  }
}

TEST(FileArchiver, CreatePathDropsAFileName) {
  const QString dir = veyra::test::freshDir("createpath");
  EXPECT_TRUE(CFileArchiver::CreatePath(dir + "/a/b/file.ziz"));
  EXPECT_TRUE(QFileInfo(dir + "/a/b").isDir());
  EXPECT_FALSE(QFileInfo::exists(dir + "/a/b/file.ziz"));
  // The last part of the path is taken as a file name, so only c is made.
  EXPECT_TRUE(CFileArchiver::CreatePath(dir + "/c/d.e"));
  EXPECT_TRUE(QFileInfo(dir + "/c").isDir());
  EXPECT_FALSE(QFileInfo::exists(dir + "/c/d.e"));
  // An empty path has nothing to create and counts as success.
  EXPECT_TRUE(CFileArchiver::CreatePath(""));
  writeAll(dir + "/plain", "x");
  // A plain file stands where a folder is needed. This is answered with false, not with an
  // exception.
  EXPECT_FALSE(CFileArchiver::CreatePath(dir + "/plain/sub/x.ziz"));
}

TEST(FileArchiver, FactoryMakesEveryKnownType) {
  EXPECT_EQ(errorOf([] { CArchiver::CreateArchiver(static_cast<EArchiverType>(3)); }), 4220);
  EXPECT_EQ(errorOf([] { CArchiver::CreateArchiver(static_cast<EArchiverType>(4)); }), 4220);
  auto check = [](EArchiverType t, auto probe) {
    CArchiver* a = CArchiver::CreateArchiver(t);
    // The new archiver holds no reference of its own: after this one AddRef, a single Release
    // brings the count to 0. The probe has to come before that Release, as the pointer must not be
    // used afterwards.
    a->AddRef();
    EXPECT_NE(probe(a), nullptr) << t;
    EXPECT_EQ(a->Release(), 0u);
  };
  check(ArchiverType_Binary, [](CArchiver* a) { return dynamic_cast<CBinFileArchiver*>(a); });
  check(ArchiverType_Text, [](CArchiver* a) { return dynamic_cast<CTextFileArchiver*>(a); });
  check(ArchiverType_Registry, [](CArchiver* a) { return dynamic_cast<CRegistryArchiver*>(a); });
  check(ArchiverType_HeaderBinary, [](CArchiver* a) { return dynamic_cast<CHeaderBinFileArchiver*>(a); });
  check(ArchiverType_XMLFile, [](CArchiver* a) { return dynamic_cast<CXMLFileArchiver*>(a); });
  check(ArchiverType_XMLRegistry, [](CArchiver* a) { return dynamic_cast<CXMLRegistryArchiver*>(a); });
}

TEST(FileArchiver, SharingModesBetweenOpeners) {
  const QString path = veyra::test::freshDir("share") + "/f.bin";
  writeAll(path, "abc");
  // Gives 0 for a successful open and the cause otherwise. The file is local to the call, so an
  // attempt that succeeds is closed again and does not disturb the next one.
  auto opens = [&](UINT flags) {
    CFile64 f;
    CFileException fe;
    const bool ok = f.Open(path, flags, &fe);
    return ok ? 0 : fe.m_cause;
  };
  {
    CFile64 reader;
    ASSERT_TRUE(reader.Open(path, CFile::modeRead | CFile::shareDenyNone));
    EXPECT_EQ(opens(CFile::modeReadWrite | CFile::shareDenyNone), 0);
    // The reader denies nothing to others, and still the file counts as in use: an opener is
    // enough, whatever it shares.
    EXPECT_TRUE(CFileArchiver::FileInUse(path));
    EXPECT_TRUE(CFileArchiver::FileExists(path));
  }
  {
    CFile64 reader;
    ASSERT_TRUE(reader.Open(path, CFile::modeRead | CFile::shareDenyWrite));
    EXPECT_EQ(opens(CFile::modeRead | CFile::shareDenyNone), 0);
    EXPECT_EQ(opens(CFile::modeWrite | CFile::shareDenyNone), CFileException::sharingViolation);
    // Sharing is checked in both directions. The reader already open would allow another reader,
    // but the new one wants to deny reading, which clashes with the access the first one has.
    EXPECT_EQ(opens(CFile::modeRead | CFile::shareDenyRead), CFileException::sharingViolation);
  }
  {
    CFile64 writer;
    ASSERT_TRUE(writer.Open(path, CFile::modeWrite | CFile::shareExclusive));
    EXPECT_EQ(opens(CFile::modeRead | CFile::shareDenyNone), CFileException::sharingViolation);
    EXPECT_EQ(opens(CFile::modeCreate | CFile::modeWrite | CFile::shareDenyNone), CFileException::sharingViolation);
    // A reader outside the sharing reads what the writer holds; it is never a writer.
    CFile64 outside;
    ASSERT_TRUE(outside.Open(path, CFile::modeRead | CFile::shareUnlocked));
    char bytes[3] = {};
    EXPECT_EQ(outside.Read(bytes, 3), 3u);
    EXPECT_EQ(QByteArray(bytes, 3), "abc");
    // Opening outside the sharing is for reading only. Asking for write access with it fails, with
    // or without creating.
    EXPECT_NE(opens(CFile::modeReadWrite | CFile::shareUnlocked), 0);
    EXPECT_NE(opens(CFile::modeCreate | CFile::modeWrite | CFile::shareUnlocked), 0);
    EXPECT_FALSE(CFile64().Open(path + ".new", CFile::modeCreate | CFile::modeWrite | CFile::shareUnlocked));
    // The refusal comes before the file is made, so no empty file is left behind.
    EXPECT_FALSE(QFileInfo::exists(path + ".new"));
  }
  EXPECT_FALSE(CFileArchiver::FileInUse(path));
  EXPECT_FALSE(CFileArchiver::FileInUse(path + ".missing"));
  EXPECT_FALSE(CFileArchiver::FileExists(path + ".missing"));
  EXPECT_EQ(readAll(path), "abc") << "a refused create must not truncate";
}

TEST(FileArchiver, FileInUseSeesAnotherProcess) {
  const QString path = veyra::test::freshDir("inuse") + "/f.bin";
  writeAll(path, "abc");
  // One pipe tells the parent that the child has tried to open the file, the other tells the child
  // to finish. Without the first, the parent could look before the file is open; without the
  // second, the child could be gone too early.
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t child = fork();
  if (child == 0) {
    CFile64 f;
    // The child sends its result as a byte, because a failed expectation in the child process
    // would not reach the parent's test result.
    const char ok = f.Open(path, CFile::modeRead | CFile::shareDenyNone) ? 1 : 0;
    (void)!write(ready[1], &ok, 1);
    // Blocks until the parent writes its byte, and so keeps the file open during the parent's
    // checks.
    char c;
    (void)!read(done[0], &c, 1);
    // _exit ends the child without running destructors or exit handlers, so the test program's own
    // clean-up happens in the parent only. The file is let go by the end of the process.
    _exit(0);
  }
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  EXPECT_EQ(ok, 1);
  EXPECT_TRUE(CFileArchiver::FileInUse(path));
  EXPECT_TRUE(CFileArchiver::FileExists(path));
  (void)!write(done[1], "x", 1);
  int status = 0;
  // The wait must come before the last check, since until the child has ended it may still have
  // the file open.
  waitpid(child, &status, 0);
  EXPECT_FALSE(CFileArchiver::FileInUse(path));
  for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
}

TEST(FileArchiver, AutoRemovedFileGoesWithTheArchiver) {
  const QString path = veyra::test::freshDir("autoremove") + "/tmp.ziz.tmp";
  {
    CBinFileArchiver a;
    a.Open(path, FileService_File64, CFile::modeCreate | CFile::modeWrite);
    // There is no call to Close: the file is removed when the archiver goes out of scope with it
    // still open.
    a.SetAutoRemovedFile();
    a.SaveValue(1);
  }
  EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(FileArchiver, DeleteRenameAndLength) {
  const QString dir = veyra::test::freshDir("helpers");
  writeAll(dir + "/a.ziz", "12345");
  writeAll(dir + "/b.ziz", "x");
  EXPECT_EQ(CFileArchiver::GetFileLength(dir + "/a.ziz"), 5u);
  EXPECT_EQ(errorOf([&] { CFileArchiver::GetFileLength(dir + "/none"); }), 4167);
  // A plain POSIX rename would replace the target without a word, so the refusal has to come from
  // the helper.
  EXPECT_EQ(errorOf([&] { CFileArchiver::RenameFile(dir + "/a.ziz", dir + "/b.ziz"); }), 4176);
  EXPECT_EQ(readAll(dir + "/b.ziz"), "x") << "an existing target is kept";
  CFileArchiver::RenameFile(dir + "/a.ziz", dir + "/c.ziz");
  EXPECT_EQ(readAll(dir + "/c.ziz"), "12345");
  CFileArchiver::DeleteFileW(dir + "/c.ziz");
  EXPECT_FALSE(QFileInfo::exists(dir + "/c.ziz"));
  try {
    CFileArchiver::DeleteFileW(dir + "/c.ziz");
    FAIL();
  } catch (const CVeyraException& e) {
    // The exception carries the archiver's own number, the cause from the file layer and the full
    // path, so a caller can tell a missing file from other reasons for a failed delete.
    EXPECT_EQ(e.errNumber(), 4175);
    EXPECT_EQ(e.fileExceptionCause(), CFileException::fileNotFound);
    EXPECT_EQ(e.text(), dir + "/c.ziz");
  }
}

namespace {
// The collector lives on the test's stack. Its reference counts are therefore fixed at 1 and never
// delete it; it has to outlive the FindAll call that uses it.
struct Collector : IFindFileCB {
  QStringList found;
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT FileFound(const QString& path) override {
    found << path;
    return S_OK;
  }
};
}  // namespace

TEST(FileArchiver, FindAllReportsFilesOnly) {
  const QString dir = veyra::test::freshDir("findall");
  writeAll(dir + "/one.ziz", "1");
  writeAll(dir + "/two.ziz", "2");
  writeAll(dir + "/other.txt", "3");
  // The folder's name matches the pattern too, so only the check for its kind keeps it out of the
  // result.
  QDir(dir).mkdir("sub.ziz");
  Collector c;
  CFileArchiver::FindAll(dir + "/*.ziz", &c);
  // The lists are compared in order, so the files must come sorted by name, each with its full
  // path.
  EXPECT_EQ(c.found, QStringList({dir + "/one.ziz", dir + "/two.ziz"}));
  c.found.clear();
  CFileArchiver::FindAll(dir + "/*.none", &c);
  EXPECT_TRUE(c.found.isEmpty());
}

TEST(FileArchiver, MemoryServiceKeepsContentAcrossOpens) {
  CBinFileArchiver a;
  a.Open("params", FileService_Memory, 0);
  // IsOpen is false for the memory service even after Open, and saving works all the same. It
  // cannot be used to decide whether a memory archiver is ready.
  EXPECT_FALSE(a.IsOpen());
  a.SaveValue(7);
  a.Close();
  a.Open("params", FileService_Memory, 0);
  // The explicit seek makes the load start at the first byte, whatever position the second Open
  // leaves.
  a.Seek(0, CFile::begin);
  int v = 0;
  a.LoadValue(v);
  EXPECT_EQ(v, 7);

  auto* buffer = static_cast<unsigned char*>(std::malloc(4));
  std::memcpy(buffer, "\x2A\0\0\0", 4);
  // The attached buffer takes the place of the earlier content, and reading starts at its
  // beginning without a seek. The bytes 2A 00 00 00 are 42 in little-endian order, the order this
  // archiver has without SetIntel.
  a.MemFileAttach(buffer, 4, 0);
  a.LoadValue(v);
  EXPECT_EQ(v, 42);
  // The load has used all four bytes, so another int would need eight. With a growth of 0 the
  // buffer cannot be enlarged, and the save fails.
  EXPECT_EQ(errorOf([&] { a.SaveValue(1); }), 4163) << "a fixed buffer does not grow";
  unsigned char* back = a.MemFileDetach();
  // Detaching hands back the very pointer that was attached, so the test frees it with free, to
  // match its malloc.
  EXPECT_EQ(back, buffer);
  std::free(back);

  CBinFileArchiver disk;
  EXPECT_EQ(disk.MemFileDetach(), nullptr);
  // Without the memory service, detaching quietly gives null while attaching is an error.
  EXPECT_EQ(errorOf([&] { disk.MemFileAttach(nullptr, 0, 0); }), 3);
}

TEST(FileArchiver, AttachToCFileTakesTheByteOrder) {
  const QString path = veyra::test::freshDir("attach") + "/f.ziz";
  writeAll(path, QByteArray("MM") + QByteArray(200, 0));
  auto* f = new CFile64;
  ASSERT_TRUE(f->Open(path, CFile::modeRead));
  CBinFileArchiver a;
  EXPECT_EQ(errorOf([&] { a.AttachToCFile(nullptr, false); }), 7);
  a.AttachToCFile(f, false);
  EXPECT_FALSE(a.GetIntel());
  CFile64 other;
  // The archiver already has a file, so a second one is refused.
  EXPECT_EQ(errorOf([&] { a.AttachToCFile(&other, false); }), 4166);
}

TEST(FileArchiver, AttachedFileWithoutAMarkIsLittleEndian) {
  const QString dir = veyra::test::freshDir("attachshort");
  for (const char* bytes : {"", "M"}) {
    const QString path = dir + "/f" + QString::number(qstrlen(bytes));
    writeAll(path, bytes);
    auto* f = new CFile64;
    ASSERT_TRUE(f->Open(path, CFile::modeRead));
    CBinFileArchiver a;
    // Big-endian is set first so that the expected little-endian can only come from attaching: a
    // file too short for a mark resets the order and does not keep the earlier setting.
    a.SetIntel(false);
    a.AttachToCFile(f, false);
    EXPECT_TRUE(a.GetIntel()) << qstrlen(bytes) << " bytes";
  }
}

}  // namespace file_archiver_test
