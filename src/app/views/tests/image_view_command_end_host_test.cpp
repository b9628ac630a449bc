// A real command through the real host ends in the image view: the invert filter writes its
// result as a new design into another file, which the view takes over, or asks for the
// design's own file, which the plug-ins' base refuses; on real files.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>

#include "app/views/image_view.h"
#include "framework/final_destroy_ptr.h"
#include "framework/interfaces/image_model_container.h"
#include "testsupport/host_managers.h"
#include "testsupport/plugins/invert_filter.h"
#include "testsupport/recording_text_manager.h"
#include "testsupport/test_design.h"

namespace veyra::views {
namespace image_view_command_end_host_test {
namespace test = veyra::test;
namespace {

constexpr CLSID kInvertFilter = GUID::parse(HOSTTEST_INVERT_FILTER_CLSID);

class DocumentView : public CImageView {
 public:
  QStringList paths;
  void takeDocumentPath(const QString& path) override { paths << path; }
};

class ImageViewCommandEndOnHost : public ::testing::Test, protected veyra::test::HostManagers {
 protected:
  static void SetUpTestSuite() { qputenv("VEYRA_PLUGIN_DIR", QByteArray(VIEWTEST_FILTER_PLUGIN_DIR)); }
  void SetUp() override {
    veyra::test::prepareDesignProcess();
    startHost();
    if (HasFatalFailure()) return;
    DllSetLexivar(texts.Get());
    ASSERT_EQ(settings->GetAppendFunctionName(&appendBefore), S_OK);
    ASSERT_EQ(settings->GetCloseSrcFileAuto(&closeBefore), S_OK);
    ASSERT_EQ(settings->SetAppendFunctionName(0), S_OK);
    ASSERT_EQ(modules->GetModuleIndex(kHostTestInvertFilterNr, &moduleIndex), S_OK);
    ASSERT_GE(moduleIndex, 0) << "the invert filter was not loaded";
    path = dir.filePath(QStringLiteral("D.ziz"));
    design = veyra::test::buildDesign(path, {.width = 32, .height = 16, .minimal = true});
    ASSERT_EQ(design->SaveFile(QString()), S_OK) << veyra::test::errorText(design.Get()).toStdString();
    before = veyra::test::snapshotPixels(design.Get());
    view = std::make_unique<DocumentView>();
    view->setPattern(design.Get());
    ComPtr<IVeyraCommand> created;
    ASSERT_EQ(createInstance<IVeyraCommand>(kInvertFilter, created.ReleaseAndGetAddressOf()), S_OK);
    command.reset(created);
    ASSERT_EQ(created.As(&filter), S_OK);
    int connection = -1, started = 0;
    ASSERT_EQ(modules->ConnectPlugIn(created.Get(), &connection), S_OK);
    ASSERT_EQ(cmdMgr->StartCommand(created.Get(), moduleIndex, connection, kHostTestInvertFilterNr, design.Get(),
                                   view->veyraView(), 0, nullptr, nullptr, CmdMode_Background, &started),
              S_OK)
        << veyra::test::errorText(cmdMgr.Get()).toStdString();
  }
  void TearDown() override {
    if (cmdMgr && design) cmdMgr->EndCmdOfPattern(design.Get());
    drain();
    EXPECT_TRUE(command.resetNoThrow());
    filter = nullptr;
    cmdMgr = nullptr;
    view.reset();
    if (design) design->Destroy();
    design = nullptr;
    if (settings) {
      settings->SetAppendFunctionName(appendBefore);
      settings->SetCloseSrcFileAuto(closeBefore);
    }
    DllReleaseLexivar();
    stopHost();
  }
  // Runs the filter into a new design at destination and the event loop until the view took
  // it over (the design's name or its pixels changed) or the time is up.
  void runInto(const QString& destination, bool fails = false) {
    InvertSettings s;
    s.model = screenModel();
    s.newDesign = true;
    s.dstPath = destination;
    filter->setSettings(s);
    unsigned int job = kNoCmdID;
    ASSERT_EQ(filter->pressOk(CmdMode_Background, &job), S_OK) << veyra::test::errorText(filter.Get()).toStdString();
    QElapsedTimer t;
    t.start();
    while (filter->lastTerminatedId() != job && t.elapsed() < 30000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(filter->lastTerminatedError() != 0, fails);
    for (int i = 0; i < 20; ++i) drain();
  }
  int screenModel() {
    ComPtr<IImageModelContainer> c;
    EXPECT_EQ(design->GetImageModelContainer(0, c.ReleaseAndGetAddressOf()), S_OK);
    unsigned short count = 0;
    c->GetNrOfModels(&count);
    for (unsigned short i = 0; i < count; ++i) {
      ComPtr<IImageModel> m;
      _EModelType kind = ModelType_Mask;
      int bytes = 0;
      if (SUCCEEDED(c->GetImageModel(m.ReleaseAndGetAddressOf(), i)) && m && SUCCEEDED(m->GetModelType(&kind)) &&
          kind == ModelType_Screen && SUCCEEDED(m->GetBytesPerPixel(&bytes)) && bytes == 1)
        return i;
    }
    return 0;
  }
  // The pixels of the design file at p, opened on its own.
  veyra::test::DesignSnapshot pixelsOfFile(const QString& p) {
    ComPtr<IPattern> d;
    EXPECT_EQ(createInstance<IPattern>(CLSID_Pattern, d.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(d->SetName(p), S_OK);
    EXPECT_EQ(d->OpenFile(PatternAccess_Read), S_OK) << p.toStdString();
    const veyra::test::DesignSnapshot shot = veyra::test::snapshotPixels(d.Get());
    d->CloseFile(0);
    d->Destroy();
    return shot;
  }
  QString nameOfDesign() {
    QString name;
    EXPECT_EQ(design->GetName(&name), S_OK);
    return name;
  }

  QTemporaryDir dir;
  ComPtr<veyra::test::RecordingTextManager> texts{new veyra::test::RecordingTextManager};
  char appendBefore = 0, closeBefore = 0;
  int moduleIndex = -1;
  QString path;
  ComPtr<IPattern> design;
  veyra::test::DesignSnapshot before;
  std::unique_ptr<DocumentView> view;
  CFinalDestroyPtr<IVeyraCommand> command;
  ComPtr<ITestInvertFilter> filter;
};

// The plug-ins' base refuses a destination that is the open source design: the view finds no
// result to put in place, says so, and the design and its file stay as they were.
TEST_F(ImageViewCommandEndOnHost, AResultRefusedOverTheOwnFileLeavesTheDesignAndItsFile) {
  runInto(path, true);
  EXPECT_EQ(nameOfDesign(), path);
  EXPECT_EQ(veyra::test::snapshotPixels(design.Get()), before);
  // The command's refusal, and the view's: nothing to put in place.
  std::vector<int> errors = texts->numbers(QStringLiteral("error"));
  std::ranges::sort(errors);
  EXPECT_EQ(errors, (std::vector<int>{4589, 5113}));
  EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.ziz")}, QDir::Files), QStringList{QStringLiteral("D.ziz")});
  design->CloseFile(0);
  EXPECT_EQ(pixelsOfFile(path), before);
}

TEST_F(ImageViewCommandEndOnHost, WithCloseSourceOnTheViewShowsTheResultInAnotherFile) {
  ASSERT_EQ(settings->SetCloseSrcFileAuto(1), S_OK);
  const QString other = dir.filePath(QStringLiteral("E.ziz"));
  runInto(other);
  EXPECT_EQ(nameOfDesign(), other);
  EXPECT_EQ(view->paths, QStringList{other});
  EXPECT_NE(veyra::test::snapshotPixels(design.Get()), before);
  EXPECT_EQ(pixelsOfFile(path), before) << "the source stays as it was";
}

}  // namespace
}  // namespace image_view_command_end_host_test
}  // namespace veyra::views
