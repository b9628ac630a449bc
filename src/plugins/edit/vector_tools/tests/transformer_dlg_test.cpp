// The transformer's page and the group name question, offscreen, driven by keys and clicks:
// what reaches a recording tool, the grid it reads back, the count limits, and the setting the
// question keeps.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "framework/interfaces/edit_settings.h"
#include "plugins/base/plugin_services.h"
#include "plugins/edit/vector_tools/transformer/group_name_dlg.h"
#include "plugins/edit/vector_tools/transformer/transformer_dlg.h"
#include "plugins/edit/vectorbase/error_numbers.h"
#include "testsupport/recording_text_manager.h"
#include "ui/controls/angle_pulldown/angle_pulldown_ctrl.h"
#include "ui/controls/unitproxy/float_field.h"
#include "ui/fields/dimension_field.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::vector_tools {
namespace {

using controls::unitproxy::CFloatField;
using fields::CDimensionField;
using widgets::CVeyraEdit;

// A tool that writes down every call; a rebuild reads the grid back as the real one does.
class RecordingOwner : public ITransformerDlgOwner {
 public:
  // A grid of 2 columns and 3 rows to start from; fields not named here keep their defaults.
  TransformerDlgState state{.repeat = true, .columns = 2, .rows = 3, .distX = 4, .resX = 10, .resY = 10};
  // One text per call, the name and then its arguments with blanks between them, as in "scale 0.5
  // 0.5". Order and number of the calls are thus checked by a single comparison.
  std::vector<std::string> calls;
  // Null until the page is fully built, and for an owner that is not part of a Page; a rebuild is
  // then noted without reading the grid.
  CTransformerDlg* page = nullptr;

  TransformerDlgState DlgState() const override { return state; }
  void RefreshSelectionDisplay(bool update) override {
    if (page) {
      // With the grid off the counts become 1 by 1 whatever the fields show, while distances and
      // shifts are taken as they are.
      state.repeat = page->GridOn();
      state.columns = state.repeat ? page->Columns() : 1;
      state.rows = state.repeat ? page->Rows() : 1;
      state.distX = page->DistX(), state.distY = page->DistY();
      state.shiftX = page->ShiftX(), state.shiftY = page->ShiftY();
    }
    // Noted after the state is taken over, so a test that finds the entry can rely on the state as
    // well.
    note("rebuild", update);
  }
  void SetMoveX(double mm) override { note("moveX", mm); }
  void SetMoveY(double mm) override { note("moveY", mm); }
  void SetScaleXY(double x, double y) override { note("scale", x, y); }
  void SetScaleProportional(bool on) override { note("proportional", on); }
  void SetScaleStrokeWidth(bool on) override { note("stroke", on); }
  void SetRotation(double d) override { note("rotate", d); }
  void SetIgnoreGroupSelection(bool on) override { note("ignore", on); }
  void DuplicateSelection() override { note("makeCopies"); }
  void MoveIntoRepeat() override { note("intoRepeat"); }

 private:
  // Takes any number of arguments. A bool is written as 1 or 0, a double with up to six
  // significant digits, so 0.0001 stays "0.0001".
  template <class... A>
  void note(const char* name, A... args) {
    std::string s = name;
    ((s += " " + QString::number(args).toStdString()), ...);
    calls.push_back(s);
  }
};

struct Page {
  // The order of the members counts: the recorder is in place before the page is built, texts is
  // taken from it, and page stands last because it refers to owner.
  veyra::test::PublishedRecorder published;
  veyra::test::RecordingTextManager* texts = published.texts.Get();
  RecordingOwner owner;
  std::unique_ptr<CTransformerDlg> page;

  // The owner learns of the page after its construction. Calls made while the page was being built
  // and shown are cleared, so a test starts from an empty list.
  Page() {
    page = std::make_unique<CTransformerDlg>(owner);
    owner.page = page.get();
    page->resize(520, 640);
    page->show();
    (void)QTest::qWaitForWindowExposed(page.get());
    owner.calls.clear();
  }
  ~Page() { page.reset(); }
  // Controls carry their number as object name. A missing one is reported, but the null pointer is
  // still returned to the caller.
  template <class W>
  W* control(int id) {
    W* w = page->findChild<W*>(QString::number(id));
    EXPECT_NE(w, nullptr) << id;
    return w;
  }
  QCheckBox* check(int id) { return control<QCheckBox>(id); }
  // Everything is selected first so that the keys replace the old text instead of adding to it;
  // the finishing key, Return unless told otherwise, confirms the entry.
  void type(QLineEdit* edit, const QString& text, Qt::Key finish = Qt::Key_Return) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, finish);
  }
  void typeScale(int id, const QString& text) { type(control<CFloatField>(id)->edit(), text); }
  void typeLength(int id, const QString& text) {
    // A length field is typed into through its inner spin box, which is not a line edit, so type()
    // cannot be used for it.
    QDoubleSpinBox* box = control<CDimensionField>(id)->editor();
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
  }
  double shown(int id) {
    double v = 0;
    control<CFloatField>(id)->GetValue(&v);
    return v;
  }
};

using Calls = std::vector<std::string>;

// The first half reads what the owner's state put into the page, the second switches the grid off
// and on again.
TEST(TransformerDlg, StartsFromTheToolAndEnablesTheGridByItsCheckBox) {
  Page p;
  EXPECT_TRUE(p.check(CTransformerDlg::kGridOn)->isChecked());
  EXPECT_EQ(p.page->Columns(), 2u);
  EXPECT_EQ(p.page->Rows(), 3u);
  EXPECT_DOUBLE_EQ(p.page->DistX(), 4.0);
  // The fields show percent while the tool is given factors: 100 here is the factor 1.
  EXPECT_DOUBLE_EQ(p.shown(CTransformerDlg::kScaleX), 100.0);
  EXPECT_EQ(p.page->helpContext(), 1465);
  EXPECT_EQ(p.control<QPushButton>(CTransformerDlg::kMakeCopies)->toolTip(), "[464]");
  // The click must both rebuild once and lock the six grid fields, two counts and four lengths.
  p.check(CTransformerDlg::kGridOn)->click();
  EXPECT_EQ(p.owner.calls, (Calls{"rebuild 1"}));
  EXPECT_EQ(p.owner.state.columns, 1u) << "grid off: one column and one row";
  for (int id : {CTransformerDlg::kColumns, CTransformerDlg::kRows})
    EXPECT_FALSE(p.control<CVeyraEdit>(id)->isEnabled()) << id;
  for (int id : {CTransformerDlg::kDistX, CTransformerDlg::kDistY, CTransformerDlg::kShiftX, CTransformerDlg::kShiftY})
    EXPECT_FALSE(p.control<CDimensionField>(id)->editor()->isEnabled()) << id;
  p.check(CTransformerDlg::kGridOn)->click();
  EXPECT_TRUE(p.control<CVeyraEdit>(CTransformerDlg::kRows)->isEnabled());
  EXPECT_TRUE(p.control<CDimensionField>(CTransformerDlg::kShiftY)->editor()->isEnabled());
}

TEST(TransformerDlg, CheckBoxesReachTheTool) {
  Page p;
  p.check(CTransformerDlg::kIgnoreGroups)->click();
  p.check(CTransformerDlg::kScaleStroke)->click();
  p.check(CTransformerDlg::kProportional)->click();
  // Switching the proportional box on also sends the current scale, so one click makes two calls.
  // Other tests clear the list after this click for that reason.
  EXPECT_EQ(p.owner.calls, (Calls{"ignore 1", "stroke 1", "proportional 1", "scale 1 1"}));
}

TEST(TransformerDlg, CountsLimitEachOtherAndRebuildOnlyWhenChanged) {
  Page p;
  auto* columns = p.control<CVeyraEdit>(CTransformerDlg::kColumns);
  auto* rows = p.control<CVeyraEdit>(CTransformerDlg::kRows);
  // 100 columns by the 3 rows already there make 300 cells, well within the limit of 10000, so the
  // count stands and one rebuild follows.
  p.type(columns, "100");
  EXPECT_EQ(p.owner.calls, (Calls{"rebuild 1"}));
  p.type(rows, "500");
  EXPECT_EQ(rows->GetValue(), 100) << "10000 / 100";
  EXPECT_EQ(columns->GetValue(), 100) << "rows confirmed at 100 allow 100 columns";
  // With 3 columns, 10000 / 3 allows 3333 whole rows, 9999 cells in all; the 4000 typed next is
  // cut to that.
  p.type(columns, "3");
  p.type(rows, "4000");
  EXPECT_EQ(rows->GetValue(), 3333);
  EXPECT_EQ(p.owner.state.rows, 3333u);
  p.owner.calls.clear();
  // Leaving an unchanged count rebuilds nothing; leaving a changed one does.
  rows->setFocus();
  // The rows were confirmed with Return before, so moving the focus away finds nothing new to
  // report.
  columns->setFocus();
  EXPECT_TRUE(p.owner.calls.empty());
  rows->setFocus();
  rows->selectAll();
  // No Return follows here: the change of focus alone has to confirm the 7.
  QTest::keyClicks(rows, "7");
  columns->setFocus();
  EXPECT_EQ(p.owner.calls, (Calls{"rebuild 1"}));
  EXPECT_EQ(p.owner.state.rows, 7u);
}

TEST(TransformerDlg, StepFieldsRebuildAndMoveFieldsMove) {
  Page p;
  // A shift is not sent as a value. The page asks for a rebuild, and the owner reads the shift
  // back from it.
  p.typeLength(CTransformerDlg::kShiftY, "2.5");
  EXPECT_EQ(p.owner.calls, (Calls{"rebuild 1"}));
  EXPECT_DOUBLE_EQ(p.owner.state.shiftY, 2.5);
  p.owner.calls.clear();
  p.typeLength(CTransformerDlg::kMoveX, "3");
  p.typeLength(CTransformerDlg::kMoveY, "-1.5");
  // Moves go to the tool directly in millimetres, and no rebuild is requested for them.
  EXPECT_EQ(p.owner.calls, (Calls{"moveX 3", "moveY -1.5"}));
}

TEST(TransformerDlg, ScaleFieldsSendFactors) {
  Page p;
  // Zero is raised to the smallest scale, 0.01 percent, which reaches the tool as the factor
  // 0.0001. The y factor stays at 1.
  p.typeScale(CTransformerDlg::kScaleX, "0");
  EXPECT_DOUBLE_EQ(p.shown(CTransformerDlg::kScaleX), 0.01);
  ASSERT_EQ(p.owner.calls.size(), 1u);
  EXPECT_EQ(p.owner.calls[0], "scale 0.0001 1");
  p.owner.calls.clear();
  p.check(CTransformerDlg::kProportional)->click();
  p.owner.calls.clear();
  // The other field follows to 50, yet both factors travel in one call; a call per field would
  // scale the objects twice.
  p.typeScale(CTransformerDlg::kScaleX, "50");
  EXPECT_DOUBLE_EQ(p.shown(CTransformerDlg::kScaleY), 50.0);
  EXPECT_EQ(p.owner.calls, (Calls{"scale 0.5 0.5"})) << "once";
}

TEST(TransformerDlg, TheToolsRefreshTellsTheToolNothing) {
  Page p;
  // With the proportional box on, setting x could drag y along. The two values set below differ,
  // so both must be kept as given.
  p.check(CTransformerDlg::kProportional)->click();
  p.owner.calls.clear();
  // If these setters reported back, the tool's own refresh would return to it as a new command.
  // The negative scale stands for a mirrored object and must keep its sign.
  p.page->SetMoveX(2), p.page->SetMoveY(3), p.page->SetScaleX(-0.5), p.page->SetScaleY(2), p.page->SetRotation(30);
  EXPECT_TRUE(p.owner.calls.empty());
  EXPECT_DOUBLE_EQ(p.page->GetScaleX(), -0.5);
  EXPECT_DOUBLE_EQ(p.page->GetScaleY(), 2.0);
  EXPECT_DOUBLE_EQ(p.control<CDimensionField>(CTransformerDlg::kMoveY)->GetMm(), 3.0);
}

TEST(TransformerDlg, TheAngleIsSentOnReleaseOnly) {
  Page p;
  auto* angle = p.control<controls::angle_pulldown::CAnglePulldownCtrl>(CTransformerDlg::kAngle);
  // Fired directly instead of dragging with the mouse. The two signals differ by one letter:
  // angleChange comes during the drag, angleChanged on release.
  angle->angleChange().fire(10.0);
  angle->angleChange().fire(20.0);
  EXPECT_TRUE(p.owner.calls.empty()) << "a drag step";
  angle->angleChanged().fire(20.0);
  EXPECT_EQ(p.owner.calls, (Calls{"rotate 20"}));
}

TEST(TransformerDlg, TheButtonsClearTheirCheckAndCallTheTool) {
  Page p;
  auto* make = p.control<QPushButton>(CTransformerDlg::kMakeCopies);
  make->click();
  EXPECT_FALSE(make->isChecked());
  p.control<QPushButton>(CTransformerDlg::kMoveIntoRepeat)->click();
  EXPECT_EQ(p.owner.calls, (Calls{"makeCopies", "intoRepeat"}));
  // Switching the grid off causes a rebuild of its own, hence the clearing before the button is
  // tried again.
  p.check(CTransformerDlg::kGridOn)->click();
  p.owner.calls.clear();
  make->click();
  EXPECT_TRUE(p.owner.calls.empty()) << "without the grid there are no copies to make objects of";
}

TEST(TransformerDlg, AFailureOfTheToolIsShownAndThePageGoesOn) {
  // Overrides a single method, the one behind the button, and throws where the real tool would
  // fail.
  struct Failing : RecordingOwner {
    void DuplicateSelection() override { VEYRA_THROW(vector::err::DrawingFailed); }
  } owner;
  // Needed for its text recorder; the page under test is the second one, built on the failing
  // owner.
  Page p;
  CTransformerDlg page(owner);
  // The exception has to be caught within the page, since Qt does not support exceptions passing
  // through its signal handling. What remains is one recorded error with the same number.
  page.findChild<QPushButton*>("226")->click();
  EXPECT_EQ(p.texts->numbers(QStringLiteral("error")), (std::vector<int>{vector::err::DrawingFailed}));
}

// The question, answered by keys once it shows.
struct Question {
  // The settings come from the shared store, so a value set by one test is still there for the
  // next.
  ComPtr<IEditSettings> settings;
  Question() { EXPECT_EQ(queryInterface(plugin::settingsStore().Get(), settings.ReleaseAndGetAddressOf()), S_OK); }
  bool ask() {
    char a = 0;
    settings->GetAskForGroupName(&a);
    return a != 0;
  }
  // Runs the dialog; `answer` acts on it while it is shown.
  int run(CGroupNameDlg& dlg, std::function<void(CGroupNameDlg&)> answer) {
    // Queued before exec(), which blocks until the dialog closes, so the answer runs in the
    // dialog's event loop. It must close the dialog, or run() does not return. Capturing by
    // reference works because this frame stays alive until then.
    QTimer::singleShot(0, &dlg, [&] {
      EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
      answer(dlg);
    });
    return dlg.exec();
  }
  static void press(CGroupNameDlg& dlg, QDialogButtonBox::StandardButton which) {
    dlg.findChild<QDialogButtonBox*>()->button(which)->click();
  }
};

TEST(GroupNameDlg, TheProposedNameIsSelectedAndTypingReplacesIt) {
  Question q;
  CGroupNameDlg dlg;
  dlg.SetName(QStringLiteral("Group"));
  EXPECT_EQ(q.run(dlg,
                  [](CGroupNameDlg& d) {
                    EXPECT_EQ(d.nameEdit()->selectedText(), "Group");
                    EXPECT_EQ(QApplication::focusWidget(), d.nameEdit());
                    // Typed without clearing the field: the selected proposal is replaced, so the
                    // result is "Roses" and not "GroupRoses".
                    QTest::keyClicks(d.nameEdit(), "Roses");
                    Question::press(d, QDialogButtonBox::Ok);
                  }),
            QDialog::Accepted);
  EXPECT_EQ(dlg.GetName(), "Roses");
}

TEST(GroupNameDlg, ClosedItGivesTheKeysBackToTheWidgetThatHadThem) {
  Question q;
  QWidget window;
  auto* view = new QLineEdit(&window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  view->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), view);
  for (const auto button : {QDialogButtonBox::Ok, QDialogButtonBox::Cancel}) {
    // A new dialog per button, so that closing by Ok and closing by Cancel are both checked from
    // the same start.
    CGroupNameDlg dlg;
    q.run(dlg, [&](CGroupNameDlg& d) { Question::press(d, button); });
    // Window activation may arrive after exec() has returned, so the focus is waited for instead
    // of being read at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == view; })) << button;
  }
}

TEST(GroupNameDlg, NamesStopAtThirtyCharactersTypedOrPasted) {
  Question q;
  // One character over the limit, so exactly the last one has to be dropped.
  const QString typed = QString(31, QChar('a'));
  for (bool paste : {false, true}) {
    CGroupNameDlg dlg;
    q.run(dlg, [&](CGroupNameDlg& d) {
      if (paste) {
        // Pasting brings the whole text in at once rather than key by key, so the limit has to
        // hold there too. The other letter keeps it apart from the typed text.
        QApplication::clipboard()->setText(QString(31, QChar('b')));
        d.nameEdit()->paste();
      } else {
        QTest::keyClicks(d.nameEdit(), typed);
      }
      Question::press(d, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(dlg.GetName().size(), 30) << (paste ? "pasted" : "typed");
  }
}

TEST(GroupNameDlg, OkStoresTheAskFlagAndCancelLeavesIt) {
  Question q;
  // Set explicitly, because the stored flag may have been left at either value.
  ASSERT_EQ(q.settings->SetAskForGroupName(1), S_OK);
  CGroupNameDlg cancelled;
  cancelled.SetName(QStringLiteral("Kept"));
  EXPECT_EQ(q.run(cancelled,
                  [](CGroupNameDlg& d) {
                    EXPECT_TRUE(d.askAgain()->isChecked());
                    d.askAgain()->setChecked(false);
                    QTest::keyClicks(d.nameEdit(), "Other");
                    Question::press(d, QDialogButtonBox::Cancel);
                  }),
            QDialog::Rejected);
  EXPECT_TRUE(q.ask());
  // Both edits were made before Cancel, and both are given up: the flag stays 1 and the typed
  // "Other" does not replace the name set earlier.
  EXPECT_EQ(cancelled.GetName(), "Kept");
  CGroupNameDlg accepted;
  q.run(accepted, [](CGroupNameDlg& d) {
    // A click toggles the box, so this relies on the flag still being 1 after the cancelled
    // dialog; from there it goes to unchecked, and Ok stores 0.
    d.askAgain()->click();
    Question::press(d, QDialogButtonBox::Ok);
  });
  EXPECT_FALSE(q.ask());
}

}  // namespace
}  // namespace veyra::vector_tools
