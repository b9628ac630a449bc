// Undo storage: design blocks in strips, redo copies, tag objects and buffers.
#include <QStringList>
#include <thread>

#include "framework/interfaces/base_color.h"
#include "framework/interfaces/tag_object.h"
#include "platform/log_hook.h"
#include "storage_fixture.h"

namespace veyra::storage::test {
namespace {

using UndoStorage = StorageTest;

class LogCapture {
 public:
  LogCapture() {
    // The handler holds the address of this object, so it must be taken out again before the
    // object goes. It keeps the text alone and drops the level.
    previous_ = setPlatformLogHandler([this](LogLevel, const char*, int, const QString& text) { lines << text; });
  }
  ~LogCapture() { setPlatformLogHandler(previous_); }
  QStringList lines;

 private:
  PlatformLogHandler previous_;
};

TEST_F(UndoStorage, BlocksWiderThanTheLineBuffersComeBackStripByStripForUndoAndRedo) {
  for (_EPixmapType type : {PixmapType_L08Compressed, PixmapType_L08Expanded, PixmapType_L12Expanded,
                            PixmapType_L12Compressed, PixmapType_TrCCompressed}) {
    SCOPED_TRACE(type);
    // Each round's model has to be number 0 again, because the copies below name it by that index.
    cmdMgr->design->container->models.clear();
    FakeModel& m = cmdMgr->design->addModel(type, 12, 6);
    _CmdHandle h = open(unsigned(type));
    m.fill(1);
    const std::vector<std::uint32_t> before = m.pixels;
    ASSERT_EQ(undo->CopyBlockToStorage(&h, 1, 1, 0, 2, 1, 7, 4), S_OK);  // strips of 3, 3 and 1
    m.fill(2);
    const std::vector<std::uint32_t> after = m.pixels;
    // Takes the rectangles from the undo entries and stores the pixels the model has now. It
    // therefore has to run after the change and before the undo.
    ASSERT_EQ(undo->CopySameRedoBlocksToStorageAsUndoBlocksAreStored(&h), S_OK);

    cmdMgr->design->repeater->writes = 0;
    ASSERT_EQ(undo->CopyBlocksFromStorage(&h, 1), S_OK);
    EXPECT_EQ(cmdMgr->design->repeater->writes, 3);
    for (int x = 0; x < 12; ++x)
      for (int y = 0; y < 6; ++y) {
        const bool inside = x >= 2 && x < 9 && y >= 1 && y < 5;
        ASSERT_EQ(m.at(x, y), (inside ? before : after)[std::size_t(x * 6 + y)]) << x << "," << y;
      }
    ASSERT_EQ(undo->CopyBlocksFromStorage(&h, 0), S_OK);
    EXPECT_EQ(m.pixels, after);
  }
}

TEST_F(UndoStorage, ASideDropCutsTheStoredHeightToTheDesign) {
  FakeModel& m = cmdMgr->design->addModel(PixmapType_L08Expanded, 4, 6);
  m.fill(3);
  cmdMgr->design->raw->drop = DropKind_Side;
  _CmdHandle h = open(1);
  ASSERT_EQ(undo->CopyBlockToStorage(&h, 1, 1, 0, 0, 0, 2, 10), S_OK);
  const QByteArray bytes = archiveBytes(*cmdMgr->undos[1]);
  unsigned int stored = 0;
  // Skips 4 + 13 + 16 = 33 bytes to reach the stored height, which must be the design's 6 and not
  // the 10 asked for.
  std::memcpy(&stored, bytes.constData() + 4 + 13 + 16, 4);  // count, entry head, place and width
  EXPECT_EQ(stored, 6u);
  // Two lines of 9 bytes plus 6 one-byte pixels give 4 + 13 + 24 + 30 = 71 bytes. Uncut lines of
  // 10 pixels would make it 79.
  EXPECT_EQ(bytes.size(), 4 + 13 + 24 + 2 * (9 + 6));
}

TEST_F(UndoStorage, MissingModelsStoreNothingAndStoredBlocksOfRemovedModelsAreReadOver) {
  cmdMgr->design->addModel(PixmapType_L08Compressed, 4, 4).fill(1);
  cmdMgr->design->container->models.push_back(nullptr);
  _CmdHandle h = open(1);
  ASSERT_EQ(undo->CopyBlockToStorage(&h, 1, 1, 1, 0, 0, 2, 2), S_OK);
  ASSERT_EQ(undo->CopyBlockToStorage(&h, 1, 2, 0, 0, 0, 2, 2), S_OK);  // no such package
  // Neither the removed model nor the refused package may leave half an entry behind: the file
  // holds just its four-byte count, still zero.
  EXPECT_EQ(archiveBytes(*cmdMgr->undos[1]), QByteArray(4, '\0'));

  ASSERT_EQ(undo->CopyBlockToStorage(&h, 1, 1, 0, 0, 0, 2, 2), S_OK);
  // The entry stays in the file after its model is gone, so reading has to step over its pixels
  // and still succeed.
  cmdMgr->design->container->models[0] = nullptr;
  EXPECT_EQ(undo->CopyBlocksFromStorage(&h, 1), S_OK);
  EXPECT_EQ(cmdMgr->design->repeater->writes, 0);
}

TEST_F(UndoStorage, UnknownEntriesAreLoggedAndPassedOver) {
  cmdMgr->design->addModel(PixmapType_L08Expanded, 4, 4).fill(1);
  _CmdHandle h = open(1);
  ASSERT_EQ(undo->CopyBlockToStorage(&h, 1, 1, 0, 0, 0, 2, 2), S_OK);
  // An entry of a tag this program does not know, appended by hand.
  CBinFileArchiver& a = *cmdMgr->undos[1];
  const std::uint64_t end = a.GetLength();
  a.Seek(std::int64_t(end), 0);
  a.SaveValue(4000);
  // The length counts the entry's own head: 4 bytes of tag, 8 of length and 1 of kind make 13,
  // plus 2 of content. A reader can pass over an unknown tag by this number alone.
  a.SaveValue(static_cast<unsigned long long>(13 + 2));
  a.SaveValue(char(1));
  a.SaveValue(short(0));
  // The count at the start has to be raised by hand as well, or reading would stop after the first
  // entry and not reach the new one.
  a.Seek(0, 0);
  a.SaveValue(2u);
  LogCapture log;
  EXPECT_EQ(undo->CopyBlocksFromStorage(&h, 1), S_OK);
  EXPECT_EQ(cmdMgr->design->repeater->writes, 1);
  EXPECT_EQ(log.lines, QStringList{"Error: Unknown Undo/Redo TagID found !"});
}

TEST_F(UndoStorage, TagObjectsLoadFromTheFirstEntryOfTheirKindAndVersion) {
  _CmdHandle h = open(1);
  auto colour = [](float x) {
    ComPtr<IBaseColor> c = createInstance<IBaseColor>(CLSID_BaseColor);
    if (c) c->SetXYZ(x, 50, 20);
    return c;
  };
  const ComPtr<IBaseColor> undone = colour(10), redone = colour(30), later = colour(40);
  ASSERT_TRUE(undone && redone && later);
  ASSERT_EQ(undo->CopyTagObjToStorage(&h, 1, undone.Get()), S_OK);
  ASSERT_EQ(undo->CopyTagObjToStorage(&h, 0, redone.Get()), S_OK);
  // A second undo entry for the same kind of object: the load below must still give 10 and not 40,
  // because the first match wins.
  ASSERT_EQ(undo->CopyTagObjToStorage(&h, 1, later.Get()), S_OK);

  float x = 0, y = 0, z = 0;
  const ComPtr<IBaseColor> target = colour(0);
  ASSERT_EQ(undo->CopyTagObjFromStorage(&h, 1, target.Get()), S_OK);
  target->GetXYZ(&x, &y, &z);
  EXPECT_NEAR(x, 10, 1e-3);
  ASSERT_EQ(undo->CopyTagObjFromStorage(&h, 0, target.Get()), S_OK);
  target->GetXYZ(&x, &y, &z);
  EXPECT_NEAR(x, 30, 1e-3);

  const ComPtr<IBaseColor> other = colour(5);
  ComPtr<ITagObject> tag;
  ASSERT_EQ(other.As(&tag), S_OK);
  short version = 0;
  tag->GetVersion_COM(&version);
  // With its version raised the object matches no stored entry. The load still reports S_OK, so
  // unchanged values are the only sign that nothing was found.
  tag->SetVersion_COM(short(version + 1));
  ASSERT_EQ(undo->CopyTagObjFromStorage(&h, 1, other.Get()), S_OK);  // no entry of that version
  other->GetXYZ(&x, &y, &z);
  EXPECT_NEAR(x, 5, 1e-3);
  EXPECT_EQ(undo->CopyTagObjToStorage(&h, 1, nullptr), E_FAIL);
}

TEST_F(UndoStorage, BuffersAreFoundByKindAndIdAndASecondOfTheSameIdIsLoggedOnce) {
  _CmdHandle h = open(1);
  LogCapture log;
  ASSERT_EQ(undo->CopyBufferToStorage(&h, 1, 5, "abc", 3), S_OK);
  ASSERT_EQ(undo->CopyBufferToStorage(&h, 0, 5, "r", 1), S_OK);
  // This repeats kind 1 with id 5 and is logged, yet the call succeeds. The redo buffer before it
  // has the same id but another kind, so it does not count as a repeat.
  ASSERT_EQ(undo->CopyBufferToStorage(&h, 1, 5, "xyz", 3), S_OK);
  ASSERT_EQ(undo->CopyBufferToStorage(&h, 1, 6, nullptr, 0), S_OK);
  EXPECT_EQ(log.lines, QStringList{"Warning: Buffer with same BufferID found more than one time in Storage !"});

  // The first buffer stored under an id wins, so id 5 gives abc and not xyz. An empty buffer and
  // one that was not stored both come back as null with size 0, so a caller cannot tell them
  // apart.
  const struct {
    char undo;
    unsigned int id;
    QByteArray expected;
  } cases[] = {{1, 5, "abc"}, {0, 5, "r"}, {1, 6, {}}, {0, 6, {}}, {1, 99, {}}};
  for (const auto& c : cases) {
    char* buffer = reinterpret_cast<char*>(1);
    unsigned int size = 7;
    ASSERT_EQ(undo->CopyBufferFromStorage(&h, c.undo, c.id, &buffer, &size), S_OK);
    EXPECT_EQ(QByteArray(buffer, int(size)), c.expected) << int(c.undo) << " " << c.id;
    EXPECT_EQ(buffer == nullptr, c.expected.isEmpty());
    CoTaskMemFree(buffer);
  }
}

// Jobs call from their worker threads while the command manager drops cached archives.
TEST_F(UndoStorage, CallsFromSeveralThreadsEachLandWhole) {
  _CmdHandle h = open(1);
  ComPtr<IStorageAdmin> admin;
  ASSERT_EQ(params.As(&admin), S_OK);
  std::vector<std::thread> jobs;
  for (unsigned int t = 0; t < 4; ++t)
    jobs.emplace_back([&, t] {
      _CmdHandle mine = h;
      for (unsigned int i = 0; i < 25; ++i) {
        // Each thread has its own range of ids, 0 to 24, 100 to 124 and so on, and each buffer
        // holds its own id. A lost, mixed or half-written entry therefore shows when it is read
        // back.
        const unsigned int id = t * 100 + i;
        undo->CopyBufferToStorage(&mine, 1, id, reinterpret_cast<const char*>(&id), sizeof id);
      }
    });
  // Dropping the cached archive in the middle of the writes forces the storage to fetch it from
  // the manager again, and the entries must still follow one another without gaps or overlap.
  for (int i = 0; i < 50; ++i) admin->ForgetCmd(1);
  for (std::thread& j : jobs) j.join();
  for (unsigned int t = 0; t < 4; ++t)
    for (unsigned int i = 0; i < 25; ++i) {
      const unsigned int id = t * 100 + i;
      char* buffer = nullptr;
      unsigned int size = 0;
      ASSERT_EQ(undo->CopyBufferFromStorage(&h, 1, id, &buffer, &size), S_OK);
      ASSERT_EQ(size, sizeof id);
      EXPECT_EQ(std::memcmp(buffer, &id, sizeof id), 0);
      CoTaskMemFree(buffer);
    }
}

TEST_F(UndoStorage, TheNoCommandIdHasNoUndoStorage) {
  // This id is refused with number 6, the number undoStorageFileName throws for an id without a
  // file, and not with 4574 as for a command that is not open.
  _CmdHandle none{kNoCmdID, 0};
  EXPECT_EQ(undo->CopyBufferToStorage(&none, 1, 1, "a", 1), E_FAIL);
  EXPECT_EQ(lastError(), 6);
}

}  // namespace
}  // namespace veyra::storage::test
