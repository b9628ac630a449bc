// The image view puts a command's result file in place of its design file: real designs
// saved to a temporary folder, the result written as the overwrite state names it.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <functional>

#include "app/views/design_file_replace.h"
#include "app/views/error_numbers.h"
#include "app/views/image_view.h"
#include "app/views/view_frame.h"
#include "framework/interfaces/observer.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "services/presker/service_registry.h"
#include "testsupport/error_record.h"
#include "testsupport/recording_text_manager.h"
#include "testsupport/test_design.h"

namespace veyra::views {
namespace {

struct IndicatorFrame : ViewFrame {
  std::vector<std::pair<unsigned int, std::uintptr_t>> messages;
  void SetSuppressedHotKeys(const unsigned int*, const unsigned int*, unsigned short) override {}
  void UpdateZoomCombo(BaseView*, double, bool) override {}
  void SelectZoomComboItem(int) override {}
  unsigned int SoftBorderDistance() override { return 0; }
  void ShowPopupMenu(int, int, QPoint, QWidget*) override {}
  void ViewMessage(unsigned int message, std::uintptr_t wParam) override { messages.emplace_back(message, wParam); }
};

class EventWatcher : public ComObject<EventWatcher, IObserverSink> {
 public:
  std::vector<_EObserverEvent> events;
  int loadedData = 0;
  HRESULT InformedAction(unsigned long, _EObserverEvent e, unsigned char* data, int size) override {
    if (e == ObserverEvent_PreChangePatternOfDocAndView || e == ObserverEvent_RawDataChanged ||
        e == ObserverEvent_ColorInfoLoaded)
      events.push_back(e);
    if (e == ObserverEvent_ColorInfoLoaded && data && size == int(sizeof(int)))
      std::memcpy(&loadedData, data, sizeof(int));
    return S_OK;
  }
  HRESULT GetObserverID(unsigned long* id) override {
    *id = reinterpret_cast<unsigned long>(this);
    return S_OK;
  }
};

int errorOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const CVeyraException& e) {
    return e.errNumber();
  }
  return 0;
}

class ImageViewCommandEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::prepareDesignProcess(); }
  void SetUp() override {
    DllSetLexivar(texts.Get());
    DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
    ASSERT_TRUE(settings);
    ASSERT_EQ(settings->GetAppendFunctionName(&appendBefore), S_OK);
    ASSERT_EQ(settings->SetAppendFunctionName(0), S_OK);
    designPath = dir.filePath(QStringLiteral("shirt.ziz"));
    resultPath = dir.filePath(QStringLiteral("shirt.result.ziz"));
    backupPath = BackupNameOf(designPath, QStringLiteral("[348]"));
    saveVersion(designPath, 1);
    saveVersion(resultPath, 2);
    ASSERT_EQ(createInstance<IPattern>(CLSID_Pattern, design.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(design->SetName(designPath), S_OK);
    ASSERT_EQ(design->OpenFile(PatternAccess_ReadWrite), S_OK) << test::errorText(design.Get()).toStdString();
    ComPtr<IObserving> observing;
    ASSERT_EQ(queryInterface(design.Get(), &observing), S_OK);
    ASSERT_EQ(observing->AddObserver(watcher.Get()), S_OK);
    view = std::make_unique<CImageView>();
    view->setPattern(design.Get());
    view->setFrame(&frame);
  }
  void TearDown() override {
    view.reset();
    ComPtr<IObserving> observing;
    if (SUCCEEDED(queryInterface(design.Get(), &observing)) && observing) observing->RemoveObserver(watcher.Get());
    design->CloseFile(0);
    design->Destroy();
    settings->SetAppendFunctionName(appendBefore);
    DllReleaseLexivar();
  }
  static void saveVersion(const QString& path, unsigned int version) {
    ComPtr<IPattern> d = test::buildDesign(path, {.version = version});
    EXPECT_EQ(d->SaveFile(QString()), S_OK) << test::errorText(d.Get()).toStdString();
    EXPECT_EQ(d->CloseFile(0), S_OK);
    d->Destroy();
  }
  // The design text of the design file at path, opened on its own (the view's design is
  // closed first: an open design holds its file).
  QString textOfFile(const QString& path) {
    design->CloseFile(0);
    ComPtr<IPattern> d;
    EXPECT_EQ(createInstance<IPattern>(CLSID_Pattern, d.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(d->SetName(path), S_OK);
    if (d->OpenFile(PatternAccess_Read) != S_OK) return QStringLiteral("<not a design>");
    const QString text = test::designText(d.Get());
    d->CloseFile(0);
    d->Destroy();
    return text;
  }
  QStringList files() const { return QDir(dir.path()).entryList({QStringLiteral("*.ziz")}, QDir::Files); }

  QTemporaryDir dir;
  ComPtr<test::RecordingTextManager> texts{new test::RecordingTextManager};
  ComPtr<IGeneralSettings> settings;
  char appendBefore = 0;
  ComPtr<EventWatcher> watcher = makeComObject<EventWatcher>();
  IndicatorFrame frame;
  ComPtr<IPattern> design;
  std::unique_ptr<CImageView> view;
  QString designPath, resultPath, backupPath;
};

TEST_F(ImageViewCommandEnd, TheResultTakesTheNameAndTheOldDesignIsKeptAsItsBackup) {
  ASSERT_EQ(design->SetOverwriteFlag(true, resultPath), S_OK);
  view->ReplaceDesignFile();
  EXPECT_EQ(test::designText(design.Get()), test::versionMarker(2));
  EXPECT_EQ(files(), (QStringList{QStringLiteral("shirt.ziz"), QStringLiteral("shirt[348].ziz")}));
  char overwrite = 1, modified = 1;
  QString temporary = QStringLiteral("x");
  EXPECT_EQ(design->GetOverwriteFlag(&overwrite, &temporary), S_OK);
  EXPECT_EQ(overwrite, 0);
  EXPECT_TRUE(temporary.isEmpty());
  EXPECT_EQ(design->GetModifiedFlag(&modified), S_OK);
  EXPECT_EQ(modified, 0);
  EXPECT_EQ(watcher->events,
            (std::vector<_EObserverEvent>{ObserverEvent_PreChangePatternOfDocAndView, ObserverEvent_RawDataChanged,
                                          ObserverEvent_ColorInfoLoaded}));
  EXPECT_EQ(watcher->loadedData, 1);
  ASSERT_FALSE(frame.messages.empty());
  EXPECT_EQ(frame.messages.back(), (std::pair<unsigned int, std::uintptr_t>{0x4A8, 1}));
  EXPECT_EQ(textOfFile(designPath), test::versionMarker(2));
  EXPECT_EQ(textOfFile(backupPath), test::versionMarker(1));
}

TEST_F(ImageViewCommandEnd, WithTheAppendSettingOnNoBackupIsKept) {
  ASSERT_EQ(settings->SetAppendFunctionName(1), S_OK);
  ASSERT_EQ(design->SetOverwriteFlag(true, resultPath), S_OK);
  view->ReplaceDesignFile();
  EXPECT_EQ(textOfFile(designPath), test::versionMarker(2));
  EXPECT_EQ(files(), QStringList{QStringLiteral("shirt.ziz")});
}

TEST_F(ImageViewCommandEnd, AClearOverwriteFlagOrAMissingResultIsRefusedWithTheDesignLeftOpen) {
  EXPECT_EQ(errorOf([&] { view->ReplaceDesignFile(); }), err::NoResultFile);
  ASSERT_EQ(design->SetOverwriteFlag(true, dir.filePath(QStringLiteral("gone.ziz"))), S_OK);
  EXPECT_EQ(errorOf([&] { view->ReplaceDesignFile(); }), err::NoResultFile);
  EXPECT_EQ(test::designText(design.Get()), test::versionMarker(1));
  EXPECT_EQ(textOfFile(designPath), test::versionMarker(1));
  EXPECT_TRUE(watcher->events.empty());
  EXPECT_EQ(files(), (QStringList{QStringLiteral("shirt.result.ziz"), QStringLiteral("shirt.ziz")}));
}

TEST_F(ImageViewCommandEnd, AResultThatCannotTakeTheNameLeavesTheOriginalOpen) {
  // A folder at the result's name cannot replace a file.
  QFile::remove(resultPath);
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("shirt.result.ziz/inner")));
  ASSERT_EQ(design->SetOverwriteFlag(true, resultPath), S_OK);
  EXPECT_EQ(errorOf([&] { view->ReplaceDesignFile(); }), err::ReplaceFailed);
  EXPECT_EQ(test::designText(design.Get()), test::versionMarker(1));
  EXPECT_EQ(textOfFile(designPath), test::versionMarker(1));
}

}  // namespace
}  // namespace veyra::views
