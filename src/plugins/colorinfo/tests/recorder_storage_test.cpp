// The recorded job kept by the host's parameter storage: saved by one command object and
// loaded by another, as the host does for a run, an undo or a redo; the pixel-job rule on
// the loaded record; damaged records.
#include <gtest/gtest.h>

#include <QtEndian>

#include "fake_color_info_command.h"
#include "framework/interfaces/storage.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "host/storage/scratch_files.h"
#include "marker_tag_object.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/error_record.h"
#include "testsupport/settings_stubs.h"
#include "testsupport/temp_env.h"

namespace veyra::colorinfo::test {
namespace {

constexpr unsigned int kCmdId = 41;

// The command manager's side of the storage: one command with a real scratch parameter file.
class OneCommandMgr final
    : public ComObject<OneCommandMgr, ICommandMgrStorageAccess, CQVErrorImpl, CObserverImpl<OneCommandMgr>> {
 public:
  OneCommandMgr() : ComObject(true) {}
  ComPtr<CBinFileArchiver> parameters;
  HRESULT GetParameterArchive(unsigned int id, CBinFileArchiver** out) override {
    *out = nullptr;
    if (id == kCmdId) parameters.CopyTo(out);
    return S_OK;
  }
  HRESULT GetUndoStorageArchive(unsigned int, CBinFileArchiver** out) override {
    *out = nullptr;
    return S_OK;
  }
  HRESULT GetPatternOfCmd(_CmdHandle*, IPattern** out) override {
    *out = nullptr;
    return S_OK;
  }
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }
};

// The storage reads its block width from the settings store.
class StorageSettings final
    : public ComObject<StorageSettings, veyra::test::GeneralSettingsStub, veyra::test::MemorySettingsStub> {
 public:
  HRESULT GetUndoRedoStorageBlockWidth(unsigned int* width) override {
    *width = 8;
    return S_OK;
  }
};

class JobOnHostStorage : public ::testing::Test {
 protected:
  void SetUp() override {
    DllSetVeyraRegistry(settings.Get());
    ASSERT_EQ(createInstance<IParameterStorage>(CLSID_Storage, params.ReleaseAndGetAddressOf()), S_OK);
    ComPtr<IStorageAdmin> admin;
    ASSERT_EQ(params.As(&admin), S_OK);
    ASSERT_EQ(admin->Init(cmdMgr.Get()), S_OK);
    cmdMgr->parameters =
        storage::createParameterArchive(veyra::test::freshDir(QStringLiteral("colorinfo")) + QLatin1Char('/'), kCmdId);
  }
  void TearDown() override {
    cmdMgr->RemoveAllObservers();
    DllReleaseVeyraRegistry();
  }

  // A command object as the host makes one: connected to the storage, with the command's handle.
  std::unique_ptr<CommandHolder> connected() {
    auto c = std::make_unique<CommandHolder>();
    DWORD cookie = 0;
    c->cmd->connectionPoint<IParameterStorage>().Advise(params.Get(), &cookie);
    _CmdHandle h{kCmdId, 0};
    EXPECT_EQ(c->cmd->InitCommand(&h, JobKind_DoCmd), S_OK);
    EXPECT_EQ(c->cmd->SetDstPath(-1, QStringLiteral("/designs/out.ziz")), S_OK);
    return c;
  }
  // What the command manager does around UpdateParameter, and the worker before LoadParameter.
  void rewind() { cmdMgr->parameters->Seek(0, 0); }
  HRESULT save(FakeColorInfoCommand& cmd) {
    rewind();
    const HRESULT hr = cmd.UpdateParameter();
    rewind();
    return hr;
  }
  // Writes a record as a damaged parameter file would hold it.
  void storeRecord(const QByteArray& bytes, int code) {
    rewind();
    _CmdHandle h{kCmdId, 0};
    ASSERT_EQ(params->SaveString(&h, QStringLiteral("/designs/out.ziz")), S_OK);
    ASSERT_EQ(params->SaveBuffer(&h, bytes.constData(), static_cast<unsigned int>(bytes.size())), S_OK);
    ASSERT_EQ(params->SaveLong(&h, code), S_OK);
    rewind();
  }

  ComPtr<StorageSettings> settings = makeComObject<StorageSettings>();
  ComPtr<OneCommandMgr> cmdMgr = makeComObject<OneCommandMgr>();
  ComPtr<IParameterStorage> params;
};

IUnknown* tag() {
  static const ComPtr<MarkerTagObject> object = makeComObject<MarkerTagObject>(3);
  return object.Get();
}

struct PixelCase {
  const char* name;
  std::function<void(CColorInfoJobRecorder&)> record;
  bool pixelJob;
};

TEST_F(JobOnHostStorage, ANewCommandObjectLoadsTheSameBytesCodeAndPixelRule) {
  const PixelCase cases[] = {
      {"30 with 0x10", [](auto& r) { r.RecordJob30(0x10, 1, QStringLiteral("n"), 0, 0); }, true},
      {"30 with 0x100", [](auto& r) { r.RecordJob30(0x100, 1, QString(), 0, 0); }, false},
      {"29 with 0x100", [](auto& r) { r.RecordJob29(0x100, 1, 2, tag(), {}, 0, 0, 0, 0, 0); }, true},
      {"29 with 0x10", [](auto& r) { r.RecordJob29(0x10, 1, 2, tag(), {}, 0, 0, 0, 0, 0); }, false},
      {"20", [](auto& r) { r.RecordJob20(1, 2, 3, 4); }, true},
      {"21", [](auto& r) { r.RecordJob21(1, 0, {5}, {6}); }, true},
      {"22", [](auto& r) { r.RecordJob22(1, 0, 2); }, true},
      {"31 with 0x10", [](auto& r) { r.RecordJob31(0x10, 1, QString(), 0); }, false},
  };
  for (const PixelCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto ui = connected();
    c.record(ui->cmd->recorder);
    const int code = ui->cmd->recorder.jobCode();
    ASSERT_EQ(save(*ui->cmd), S_OK);

    auto worker = connected();
    ASSERT_EQ(worker->cmd->LoadParameter(), S_OK)
        << veyra::test::errorText(static_cast<IVeyraCommand*>(worker->cmd.Get())).toStdString();
    EXPECT_EQ(archiveBytes(worker->cmd->recorder.archive()), archiveBytes(ui->cmd->recorder.archive()));
    EXPECT_EQ(worker->cmd->recorder.jobCode(), code);
    EXPECT_EQ(worker->cmd->recorder.isPixelJob(), c.pixelJob);
    EXPECT_EQ(worker->cmd->GetDstPath(-1), QStringLiteral("/designs/out.ziz"));
  }
}

TEST_F(JobOnHostStorage, APixelJobStaysOneWhenTheSameObjectLoadsAnotherJob) {
  auto ui = connected();
  auto worker = connected();
  ui->cmd->recorder.RecordJob30(0x10, 1, QString(), 0, 0);
  ASSERT_EQ(save(*ui->cmd), S_OK);
  ASSERT_EQ(worker->cmd->LoadParameter(), S_OK);
  ui->cmd->recorder.RecordJob6();
  ASSERT_EQ(save(*ui->cmd), S_OK);
  ASSERT_EQ(worker->cmd->LoadParameter(), S_OK);
  EXPECT_EQ(worker->cmd->recorder.jobCode(), 6);
  EXPECT_TRUE(worker->cmd->recorder.isPixelJob());
}

TEST_F(JobOnHostStorage, SavingKeepsTheArchiveForTheNextEdit) {
  auto ui = connected();
  ui->cmd->recorder.RecordJob10(QStringLiteral("Grün"), 3);
  const QByteArray before = archiveBytes(ui->cmd->recorder.archive());
  ASSERT_EQ(save(*ui->cmd), S_OK);
  EXPECT_EQ(archiveBytes(ui->cmd->recorder.archive()), before);
  ui->cmd->recorder.RecordJob9(1);  // the archive still takes jobs
  EXPECT_EQ(ui->cmd->recorder.jobCode(), 9);
}

TEST_F(JobOnHostStorage, ADamagedRecordLoadsAsNoJobAndNeverReadsPastItsBytes) {
  auto worker = connected();
  worker->cmd->recorder.RecordJob20(1, 2, 3, 4);  // whatever the object held before

  storeRecord(QByteArray(), 0);  // a command that recorded nothing
  ASSERT_EQ(worker->cmd->LoadParameter(), S_OK);
  EXPECT_EQ(worker->cmd->recorder.jobCode(), 0);
  EXPECT_EQ(worker->cmd->recorder.archive().GetLength(), 0u);

  storeRecord(QByteArray::fromHex("1e00"), 30);  // cut inside the job code
  EXPECT_EQ(worker->cmd->LoadParameter(), E_FAIL);
  EXPECT_EQ(veyra::test::errorNumber(static_cast<IVeyraCommand*>(worker->cmd.Get())), err::BadJobArgument);
  EXPECT_EQ(worker->cmd->recorder.jobCode(), 0);
  EXPECT_EQ(worker->cmd->recorder.archive().GetLength(), 0u);
  EXPECT_FALSE(worker->cmd->recorder.isPixelJob());
  storeRecord(QByteArray::fromHex("14"), 20);  // a damaged pixel job is no pixel job
  EXPECT_EQ(worker->cmd->LoadParameter(), E_FAIL);
  EXPECT_FALSE(worker->cmd->recorder.isPixelJob());

  // A code without its flags: no flags are read, and the pixel rule does not apply.
  storeRecord(QByteArray::fromHex("1e0000001000"), 30);
  ASSERT_EQ(worker->cmd->LoadParameter(), S_OK);
  EXPECT_EQ(worker->cmd->recorder.jobCode(), 30);
  EXPECT_EQ(worker->cmd->recorder.archive().GetLength(), 6u);
  EXPECT_FALSE(worker->cmd->recorder.isPixelJob());
}

}  // namespace
}  // namespace veyra::colorinfo::test
