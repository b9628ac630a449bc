// Parameter files: the values in the order saved, their byte layout and damaged counts.
#include <QFile>

#include "platform/com_object.h"
#include "storage_fixture.h"
#include "tagfile/error_numbers.h"

namespace veyra::storage::test {
namespace {

using ParameterStorage = StorageTest;

// A file that cannot be opened gives the same empty array as an empty one. Reading goes through a
// handle of its own, so bytes still pending in an archive do not show here.
QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(ParameterStorage, ValuesComeBackInOrderAfterRewindAndTheFileHoldsExactlyTheirBytes) {
  _CmdHandle h = open(5);
  const char data[3] = {7, 8, 9};
  ASSERT_EQ(params->SaveBool(&h, 1), S_OK);
  ASSERT_EQ(params->SaveShort(&h, -2), S_OK);
  ASSERT_EQ(params->SaveLong(&h, 0x01020304), S_OK);
  ASSERT_EQ(params->SaveLongLong(&h, -3), S_OK);
  ASSERT_EQ(params->SaveFloat(&h, 1.5f), S_OK);
  ASSERT_EQ(params->SaveDouble(&h, -0.25), S_OK);
  ASSERT_EQ(params->SaveString(&h, QStringLiteral("ab")), S_OK);
  ASSERT_EQ(params->SaveString(&h, QString()), S_OK);
  ASSERT_EQ(params->SaveBuffer(&h, data, 3), S_OK);
  ASSERT_EQ(params->SaveBuffer(&h, nullptr, 0), S_OK);
  ASSERT_EQ(params->Rewind(&h), S_OK);  // also writes the pending bytes out

  // The values lie back to back, low byte first, with no type marks or padding: 50 bytes in all. A
  // string's count is in 16-bit units, not bytes, so "ab" is 2 followed by 61 00 and 62 00.
  const QByteArray expected = QByteArray::fromHex(
      "01"                // bool
      "feff"              // short -2
      "04030201"          // long
      "fdffffffffffffff"  // long long -3
      "0000c03f"          // float 1.5
      "000000000000d0bf"  // double -0.25
      "02000000"
      "61006200"  // "ab"
      "00000000"  // null string: the count only
      "03000000"
      "070809"      // buffer
      "00000000");  // empty buffer: the size only
  EXPECT_EQ(fileBytes(dir + "Parameter_5.par").toHex(), expected.toHex());

  char b = 0;
  short s = 0;
  int l = 0;
  long long ll = 0;
  float f = 0;
  double d = 0;
  QString text, empty;
  char* buffer = nullptr;
  unsigned int size = 99;
  ASSERT_EQ(params->LoadBool(&h, &b), S_OK);
  ASSERT_EQ(params->LoadShort(&h, &s), S_OK);
  ASSERT_EQ(params->LoadLong(&h, &l), S_OK);
  ASSERT_EQ(params->LoadLongLong(&h, &ll), S_OK);
  ASSERT_EQ(params->LoadFloat(&h, &f), S_OK);
  ASSERT_EQ(params->LoadDouble(&h, &d), S_OK);
  ASSERT_EQ(params->LoadString(&h, &text), S_OK);
  ASSERT_EQ(params->LoadString(&h, &empty), S_OK);
  EXPECT_EQ(std::tuple(b, s, l, ll, f, d, text),
            std::tuple(char(1), short(-2), 0x01020304, -3LL, 1.5f, -0.25, QString("ab")));
  EXPECT_TRUE(empty.isEmpty());
  ASSERT_EQ(params->LoadBuffer(&h, &buffer, &size), S_OK);
  ASSERT_EQ(size, 3u);
  EXPECT_EQ(QByteArray(buffer, 3), QByteArray(data, 3));
  CoTaskMemFree(buffer);
  // The variables still hold the address just freed and the size 3, so the two checks below pass
  // only if loading an empty buffer writes null and 0 itself.
  ASSERT_EQ(params->LoadBuffer(&h, &buffer, &size), S_OK);
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(size, 0u);

  // Past the end: the plug-in keeps its defaults.
  EXPECT_EQ(params->LoadLong(&h, &l), E_FAIL);
  EXPECT_EQ(lastError(), veyra::tagfile::err::EndOfFile);
}

// A stored count that reaches past the file is refused before anything is allocated.
TEST_F(ParameterStorage, DamagedCountsFailAsEndOfFileAndHandOutNoBuffer) {
  struct Case {
    const char* name;
    QByteArray bytes;
    bool string;
  };
  // Count 5 asks for ten bytes of text where four follow, and size 4 asks for one byte more than
  // the three there. The 2^32 - 1 cases would expose a length check whose own sum wraps in 32
  // bits.
  const Case cases[] = {
      {"string count beyond the file", QByteArray::fromHex("0500000061006200"), true},
      {"string count of 2^32 - 1", QByteArray::fromHex("ffffffff"), true},
      {"string cut inside its count", QByteArray::fromHex("0200"), true},
      {"buffer size beyond the file", QByteArray::fromHex("04000000010203"), false},
      {"buffer size of 2^32 - 1", QByteArray::fromHex("ffffffff00"), false},
  };
  unsigned int id = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    _CmdHandle h = open(++id);
    ASSERT_EQ(params->SaveBuffer(&h, c.bytes.constData(), 0), S_OK);  // makes the handle current
    ComPtr<CBinFileArchiver> a = cmdMgr->parameters[id];
    // Emptying the archive drops the size that the empty save wrote. The archive's own SaveBuffer
    // puts no size in front, so the damaged bytes stand at the very start of the file.
    a->Seek(0, 0);
    a->SetLength(0);
    a->SaveBuffer(c.bytes.constData(), UINT(c.bytes.size()));
    ASSERT_EQ(params->Rewind(&h), S_OK);
    if (c.string) {
      QString text = QStringLiteral("kept");
      EXPECT_EQ(params->LoadString(&h, &text), E_FAIL);
      EXPECT_EQ(text, QStringLiteral("kept"));
    } else {
      // The made-up address and size show that a failed load resets both, so a caller that frees
      // the buffer anyway frees null. A failed string load, in contrast, leaves its target as it
      // was.
      char* buffer = reinterpret_cast<char*>(1);
      unsigned int size = 1;
      EXPECT_EQ(params->LoadBuffer(&h, &buffer, &size), E_FAIL);
      EXPECT_EQ(buffer, nullptr);
      EXPECT_EQ(size, 0u);
    }
    EXPECT_EQ(lastError(), veyra::tagfile::err::EndOfFile);
  }
}

TEST_F(ParameterStorage, UnknownCommandsAndAnEndedCommandManagerFailWithCommandNotOpen) {
  _CmdHandle unknown{77, 0};
  // For id 77 the fake manager answers S_OK with a null archive, and the storage has to turn that
  // into 4574. A null handle is told apart by number 7.
  EXPECT_EQ(params->SaveBool(&unknown, 1), E_FAIL);
  EXPECT_EQ(lastError(), 4574);
  EXPECT_EQ(params->SaveBool(nullptr, 1), E_FAIL);
  EXPECT_EQ(lastError(), 7);

  _CmdHandle h = open(3);
  ASSERT_EQ(params->SaveBool(&h, 1), S_OK);
  // The fake manager keeps archive 3 in its map even now, so the next save can fail only if the
  // storage gave up the manager as well as its cache.
  ASSERT_EQ(cmdMgr->InformObservers(ObserverEvent_Destroy, nullptr, 0), S_OK);
  EXPECT_EQ(params->SaveBool(&h, 1), E_FAIL);  // the cached archive went with the manager
  EXPECT_EQ(lastError(), 4574);
}

TEST_F(ParameterStorage, ForgettingACommandDropsOnlyItsOwnCachedArchive) {
  _CmdHandle a = open(1), b = open(2);
  ASSERT_EQ(params->SaveShort(&a, 1), S_OK);
  ComPtr<IStorageAdmin> admin;
  ASSERT_EQ(params.As(&admin), S_OK);
  admin->ForgetCmd(2);
  // With the manager's entry gone, the next save can succeed only through the cached archive. Once
  // command 1 is forgotten, the storage has to ask the manager again and gets null.
  cmdMgr->parameters.erase(1);
  EXPECT_EQ(params->SaveShort(&a, 2), S_OK);  // still cached
  admin->ForgetCmd(1);
  EXPECT_EQ(params->SaveShort(&a, 3), E_FAIL);
  EXPECT_EQ(params->SaveShort(&b, 3), S_OK);
}

}  // namespace
}  // namespace veyra::storage::test

namespace veyra::storage::test {
namespace {

// Overrides nothing, unlike FakeSettings, so a request for the block width gets the stub's own
// answer, which the test needs to be a failure.
class FailingSettings
    : public ComObject<FailingSettings, veyra::test::GeneralSettingsStub, veyra::test::MemorySettingsStub> {};

TEST(StorageClass, IsFoundByBothProgIdsAndFailsWithTheSettingsFailureWithoutItsLineWidth) {
  CLSID byVersion{}, current{};
  ASSERT_EQ(CLSIDFromProgID("Tamblin.Storage.1", &byVersion), S_OK);
  ASSERT_EQ(CLSIDFromProgID("Tamblin.Storage", &current), S_OK);
  EXPECT_EQ(byVersion, CLSID_Storage);
  EXPECT_EQ(current, CLSID_Storage);

  const ComPtr<FailingSettings> settings = makeComObject<FailingSettings>();
  DllSetVeyraRegistry(settings.Get());
  ComPtr<IUndoRedoStorage> storage;
  const HRESULT failed = createInstance<IUndoRedoStorage>(CLSID_Storage, storage.ReleaseAndGetAddressOf());
  EXPECT_EQ(failed, E_FAIL);
  EXPECT_FALSE(storage);
  try {
    // Turns the plain HRESULT back into an exception, which must still carry the number and the
    // source file recorded while the object was being created.
    VEYRA_CHECK(failed, nullptr);
    ADD_FAILURE() << "nothing thrown";
  } catch (const CVeyraException& e) {
    EXPECT_EQ(e.errNumber(), CVeyraException::Unexpected);
    EXPECT_STREQ(e.sourceFile(), "storage.cpp") << "the settings call that failed, not the caller";
  }
  DllReleaseVeyraRegistry();
}

}  // namespace
}  // namespace veyra::storage::test
