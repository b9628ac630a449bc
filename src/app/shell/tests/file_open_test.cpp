// File Open: several files at once, the missing ones told by name, combining told when no
// filter reads the files; the list of open design documents.
#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>

#include "app/shell/documents/doc_template.h"
#include "app/shell/documents/doc_window.h"
#include "app/shell/documents/document_hooks.h"
#include "app/shell/documents/recent_files.h"
#include "app/shell/error_numbers.h"
#include "app/shell/frame/frame_ids.h"
#include "app/shell/frame/main_frame.h"
#include "app/shell/frame/status/status_panes.h"
#include "app/shell/tests/document_fixture.h"
#include "framework/interfaces/pattern_cmds.h"
#include "platform/registry.h"

namespace veyra::app {
namespace file_open_test {
namespace {

// Texts with the file-not-found format, so the message shows the name it was given.
class NamingTexts : public test::RecordingTextManager {
 public:
  HRESULT GetString(int n, QString* s) override {
    if (n == 162) return *s = QStringLiteral("The file %s does not exist."), S_OK;
    return RecordingTextManager::GetString(n, s);
  }
};

class FileOpenTest : public DocumentTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(frame.create());
    frame.setApplicationTarget(&docs);
    DllGetLexivar(previous_.ReleaseAndGetAddressOf(), false);
    DllSetLexivar(naming.Get());
  }
  void TearDown() override {
    for (QMdiSubWindow* w : frame.mdiArea()->subWindowList()) {
      if (auto* d = dynamic_cast<CDocWindow*>(w)) d->closeAgreed();
      w->close();
    }
    DllReleaseLexivar();
    if (previous_) DllSetLexivar(previous_.Get());
  }
  static OpenChoice chosen(const QStringList& names, bool combine = false) {
    return {true, names.join(u'|'), static_cast<unsigned int>(names.size()), combine};
  }
  void openThrough(OpenChoice choice) {
    DocumentHooks h = hooks();
    h.openNames = [choice] { return choice; };
    CDocTemplate asking(frame.mdiArea(), h);
    frame.setApplicationTarget(&asking);
    frame.updateCommandStates();
    frame.commands().action(shell::cmd::FileOpen)->trigger();
    frame.setApplicationTarget(&docs);
  }
  std::vector<int> errors() const { return naming->numbers(QStringLiteral("error")); }

  shell::CMainFrame frame;
  CDocTemplate docs{frame.mdiArea(), hooks()};
  ComPtr<NamingTexts> naming = makeComObject<NamingTexts>();

 private:
  ComPtr<ITextManager> previous_;
};

TEST_F(FileOpenTest, SeveralFilesOpenAndAMissingOneIsToldByName) {
  const QString a = savedDesign(QStringLiteral("a.ziz")), c = savedDesign(QStringLiteral("c.ziz"));
  const QString gone = path(QStringLiteral("gone.ziz"));
  openThrough(chosen({a, gone, c}));
  ASSERT_EQ(docs.GetPatternDocCount(), 2);
  EXPECT_EQ(docs.GetPatternDoc(0)->GetPathName(), a);
  EXPECT_EQ(docs.GetPatternDoc(1)->GetPathName(), c);
  EXPECT_EQ(docs.GetPatternOfDoc(1), docs.GetPatternDoc(1)->pattern());
  EXPECT_EQ(docs.GetPatternDoc(2), nullptr);
  EXPECT_EQ(docs.GetPatternOfDoc(-1), nullptr);
  ASSERT_EQ(naming->numbers(QStringLiteral("custom")).size(), 1u);
  EXPECT_EQ(naming->messages.back().text, QStringLiteral("The file %1 does not exist.").arg(gone));
  EXPECT_EQ(naming->messages.back().buttons, static_cast<unsigned int>(MB_ICONERROR));
  // A file already open is activated, not opened twice.
  openThrough(chosen({a}));
  EXPECT_EQ(docs.GetPatternDocCount(), 2);
  EXPECT_EQ(frame.mdiArea()->activeSubWindow(), docs.findDocument(a));
}

TEST_F(FileOpenTest, CombiningWithoutAnImportFilterIsToldAndMakesNoDesign) {
  const OpenChoice choice = chosen({path(QStringLiteral("b.tif")), path(QStringLiteral("c.tif"))}, true);
  QFile(path(QStringLiteral("b.tif"))).open(QIODevice::WriteOnly);
  QFile(path(QStringLiteral("c.tif"))).open(QIODevice::WriteOnly);
  openThrough(choice);
  EXPECT_EQ(errors(), std::vector<int>{err::NoImportFilter});
  EXPECT_EQ(docs.GetPatternDocCount(), 0);
  EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("b.ziz"))));
  EXPECT_EQ(splitChosenNames(QStringLiteral("x||y|")), (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
}

// Eight designs at most, the latest first, kept in the user's hive; opening one again moves it
// up; an entry whose file went is told by name and leaves the list.
TEST_F(FileOpenTest, TheRecentFileListKeepsEightDesignsLatestFirstAndDropsAMissingOne) {
  Registry::currentUser().deleteKey(QString::fromLatin1(kRecentFileListKey));
  CDocTemplate recent(frame.mdiArea(), hooks());
  frame.setApplicationTarget(&recent);
  frame.updateCommandStates();
  QAction* first = frame.commands().find(shell::cmd::RecentFile1);
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->isVisible());  // the greyed placeholder of an empty list
  EXPECT_FALSE(first->isEnabled());
  EXPECT_FALSE(frame.commands().find(shell::cmd::RecentFile1 + 1)->isVisible());
  QStringList designs;
  for (int i = 0; i < 9; ++i) designs << savedDesign(QStringLiteral("r%1.ziz").arg(i), 8, 8);
  for (const QString& d : designs) ASSERT_TRUE(recent.OpenDocumentFile(d));
  QStringList latestFirst;
  for (int i = 8; i >= 1; --i) latestFirst << designs[i];
  EXPECT_EQ(recent.recentFiles().paths(), latestFirst);
  EXPECT_EQ(RecentFileList().paths(), latestFirst);  // as stored
  frame.updateCommandStates();
  for (int i = 0; i < 8; ++i) {
    QAction* entry = frame.commands().find(shell::cmd::RecentFile1 + i);
    EXPECT_TRUE(entry->isVisible() && entry->isEnabled()) << i;
    EXPECT_TRUE(entry->text().startsWith(QStringLiteral("&%1 ").arg(i + 1))) << entry->text().toStdString();
    EXPECT_TRUE(entry->text().endsWith(QFileInfo(latestFirst[i]).fileName())) << entry->text().toStdString();
  }
  // The fourth entry opens its design (already open: activated) and moves to the top.
  frame.commands().find(shell::cmd::RecentFile1 + 3)->trigger();
  EXPECT_EQ(recent.recentFiles().paths().front(), designs[5]);
  EXPECT_EQ(frame.mdiArea()->activeSubWindow(), recent.findDocument(designs[5]));
  // A file that went: told, and its entry goes.
  const QString gone = recent.recentFiles().paths()[1];
  recent.findDocument(gone)->closeAgreed();
  recent.findDocument(gone)->close();
  QCoreApplication::processEvents();
  ASSERT_TRUE(QFile::remove(gone));
  frame.updateCommandStates();
  frame.commands().find(shell::cmd::RecentFile1 + 1)->trigger();
  EXPECT_EQ(naming->messages.back().text, QStringLiteral("The file %1 does not exist.").arg(gone));
  EXPECT_EQ(recent.recentFiles().paths().size(), 7);
  EXPECT_FALSE(recent.recentFiles().paths().contains(gone));
  EXPECT_FALSE(RecentFileList().paths().contains(gone));
  frame.setApplicationTarget(&docs);
  Registry::currentUser().deleteKey(QString::fromLatin1(kRecentFileListKey));
}

// File Open's choice of the two import flags lasts for that open; afterwards the record is
// empty again.
TEST_F(FileOpenTest, FileOpenEmptiesTheApplicationsImportRecordAfterItsLastFile) {
  const QString a = savedDesign(QStringLiteral("flags.ziz"), 8, 8);
  applicationImportParameters().boRotate = 1;
  applicationImportParameters().bstrCustomerName = QStringLiteral("Mill");
  openThrough(chosen({a}));
  EXPECT_EQ(applicationImportParameters().boRotate, 0);
  EXPECT_TRUE(applicationImportParameters().bstrCustomerName.isNull());
}

// The lock pane follows the active design window: the one taking over shows its design's
// lock, the one giving way resets it; while no design was locked the pane stays as it was.
TEST_F(FileOpenTest, TheLockPaneFollowsTheActiveDesignWindowsLock) {
  CDocWindow* a = docs.OpenDocumentFile(savedDesign(QStringLiteral("la.ziz"), 8, 8));
  CDocWindow* b = docs.OpenDocumentFile(savedDesign(QStringLiteral("lb.ziz"), 8, 8));
  ASSERT_TRUE(a && b);
  const auto shown = [&] {
    return frame.findChild<QLabel*>(QStringLiteral("pane%1").arg(shell::pane::Lock))->property("content").toString();
  };
  frame.mdiArea()->setActiveSubWindow(a);
  EXPECT_TRUE(shown().isEmpty());
  ComPtr<IPatternCmds> cmds;
  ASSERT_EQ(queryInterface(b->document().pattern(), cmds.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(cmds->LockByCmd(77), S_OK);
  frame.mdiArea()->setActiveSubWindow(b);
  EXPECT_TRUE(frame.lockIndicatorOn());
  EXPECT_EQ(shown(), QLatin1String(shell::kPatternLocked));
  frame.mdiArea()->setActiveSubWindow(a);
  EXPECT_FALSE(frame.lockIndicatorOn());
  EXPECT_EQ(shown(), QLatin1String(shell::kPatternUnlocked));
  ASSERT_EQ(cmds->LockByCmd(kNoCmdID), S_OK);
}

}  // namespace
}  // namespace file_open_test
}  // namespace veyra::app
