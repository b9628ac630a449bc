// Damaged undo storage files: the step fails with a clear error and the design is untouched.
#include <functional>

#include "host/storage/error_numbers.h"
#include "storage_fixture.h"

namespace veyra::storage::test {
namespace {

// Writes nothing when the value would not fit. memcpy is used because the offsets are unaligned,
// for example 37 for the pixel size.
template <class T>
void put(QByteArray& b, qsizetype at, T v) {
  if (at + qsizetype(sizeof v) <= b.size()) std::memcpy(b.data() + at, &v, sizeof v);
}
// Has no bounds check, unlike put: the caller must know that the value lies inside the bytes.
template <class T>
T get(const QByteArray& b, qsizetype at) {
  T v{};
  std::memcpy(&v, b.constData() + at, sizeof v);
  return v;
}

// Offsets in the file of two blocks: the count, then each entry's head (tag, length,
// flag), its fields and its first line record.
constexpr qsizetype kLength = 4 + 4, kFlag = 4 + 12, kBytesPerPixel = 4 + 13 + 20;
// With a 4 byte count, a 13 byte head and 24 bytes of fields, the first line record starts at 41:
// its compressed flag there, the used size at 42, the uncompressed size at 46 and the data at 50.
constexpr qsizetype kLine = 4 + 13 + 24, kUsed = kLine + 1, kUncompressed = kLine + 5, kData = kLine + 9;

// Records two good undo blocks for command 1, then lets each test damage a copy of that file and
// restore it as command 2.
class DamagedUndoStorage : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    model = &cmdMgr->design->addModel(PixmapType_L08Compressed, 12, 6);
    model->fill(1);
    _CmdHandle h = open(1);
    // The two blocks cover columns 0 to 4 and 6 to 10 of the 12, over all 6 rows.
    ASSERT_EQ(undo->CopyBlockToStorage(&h, 1, 1, 0, 0, 0, 5, 6), S_OK);
    ASSERT_EQ(undo->CopyBlockToStorage(&h, 1, 1, 0, 6, 0, 5, 6), S_OK);
    good = archiveBytes(*cmdMgr->undos[1]);
    // The model now differs from the stored blocks, so even a partial restore would show in its
    // pixels.
    model->fill(2);
  }
  // Opens the bytes as command 2's undo storage file.
  _CmdHandle install(const QByteArray& bytes) {
    // A new name for each call, so a file still open from an earlier case is not overwritten.
    const QString path = dir + QStringLiteral("damaged_%1.sto").arg(++installed);
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    f.close();
    ComPtr<CBinFileArchiver> a(static_cast<CBinFileArchiver*>(CArchiver::CreateArchiver(ArchiverType_Binary)));
    a->Open(path, FileService_File64, CFile::modeReadWrite);
    cmdMgr->undos[2] = a;
    ComPtr<IStorageAdmin> admin;
    params.As(&admin);
    // Each case reuses command id 2; without this the storage could go on using the archive cached
    // for the previous case.
    admin->ForgetCmd(2);
    return _CmdHandle{2, 0};
  }
  // An entry's length counts from its tag and includes the head, so the second entry starts at 4,
  // after the count, plus the first length.
  qsizetype secondEntry() const { return 4 + qsizetype(get<unsigned long long>(good, kLength)); }

  int installed = 0;
  FakeModel* model = nullptr;
  QByteArray good;
};

// The control case: it shows that install gives a usable file, so failures in the other tests come
// from the damage.
TEST_F(DamagedUndoStorage, TheGoodFileWritesBothBlocksBack) {
  _CmdHandle h = install(good);
  ASSERT_EQ(undo->CopyBlocksFromStorage(&h, 1), S_OK);
  EXPECT_EQ(cmdMgr->design->repeater->writes, 4);  // two strips each
}

TEST_F(DamagedUndoStorage, EveryDamageFailsTheStepAndChangesNothing) {
  const struct {
    const char* name;
    std::function<void(QByteArray&)> damage;
  } cases[] = {
      {"shorter than its count", [](QByteArray& b) { b.truncate(2); }},
      {"cut inside the first entry", [](QByteArray& b) { b.truncate(30); }},
      {"cut in the last line", [](QByteArray& b) { b.chop(1); }},
      {"count above its entries", [](QByteArray& b) { put(b, 0, 3u); }},
      {"count of 2^32 - 1", [](QByteArray& b) { put(b, 0, 0xFFFFFFFFu); }},
      {"entry length below its head", [](QByteArray& b) { put(b, kLength, 5ull); }},
      {"entry length beyond the file", [](QByteArray& b) { put(b, kLength, ~0ull); }},
      {"entry length cutting its lines", [](QByteArray& b) { put(b, kLength, 50ull); }},
      {"undo flag of neither kind", [](QByteArray& b) { b[kFlag] = 7; }},
      {"unknown pixel size", [](QByteArray& b) { put(b, kBytesPerPixel, 3); }},
      {"line of another height", [](QByteArray& b) { put(b, kUncompressed, 5u); }},
      {"used size beyond the entry", [](QByteArray& b) { put(b, kUsed, 0x7FFFFFFFu); }},
      {"compressed flag of neither kind", [](QByteArray& b) { b[kLine] = 2; }},
      {"line that does not decode", [](QByteArray& b) { b[kData] = 0; }},  // uniform form, longer line
      {"width beyond the entry", [](QByteArray& b) { put(b, kBytesPerPixel - 8, 0xFFFFFFFFu); }},
  };
  // Taken after the refill, so comparing with it proves that no stored pixel came back.
  const std::vector<std::uint32_t> changed = model->pixels;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh copy, so damage does not add up.
    QByteArray bytes = good;
    c.damage(bytes);
    _CmdHandle h = install(bytes);
    EXPECT_EQ(undo->CopyBlocksFromStorage(&h, 1), E_FAIL);
    EXPECT_EQ(lastError(), err::DamagedUndoStorage);
    EXPECT_EQ(cmdMgr->design->repeater->writes, 0);
    EXPECT_EQ(model->pixels, changed);
  }
}

TEST_F(DamagedUndoStorage, ADamagedLaterBlockKeepsTheEarlierOneFromBeingWritten) {
  QByteArray bytes = good;
  // Four bytes before the pixel size lies the height: 9 rows do not fit the model's 6. The first
  // block is intact, so zero writes means that the later block was checked before the first was
  // written.
  put(bytes, secondEntry() + kBytesPerPixel - 4, 9);
  _CmdHandle h = install(bytes);
  EXPECT_EQ(undo->CopyBlocksFromStorage(&h, 1), E_FAIL);
  EXPECT_EQ(cmdMgr->design->repeater->writes, 0);
}

TEST_F(DamagedUndoStorage, AppendingToADamagedFileFailsInsteadOfOverwritingIt) {
  QByteArray bytes = good;
  // The length field follows the 4 byte tag. Appending has to get past this entry to find the end,
  // so it must fail there and leave the file byte for byte as it was.
  put(bytes, secondEntry() + 4, ~0ull);
  _CmdHandle h = install(bytes);
  EXPECT_EQ(undo->CopyBufferToStorage(&h, 1, 1, "a", 1), E_FAIL);
  EXPECT_EQ(lastError(), err::DamagedUndoStorage);
  EXPECT_EQ(archiveBytes(*cmdMgr->undos[2]), bytes);
}

}  // namespace
}  // namespace veyra::storage::test
