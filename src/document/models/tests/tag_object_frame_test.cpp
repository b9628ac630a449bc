// The frame of the stored design data objects: the record calls, the error records of
// failed calls and the explicit end.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>

#include "document/models/final_destroy_ptr.h"
#include "document/models/tag_object_frame.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "tagfile/bin_archiver.h"
#include "testsupport/temp_env.h"

namespace tag_object_frame_test {

namespace {

struct ITestRecord : IUnknown {
  VEYRA_INTERFACE(ITestRecord, IUnknown, "{0B6E8F61-3C0A-4E55-9D0A-6A64B2B0C111}")
  virtual HRESULT Destroy() = 0;
  virtual HRESULT GetFinalDestroyUnMshld(int* p) = 0;
  virtual HRESULT GetFinalDestroy(IFinalDestroy** p) = 0;
};

// Raised by the constructor and lowered by the destructor of CTestRecord, which lets a test see
// when the object really ends.
int g_alive = 0;

class CTestRecord : public ComObject<CTestRecord, ITestRecord, CQVErrorImpl, CTagObjectFrame<CTestRecord>> {
 public:
  // 1234 is 0x04D2; with the length bit 0x4000 it is 0x44D2, stored low byte first as d2 44. The 0
  // and the 100 (0x64) follow it in the expected heads as 00 00 and 64 00.
  CTestRecord() : ComObject(static_cast<short>(0x4000 | 1234), 0, 100) {
    ++g_alive;
    holdSelf();
  }
  ~CTestRecord() override { --g_alive; }
  HRESULT Destroy() override { return S_OK; }
  HRESULT GetFinalDestroyUnMshld(int*) override { return E_NOTIMPL; }
  HRESULT GetFinalDestroy(IFinalDestroy** p) override {
    if (!p) return E_POINTER;
    *p = this;
    // The caller receives a reference of its own, as COM asks of an interface returned through an
    // out parameter.
    AddRef();
    return S_OK;
  }
  void SaveAsTagObj(CBinFileArchiver* a) override { a->SaveValue(std::uint32_t{0xA1B2C3D4}); }
  void LoadAsTagObj(CBinFileArchiver* a) override { a->LoadValue(loaded); }
  std::uint64_t GetSavedBytes() override {
    // Must equal the size of the one 32-bit value SaveAsTagObj() writes; the expected heads carry
    // this 4 as their length.
    SetLength(4);
    return 4;
  }
  std::uint32_t loaded = 0;
};

// The local ComPtr lets go on return, which leaves the returned pointer as the owner that ends the
// record.
CFinalDestroyPtr<ITestRecord> makeRecord() {
  ComPtr<ITestRecord> p(new CTestRecord);
  return CFinalDestroyPtr<ITestRecord>(p);
}

ComPtr<ITagObject> tagOf(const CFinalDestroyPtr<ITestRecord>& r) {
  ComPtr<ITagObject> t;
  EXPECT_EQ(r->QueryInterface(iid_of<ITagObject>(), reinterpret_cast<void**>(t.ReleaseAndGetAddressOf())), S_OK);
  return t;
}

// Runs f on a new archive and returns the bytes of the file. The archive is closed before the file
// is read, so nothing f wrote is still waiting in it.
QByteArray written(const std::function<void(CBinFileArchiver*)>& f) {
  const QString path = veyra::test::freshDir("frame") + "/t.bin";
  {
    CBinFileArchiver a;
    a.Open(path, FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
    f(&a);
    a.Close();
  }
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

TEST(TagObjectFrame, OrdinaryReleasesNeverEndAnObjectItsOwnerHasNotEnded) {
  {
    auto r = makeRecord();
    ComPtr<ITagObject> t = tagOf(r);
    for (int i = 0; i < 5; ++i) t->Release();  // a holder releasing more often than it added
    EXPECT_EQ(g_alive, 1);
    // Puts back the five references released too often, so that the releases at the end of the
    // scope balance again.
    for (int i = 0; i < 5; ++i) t->AddRef();
  }
  EXPECT_EQ(g_alive, 0);
}

TEST(TagObjectFrame, HeadFormFollowsTheLengthBitOfTheMainID) {
  auto r = makeRecord();
  auto t = tagOf(r);
  t->UpdateMainID_COM(0);
  unsigned int head = 0;
  t->GetTagLength_COM(&head);
  // Without the length bit the head is three 2-byte fields and a 4-byte length: 6 + 4 = 10.
  EXPECT_EQ(head, 10u);
  const QByteArray legacy = written([&](CBinFileArchiver* a) { EXPECT_EQ(t->SaveTag_COM(a), S_OK); });
  EXPECT_EQ(legacy, QByteArray::fromHex("d2040000640004000000"));
  t->UpdateMainID_COM(1);
  const QByteArray current = written([&](CBinFileArchiver* a) { t->SaveTag_COM(a); });
  // With the bit set, the ID reads d2 44 instead of d2 04 and the length takes eight bytes, which
  // makes the head 14 bytes long.
  EXPECT_EQ(current, QByteArray::fromHex("d24400006400"
                                         "0400000000000000"));
}

TEST(TagObjectFrame, BothSaveFormsWriteTheSameBytesAndLoadReadsThemBack) {
  auto r = makeRecord();
  auto t = tagOf(r);
  const QByteArray a = written([&](CBinFileArchiver* ar) { t->SaveTagObj_COM(ar, VersionToSave_Current); });
  const QByteArray b =
      written([&](CBinFileArchiver* ar) { t->SaveTagObj_COM_NonThreadSafe(ar, VersionToSave_Current); });
  EXPECT_EQ(a, b);
  // The head of 14 bytes, with its 8-byte length, and the 4 bytes of the body.
  EXPECT_EQ(a.size(), 14 + 4);

  const QString path = veyra::test::freshDir("frame-load") + "/t.bin";
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(a);
  f.close();
  CBinFileArchiver in;
  in.Open(path, FileService_File64, CFile::modeRead);
  EXPECT_EQ(t->LoadTagObjFrom_COM(&in, 0), S_OK);
  EXPECT_EQ(static_cast<CTestRecord*>(r.get())->loaded, 0xA1B2C3D4u);
}

// Provokes two different failures, then reads them back: GetError() only looks at the newest
// record, while GetAllInfo() also removes it.
TEST(TagObjectFrame, FailedCallsLeaveRecordsReadNewestFirst) {
  auto r = makeRecord();
  auto t = tagOf(r);
  ComPtr<IQVError> e;
  r->QueryInterface(iid_of<IQVError>(), reinterpret_cast<void**>(e.ReleaseAndGetAddressOf()));
  int n = 0;
  EXPECT_EQ(e->GetError(&n), E_POINTER);  // nothing stored yet

  EXPECT_EQ(t->SaveTag_COM(nullptr), E_FAIL);  // error 7
  const QString path = veyra::test::freshDir("frame-short") + "/short.bin";
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  // Only the two ID bytes are there; the head they announce would need 14.
  f.write(QByteArray::fromHex("d244"));
  f.close();
  CBinFileArchiver in;
  in.Open(path, FileService_File64, CFile::modeRead);
  EXPECT_EQ(t->LoadTagObj_COM(&in), E_FAIL);  // the head runs past the end

  EXPECT_EQ(e->GetError(&n), S_OK);
  int again = 0;
  e->GetError(&again);
  EXPECT_EQ(n, again);  // GetError keeps the record
  _QVComError rec;
  EXPECT_EQ(e->GetAllInfo(&rec), S_OK);
  EXPECT_EQ(rec.inErrNumber, n);
  // The second failure comes out first and the null archive's error 7 after it, which shows the
  // order.
  EXPECT_NE(rec.inErrNumber, 7);
  EXPECT_EQ(e->GetAllInfo(&rec), S_OK);
  EXPECT_EQ(rec.inErrNumber, 7);
  // Both records have been taken, so the store is as empty as at the start.
  EXPECT_EQ(e->GetAllInfo(&rec), E_POINTER);
}

TEST(TagObjectFrame, DeepSizeOfAnUnknownFormLeavesTheOutValue) {
  auto r = makeRecord();
  auto t = tagOf(r);
  // A value that none of the calls would produce, so an untouched out parameter can be told from
  // one set to 0 or 4.
  std::uint64_t bytes = 77;
  EXPECT_EQ(t->GetDeepSavedBytes_COM(&bytes, static_cast<_EVersionToSave>(5)), S_OK);
  EXPECT_EQ(bytes, 77u);
  EXPECT_EQ(t->GetDeepSavedBytes_COM(&bytes, VersionToSave_3_00), S_OK);
  EXPECT_EQ(bytes, 0u);
  EXPECT_EQ(t->GetDeepSavedBytes_COM(&bytes, VersionToSave_Current), S_OK);
  // The 4 is what GetSavedBytes() returns for the body; the 14 bytes of the head are not in it.
  EXPECT_EQ(bytes, 4u);
}

}  // namespace

}  // namespace tag_object_frame_test
