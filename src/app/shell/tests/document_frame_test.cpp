// The File commands on the main frame's one road: the application's document template
// takes New and Open, a design window takes Save, Save As, the 3.00 copy and Close; a design
// opened while the print dialog is up is offered to it.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSpinBox>

#include <memory>
#include <vector>

#include "app/shell/documents/doc_template.h"
#include "app/shell/documents/doc_window.h"
#include "app/shell/documents/file_new_dlg.h"
#include "app/shell/frame/frame_ids.h"
#include "app/shell/frame/main_frame.h"
#include "app/shell/frame/print/print_entries.h"
#include "app/shell/tests/document_fixture.h"
#include "testsupport/fake_printer_mgr.h"

namespace veyra::app {
namespace document_frame_test {
namespace {

using shell::cmd::FileClose;
using shell::cmd::FileNew;
using shell::cmd::FileOpen;
using shell::cmd::FileSave;
using shell::cmd::FileSaveAs;
using shell::cmd::FileSaveAs3_00;

class DocumentFrame : public DocumentTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(frame.create());
    frame.setApplicationTarget(&docs);
  }
  bool enabled(int id) {
    frame.updateCommandStates();
    return frame.commands().action(id)->isEnabled();
  }
  void run(int id) { frame.commands().action(id)->trigger(); }

  shell::CMainFrame frame;
  CDocTemplate docs{frame.mdiArea(), hooks()};
};

TEST_F(DocumentFrame, FileCommandsReachTheTemplateAndTheDesignWindow) {
  for (const int id : {FileSave, FileSaveAs, FileSaveAs3_00, FileClose}) EXPECT_FALSE(enabled(id)) << id;
  EXPECT_TRUE(enabled(FileNew));
  EXPECT_TRUE(enabled(FileOpen));
  const QString file = savedDesign(QStringLiteral("menu.ziz"));
  DocumentHooks h = hooks();
  // Open through the menu: the template asks for the file.
  CDocTemplate asking(frame.mdiArea(), [&] {
    h.openName = [file] { return file; };
    return h;
  }());
  frame.setApplicationTarget(&asking);
  run(FileOpen);
  ASSERT_EQ(frame.mdiArea()->subWindowList().size(), 1);
  frame.mdiArea()->setActiveSubWindow(frame.mdiArea()->subWindowList().first());
  for (const int id : {FileSave, FileSaveAs, FileSaveAs3_00, FileClose}) EXPECT_TRUE(enabled(id)) << id;
  saveAnswers = {path(QStringLiteral("other.ziz"))};
  run(FileSaveAs);
  EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("other.ziz"))));
  auto* window = dynamic_cast<CDocWindow*>(frame.mdiArea()->subWindowList().first());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->document().GetPathName(), path(QStringLiteral("other.ziz")));
  // Close asks for a modified design; Cancel keeps it, and the frame stays open too.
  window->document().pattern()->SetModifiedFlag(1);
  texts().answers = {IDCANCEL, IDCANCEL};
  run(FileClose);
  EXPECT_EQ(frame.mdiArea()->subWindowList().size(), 1);
  frame.show();
  EXPECT_FALSE(frame.close());
  EXPECT_EQ(texts().numbers(QStringLiteral("question")).size(), 2u);
  texts().answers = {IDNO};
  EXPECT_TRUE(frame.close());
}

// File New three times in a row with the new-file dialog's own default name: each design
// gets a name and work files of its own (the first one's unsaved work files no longer stop
// the second), and each is saved into its own file.
TEST_F(DocumentFrame, FileNewInARowWithTheDefaultNameMakesIndependentDesigns) {
  test::prepareDesignProcess();
  DocumentHooks h = hooks();
  int made = 0;
  h.newFile = [&]() -> std::optional<NewFileValues> {
    CFileNewDlg dialog(path(QString()));
    dialog.findChild<QSpinBox*>()->setValue(40 + 10 * made++);  // the width tells them apart
    dialog.accept();
    if (dialog.result() != QDialog::Accepted) return std::nullopt;
    return dialog.values();
  };
  CDocTemplate making(frame.mdiArea(), h);
  frame.setApplicationTarget(&making);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(enabled(FileNew));
    run(FileNew);
  }
  const QList<QMdiSubWindow*> windows = frame.mdiArea()->subWindowList(QMdiArea::CreationOrder);
  ASSERT_EQ(windows.size(), 3) << "errors shown: "
                               << ::testing::PrintToString(texts().numbers(QStringLiteral("error")));
  const QStringList names = {path(QStringLiteral("Design.ziz")), path(QStringLiteral("Design1.ziz")),
                             path(QStringLiteral("Design2.ziz"))};
  for (int i = 0; i < 3; ++i) {
    frame.mdiArea()->setActiveSubWindow(windows[i]);
    ASSERT_TRUE(enabled(FileSave));
    run(FileSave);
  }
  for (QMdiSubWindow* w : windows) w->close();
  EXPECT_TRUE(frame.mdiArea()->subWindowList().isEmpty());
  for (int i = 0; i < 3; ++i) {
    CVeyraDoc saved(hooks());
    ASSERT_TRUE(openUnchanged(saved, names[i])) << names[i].toStdString();
    EXPECT_EQ(widthOf(saved.pattern()), unsigned(40 + 10 * i)) << names[i].toStdString();
  }
}

// Records what the print dialog is told.
class TellingPrintDialog : public shell::PrintDialog {
 public:
  explicit TellingPrintDialog(std::vector<IPattern*>* told) : told_(told) {}
  void create() override { window_ = true; }
  bool hasWindow() const override { return window_; }
  void destroyWindow() override { window_ = false; }
  void setPolygonHandler(IPolygonHandler*) override {}
  void show(Show) override {}
  bool checkViewForOwn(IVeyraView*) override { return true; }
  bool start() override { return true; }
  void close() override {}
  void newPatternOpened(IPattern* design) override { told_->push_back(design); }

 private:
  std::vector<IPattern*>* told_;
  bool window_ = false;
};

// Each design window opened while the dialog is up tells it its design once; a file already
// open, or a design opened before the dialog, tells nothing.
TEST_F(DocumentFrame, ADesignOpenedWhileThePrintDialogIsUpIsOfferedToIt) {
  auto printers = makeComObject<test::FakePrinterMgr>();
  printers->addPrinter(QString());
  shell::CMainFrame::Options options;
  options.printers = [&] { return printers.Get(); };
  shell::CMainFrame printing(options);
  ASSERT_TRUE(printing.create());
  CDocTemplate documents(printing.mdiArea(), hooks());
  std::vector<IPattern*> told;
  shell::registerPrintDialogClass(
      [&](const shell::PrintDialog::Setup&) { return std::make_unique<TellingPrintDialog>(&told); });
  const QString first = savedDesign(QStringLiteral("first.ziz")), second = savedDesign(QStringLiteral("second.ziz"));
  ASSERT_NE(documents.OpenDocumentFile(first), nullptr);
  printing.printEntries().onCommand(shell::cmd::PrintStandard);
  ASSERT_NE(printing.printEntries().dialog(), nullptr);
  EXPECT_TRUE(told.empty());
  CDocWindow* opened = documents.OpenDocumentFile(second);
  ASSERT_NE(opened, nullptr);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], opened->document().pattern());
  documents.OpenDocumentFile(second);
  EXPECT_EQ(told.size(), 1u);
  printing.printEntries().OnPrintDialogClosed();
  for (QMdiSubWindow* w : printing.mdiArea()->subWindowList()) {
    dynamic_cast<CDocWindow*>(w)->document().pattern()->SetModifiedFlag(0);
    w->close();
  }
  shell::registerPrintDialogClass({});
}

}  // namespace
}  // namespace document_frame_test
}  // namespace veyra::app
