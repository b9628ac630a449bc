// After every command an imported design is saved under its name; a save that fails is told.
#include "app/views/tests/image_view_fixture.h"
#include "framework/qv_error.h"

namespace veyra::views::test {
namespace {

// Sends the view the same thread-terminated event three times and checks what it asks of the
// design: one save while the creation mode is import, none once it is open, and the failed save's
// number among the errors told.
constexpr int kDiskFull = 4107;  // what the design's save answers

class ImportedDesign : public ComObject<ImportedDesign, FakeDesign, CQVErrorImpl> {
 public:
  _ECreationMode creation = CreationMode_Import;
  QStringList saved;
  bool diskFull = false;
  HRESULT GetCreationMode(_ECreationMode* m) override { return *m = creation, S_OK; }
  HRESULT GetName(QString* n) override { return *n = QStringLiteral("/designs/scan.ziz"), S_OK; }
  HRESULT SaveFile(const QString& name) override {
    // The number goes into the design's error record before E_FAIL is returned, as the HRESULT
    // alone does not carry it.
    if (diskFull) return AddError(kDiskFull, __LINE__, "Pattern"), E_FAIL;
    return saved << name, S_OK;
  }
};

TEST_F(ImageViewTest, AnImportedDesignIsSavedAfterEveryCommandAndAFailedSaveIsTold) {
  auto imported = makeComObject<ImportedDesign>();
  design = imported;
  open();
  _ThreadTerminatedRecord r;
  auto end = [&] {
    view->OnObserverEvent(0, ObserverEvent_ThreadTerminated, reinterpret_cast<unsigned char*>(&r), int(sizeof r));
  };
  end();
  EXPECT_EQ(imported->saved, QStringList{QStringLiteral("/designs/scan.ziz")});
  // Nothing but the creation mode changes here, so a count still at 1 shows that the mode decides.
  imported->creation = CreationMode_Open;
  end();
  EXPECT_EQ(imported->saved.size(), 1);
  imported->creation = CreationMode_Import;
  imported->diskFull = true;
  end();
  EXPECT_EQ(texts->numbers(QStringLiteral("error")), std::vector<int>{kDiskFull});
}

}  // namespace
}  // namespace veyra::views::test
