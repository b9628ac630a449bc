// The directory view offscreen on real files: information texts from a TIFF made by netpbm
// and from a real design, the files no filter reads or that are damaged, the folder tree,
// the menu's commands, the host's two methods and the trash.
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>

#include "framework/interfaces/import_filter.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/pattern.h"
#include "platform/plugin_registrar.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/recording_text_manager.h"
#include "testsupport/test_design.h"
#include "ui/controls/directory_view/directory_view.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/widgets/tree_ctrl_ch.h"

namespace veyra::controls::directory_view {
namespace directory_view_test {
namespace {

// Stands in for the module manager and knows one kind of file. For any other ending it still
// answers S_OK but gives the id of IUnknown, so reading such a file ends in the error text.
class TiffModules : public ComObject<TiffModules, IModuleMgr> {
 public:
  HRESULT GetImportFilterCLSID(const QString& ext, GUID* id) override {
    *id = ext.toLower() == QStringLiteral(".tif") ? CLSID_ImportFilter : iid_of<IUnknown>();
    return S_OK;
  }
};

// True only when the program started, ended by itself within 20 seconds and returned 0. A program
// that isn't installed gives false, which lets the caller skip its test.
bool run(const QString& program, const QStringList& args, const QString& out, const QString& in = {}) {
  QProcess p;
  p.setStandardOutputFile(out);
  if (!in.isEmpty()) p.setStandardInputFile(in);
  p.start(program, args);
  return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Each test gets its own folder, module manager, recorder and control. The control is made through
// the registry as a host would do it, with host as its parent.
class DirectoryView : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    veyra::test::prepareDesignProcess();
    PluginRegistrar::instance().ensureScanned();
  }
  void SetUp() override {
    // Set before any file is added, as readImage asks for the module manager for each image.
    DllSetModuleMgr(modules.Get());
    ComPtr<IDirectoryViewCtrl> created;
    ASSERT_EQ(createControl(CLSID_DirectoryViewCtrl, &host, iid_of<IDirectoryViewCtrl>(), (void**)&created), S_OK);
    // The ComPtr ends with SetUp; afterwards the parent widget keeps the control alive, and view
    // is a plain pointer to it.
    view = static_cast<CDirectoryViewCtrl*>(created.Get());
    view->resize(240, 300);
    host.show();
    view->show();
    view->grab();  // the children come with the first paint
    ASSERT_TRUE(view->tree());
  }
  void TearDown() override { DllReleaseModuleMgr(); }

  // Writes a small file and answers its full path. The single byte "x" is enough for a file that
  // has to exist but can't be read as an image. A subfolder in the name must have been made
  // before.
  QString file(const QString& name, const QByteArray& bytes = "x") {
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return f.fileName();
  }
  // A 1000 x 1000 TIFF at 254 x 508 dpi (10 x 20 px/mm); empty without netpbm.
  QString tiff(const QString& name) {
    const QString pgm = dir.filePath(name + ".pgm"), tif = dir.filePath(name);
    // Two steps: the first program writes a grey ramp to a file, the second reads that file as its
    // input and writes the TIFF.
    if (!run(QStringLiteral("pgmramp"), {QStringLiteral("-lr"), QStringLiteral("1000"), QStringLiteral("1000")}, pgm))
      return {};
    if (!run(QStringLiteral("pamtotiff"),
             {QStringLiteral("-xresolution"), QStringLiteral("254"), QStringLiteral("-yresolution"),
              QStringLiteral("508")},
             tif, pgm))
      return {};
    return tif;
  }
  // Flattens the tree for comparing: folders as they are, their files below them indented by two
  // spaces.
  QStringList treeTexts() {
    QStringList out;
    for (int i = 0; i < view->tree()->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* folder = view->tree()->topLevelItem(i);
      out << folder->text(0);
      for (int k = 0; k < folder->childCount(); ++k) out << "  " + folder->child(k)->text(0);
    }
    return out;
  }

  // Members are destroyed in reverse order, so the host and its control go first and the folder
  // with the files last.
  QTemporaryDir dir;
  ComPtr<TiffModules> modules = makeComObject<TiffModules>();
  veyra::test::PublishedRecorder recorder;
  QWidget host;
  CDirectoryViewCtrl* view = nullptr;
};

TEST_F(DirectoryView, TheInformationComesFromTheFilesThemselves) {
  const QString tif = tiff("ramp.tif");
  if (tif.isEmpty()) GTEST_SKIP() << "netpbm is not installed";
  const QString info = fileInformation(tif);
  // 1000 pixels at 10 per mm make 100.00 mm across, and at 20 per mm 50.00 mm down. The differing
  // resolutions would show up swapped axes.
  EXPECT_TRUE(info.contains(QStringLiteral("100.00 x 50.00 mm"))) << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("10.00 x 20.00 pixels/mm"))) << info.toStdString();
  // A design tells its name and date too.
  const QString design = dir.filePath("tulip.ziz");
  // Saved, closed and destroyed first, so that fileInformation opens the design from the disk by
  // itself.
  ComPtr<IPattern> d = veyra::test::buildDesign(design, {});
  ASSERT_EQ(d->SaveFile(design), S_OK);
  d->CloseFile(0);
  d->Destroy();
  EXPECT_TRUE(fileInformation(design).contains(veyra::test::versionMarker(1)));
  // No filter for the kind, a damaged design: the text "Error" (single text 63).
  EXPECT_EQ(fileInformation(file("notes.txt")), QStringLiteral("[63]"));
  // The ending alone sends this file to the design reader, which then fails on its content.
  EXPECT_EQ(fileInformation(file("broken.ziz", "no design")), QStringLiteral("[63]"));
}

TEST_F(DirectoryView, FilesStandUnderTheirFoldersInOrderAndOnlyOnce) {
  QDir(dir.path()).mkdir("b");
  const QString b2 = file("b/two.tif"), a1 = file("one.tif"), b1 = file("b/one.tif");
  // Five names, three entries: the fourth leads through "b/.." back to one.tif, and the fifth
  // doesn't exist.
  view->addPaths({b2, a1, b1, dir.path() + "/b/../one.tif", dir.filePath("missing.tif")});
  EXPECT_EQ(view->paths(), QStringList({b2, a1, b1})) << "a second spelling of one file adds nothing";
  // The list keeps the order of adding, the tree doesn't: b/two.tif came first but stands last.
  EXPECT_EQ(treeTexts(), QStringList({dir.path() + "/", "  one.tif", dir.path() + "/b/", "  one.tif", "  two.tif"}));
  // One message for two names left out: the duplicate goes without a word.
  ASSERT_EQ(recorder.texts->messages.size(), 1u) << "the missing file is told";
  EXPECT_EQ(recorder.texts->messages[0].kind, QStringLiteral("custom"));
  EXPECT_EQ(view->informations()[0], QStringLiteral("[63]")) << "an empty file reads as nothing";
}

TEST_F(DirectoryView, TheHostAndTheMenuRemoveFromTheListOnly) {
  QDir(dir.path()).mkdir("b");
  const QString a = file("a.tif"), b = file("b/b.tif"), c = file("b/c.tif");
  view->addPaths({a, b, c});
  // An unlisted path still answers S_OK, so the size of the list is what shows that nothing was
  // removed.
  EXPECT_EQ(view->DeleteFile(b.toUpper()), S_OK);
  EXPECT_EQ(view->paths().size(), 3) << "paths compare exactly";
  view->SelectFile(dir.path() + "/b/nothing.tif");
  QString folder, name;
  view->tree()->GetSelectedItemData(folder, name);
  EXPECT_EQ(folder, dir.path() + "/b/") << "a listed folder with an unlisted file: the folder";
  // The remove command takes no path; it works on what is selected in the tree.
  view->SelectFile(c);
  view->runCommand(kCmdRemove);
  EXPECT_EQ(view->paths(), QStringList({a, b}));
  EXPECT_TRUE(QFile::exists(c)) << "no file on disk is touched";
  view->DeleteFile(a);
  EXPECT_EQ(view->paths(), QStringList({b}));
  // The menu on an empty list offers only Add.
  view->runCommand(kCmdRemoveAll);
  QStringList enabled;
  // Takes the place of the open menu: notes the enabled commands and answers 0, which is none of
  // the three command numbers.
  CDirectoryViewCtrl::menuRunnerForTests = [&](QMenu& m, QPoint) {
    for (QAction* act : m.actions())
      if (act->isEnabled()) enabled << QString::number(act->data().toInt());
    return 0;
  };
  QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), QCursor::pos());
  QCoreApplication::sendEvent(view, &menu);
  // The runner is static and refers to a local list, so it must be gone before this test ends.
  CDirectoryViewCtrl::menuRunnerForTests = nullptr;
  EXPECT_EQ(enabled, QStringList({QString::number(kCmdAdd)}));
}

TEST_F(DirectoryView, TheTrashTakesAFileAndTheListFollowsTheTree) {
  QDir(dir.path()).mkdir("b");
  const QString a = file("a.tif"), b = file("b/b.tif");
  view->addPaths({a, b});
  // Kept from before the removal, to show that the remaining file's information comes through the
  // tree unchanged.
  const QString tipOfA = view->informations()[0];
  // What the trash does once the tree's drag of b ended on it.
  struct DragOf : widgets::CTreeCtrlCh {
    using CTreeCtrlCh::setDragText;
  };
  static_cast<DragOf*>(view->tree())->setDragText(b);
  ASSERT_EQ(view->tree()->OnRemoveItem(), S_OK);
  // The list follows the files in the tree, so the folder left without any adds no path.
  EXPECT_EQ(view->paths(), QStringList({a}));
  EXPECT_EQ(view->informations(), QStringList({tipOfA}));
  EXPECT_EQ(treeTexts(), QStringList({dir.path() + "/", "  a.tif", dir.path() + "/b/"}))
      << "the emptied folder stays until the next rebuild";
}

}  // namespace
}  // namespace directory_view_test
}  // namespace veyra::controls::directory_view
