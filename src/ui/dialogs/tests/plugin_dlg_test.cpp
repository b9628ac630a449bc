// The plug-in dialog base over the recording command: which parts each flag adds, the
// destination name, Escape and Enter, the Apply state and the preview.
#include <QApplication>
#include <QKeyEvent>
#include <QSizeGrip>

#include "ui/dialogs/tests/plugin_dlg_fixture.h"

namespace veyra::dialogs::test {
namespace plugin_dlg_test {
namespace {

// Delivers the key straight to the widget and returns once it is handled, so neither focus nor the
// window system plays a part. A line edit inserts the text, not the key code, so a key meant to
// type needs both.
void press(QWidget* w, int key, const QString& text = {}) {
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &down);
}

TEST_F(PlugInDlgTest, EachFlagAddsItsPartsAndThePreviewFollowsTheCommand) {
  struct Case {
    unsigned int flags;
    _EPreviewMode mode;
    bool destination, apply, preview, quality, resizable;
  };
  // The flags are sums of single bits: 0x1110 is 0x10 for Apply, 0x100 for the preview and 0x1000
  // for sizing. The preview column follows the mode or the secondary preview bit, not the 0x100
  // bit.
  const Case cases[] = {
      {0x10, PreviewMode_None, false, true, false, false, false},
      {0x110, PreviewMode_Repeat, false, true, true, false, false},
      {0x110, PreviewMode_None, false, true, false, false, false},    // the caller's bit is overruled
      {0x10, PreviewMode_Zoom1, false, true, true, false, false},     // and set from the mode
      {0x100010, PreviewMode_None, false, true, true, false, false},  // secondary preview
      {0x1000, PreviewMode_None, false, false, false, false, true},
      {0x1110, PreviewMode_Repeat, false, true, true, false, true},
      {0x11111, PreviewMode_Repeat, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    plugIn->previewMode = c.mode;
    open(c.flags);
    // The flags are printed in hexadecimal without a prefix, so a failure reads "flags 110" for
    // 0x110.
    const auto why = QStringLiteral("flags %1 mode %2").arg(c.flags, 0, 16).arg(int(c.mode)).toStdString();
    EXPECT_EQ(control(ctl::FileNameEdit) != nullptr, c.destination) << why;
    EXPECT_EQ(control(ctl::FolderButton) != nullptr, c.destination) << why;
    EXPECT_EQ(control(ctl::Apply) != nullptr, c.apply) << why;
    EXPECT_EQ(control(ctl::PreviewCheck) != nullptr, c.preview) << why;
    EXPECT_EQ(control(ctl::QualitySlider) != nullptr, c.quality) << why;
    // Cancel has no column in the table because it must be there whatever the flags are.
    EXPECT_NE(control(ctl::Cancel), nullptr) << why;
    EXPECT_EQ(dialog->sizingEnabled(), c.resizable) << why;
    EXPECT_EQ(dialog->isSizeGripEnabled(), c.resizable) << why;
  }
}

TEST_F(PlugInDlgTest, TheDestinationNameBecomesADesignName) {
  open(PlugInDlgFlag_Destination | PlugInDlgFlag_Apply);
  const QString folder = dir.path() + u'/';
  EXPECT_EQ(dialog->GetDestinationName(), QStringLiteral("out.ziz"));
  // The log is never cleared, so its first three entries are the first calls made since the
  // command was created: the path is read, then written back.
  EXPECT_EQ(log->taken().mid(0, 3), (QStringList{QStringLiteral("GetPattern"), QStringLiteral("GetDstPath(-1)"),
                                                 QStringLiteral("SetDstPath(-1,%1out.ziz)").arg(folder)}));
  auto* edit = control<QLineEdit>(ctl::FileNameEdit);
  for (const auto& [typed, name] : std::vector<std::pair<const char*, const char*>>{{"design.ziz", "design.ziz"},
                                                                                    {"design.", "design.ziz"},
                                                                                    {"design.ZIZ", "design.ZIZ.ziz"},
                                                                                    {"design.tif", "design.tif.ziz"},
                                                                                    {"design", "design.ziz"}}) {
    // The name must be complete both in the returned path and in the edit. "design." gains only
    // "ziz", while "design.ZIZ" gets a second suffix because case counts.
    edit->setText(QString::fromUtf8(typed));
    EXPECT_EQ(dialog->GetPathAndFileName(), folder + QString::fromUtf8(name)) << typed;
    EXPECT_EQ(edit->text(), QString::fromUtf8(name)) << typed;
  }
}

TEST_F(PlugInDlgTest, ACharacterAFileNameCannotHoldIsLeftOut) {
  open(PlugInDlgFlag_Destination);
  auto* edit = control<QLineEdit>(ctl::FileNameEdit);
  edit->setText(QStringLiteral("ab"));
  // With the cursor between the two letters, a refused character must leave text and cursor alone,
  // and an accepted one must land in the middle, giving "acb".
  edit->setCursorPosition(1);
  press(edit, Qt::Key_Colon, QStringLiteral(":"));
  EXPECT_EQ(edit->text(), QStringLiteral("ab"));
  EXPECT_EQ(edit->cursorPosition(), 1);
  press(edit, Qt::Key_C, QStringLiteral("c"));
  EXPECT_EQ(edit->text(), QStringLiteral("acb"));
}

TEST_F(PlugInDlgTest, EscapeAndEnterInTheNameNeverCloseTheDialog) {
  open(PlugInDlgFlag_Destination | PlugInDlgFlag_Apply);
  dialog->show();
  auto* edit = control<QLineEdit>(ctl::FileNameEdit);
  edit->setFocus();
  edit->setText(QStringLiteral("typed"));
  // The typed name was never confirmed, so Escape in the edit drops it and must not reach the
  // dialog, where it would cancel the command.
  press(edit, Qt::Key_Escape);
  EXPECT_EQ(edit->text(), QStringLiteral("out.ziz"));  // the last confirmed name
  EXPECT_TRUE(dialog->isVisible());
  edit->setText(QStringLiteral("kept"));
  press(edit, Qt::Key_Return);
  EXPECT_TRUE(dialog->isVisible());
  // Enter confirms the name: the suffix is added and the whole path goes to the command once,
  // without applying anything.
  EXPECT_EQ(log->count(QStringLiteral("SetDstPath(-1,%1/kept.ziz)").arg(dir.path())), 1);
  EXPECT_EQ(log->count(QStringLiteral("OnDlgOk")), 0);
  // Enter elsewhere applies nothing either; Escape there cancels the command.
  control(ctl::Cancel)->setFocus();
  press(dialog.get(), Qt::Key_Enter);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(log->count(QStringLiteral("OnDlgOk")), 0);
  press(dialog.get(), Qt::Key_Escape);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(log->count(QStringLiteral("OnDlgCancel")), 1);
}

TEST_F(PlugInDlgTest, WithADestinationApplyStaysOff) {
  open(PlugInDlgFlag_Destination | PlugInDlgFlag_Apply | PlugInDlgFlag_Preview);
  auto* apply = control<QPushButton>(ctl::Apply);
  EXPECT_FALSE(apply->isEnabled());
  // Both sources that can switch Apply, the command (second argument true) and a lock (false), say
  // on here, and a destination dialog still keeps the button off. The preview box is not held back
  // with it.
  dialog->EnableApply(true, true);
  dialog->EnableApply(true, false);
  EXPECT_FALSE(apply->isEnabled());
  EXPECT_TRUE(control(ctl::PreviewCheck)->isEnabled());
}

TEST_F(PlugInDlgTest, TheCommandsOffEndsThePreviewALockOnlyDisables) {
  open(PlugInDlgFlag_Apply | PlugInDlgFlag_Preview);
  auto* preview = control<QCheckBox>(ctl::PreviewCheck);
  auto* apply = control<QPushButton>(ctl::Apply);
  EXPECT_TRUE(apply->isEnabled());
  preview->setChecked(true);
  EXPECT_EQ(log->count(QStringLiteral("SwitchPreview(1)")), 1);
  // The second argument tells who is asking. A lock greys out both controls but leaves the preview
  // checked, so the command hears no SwitchPreview(0).
  dialog->EnableApply(false, false);  // a lock
  EXPECT_FALSE(apply->isEnabled());
  EXPECT_FALSE(preview->isEnabled());
  EXPECT_TRUE(preview->isChecked());
  EXPECT_EQ(log->count(QStringLiteral("SwitchPreview(0)")), 0);
  // Lifts the lock first, so that the next off comes from the command alone and the last on finds
  // nothing else holding Apply back.
  dialog->EnableApply(true, false);
  dialog->EnableApply(false, true);  // the command's wish
  EXPECT_FALSE(preview->isChecked());
  // Unchecking the box is what ends the preview, and the command must hear of it exactly once.
  EXPECT_EQ(log->count(QStringLiteral("SwitchPreview(0)")), 1);
  dialog->EnableApply(true, true);
  EXPECT_TRUE(apply->isEnabled());
}

TEST_F(PlugInDlgTest, ALockedDesignStartsWithApplyOff) {
  // Has to be set before open(), because the button's state is checked right after the dialog is
  // initialized.
  plugIn->locked = 1;
  open(PlugInDlgFlag_Apply);
  EXPECT_FALSE(control(ctl::Apply)->isEnabled());
}

TEST_F(PlugInDlgTest, TheSliderRangesOverTheCommandsStepsAndAtLeastOne) {
  // A command with n steps gives positions 0 to n - 1, so 3 steps end at 2. A count of 0 is
  // treated as one step, which keeps the maximum at 0 instead of -1.
  for (const auto& [steps, max] : std::vector<std::pair<int, int>>{{3, 2}, {5, 4}, {1, 0}, {0, 0}}) {
    plugIn->steps = steps;
    open(PlugInDlgFlag_Quality);
    auto* slider = control<QSlider>(ctl::QualitySlider);
    EXPECT_EQ(slider->minimum(), 0) << steps;
    EXPECT_EQ(slider->maximum(), max) << steps;
  }
  plugIn->steps = 3;
  open(PlugInDlgFlag_Quality);
  auto* slider = control<QSlider>(ctl::QualitySlider);
  // The start value is the command's own position, which the recording command sets to 1.
  EXPECT_EQ(slider->value(), 1);
  slider->setValue(2);
  EXPECT_EQ(log->count(QStringLiteral("SetSliderPos(2)")), 1);
  // Without a command the dialog has nobody to ask and must fall back on three steps, 0 to 2,
  // starting at 0.
  CVeyraCenteredPlugInDlg alone(nullptr, nullptr, 236, PlugInDlgFlag_Quality);
  alone.OnInitDialog();
  auto* own = alone.findChild<QSlider*>(QString::number(ctl::QualitySlider));
  EXPECT_EQ(own->maximum(), 2);
  EXPECT_EQ(own->value(), 0);
}

TEST_F(PlugInDlgTest, ApplyNotPressedByItsButtonRefreshesThePreviewInstead) {
  open(PlugInDlgFlag_Apply);
  EXPECT_FALSE(dialog->IsApplyButtonClicked());
  // Called from code, not from the button, OnApply must only refresh the preview. The click below
  // is what leads to OnDlgOk.
  dialog->OnApply();
  EXPECT_EQ(log->count(QStringLiteral("RefreshPreview")), 1);
  EXPECT_EQ(log->count(QStringLiteral("OnDlgOk")), 0);
  control<QPushButton>(ctl::Apply)->click();
  EXPECT_EQ(log->count(QStringLiteral("OnDlgOk")), 1);
}

TEST_F(PlugInDlgTest, AFailedApplyIsShownAndTheDialogStaysUsable) {
  open(PlugInDlgFlag_Apply);
  // Only the answer to OnDlgOk changes, so the dialog opens normally and the failure first appears
  // at the click.
  plugIn->okResult = E_FAIL;
  control<QPushButton>(ctl::Apply)->click();
  EXPECT_EQ(texts().numbers(QStringLiteral("error")).size(), 1u);
  // A dialog left disabled after the failure could be neither corrected nor cancelled.
  EXPECT_TRUE(dialog->isEnabled());
}

TEST_F(PlugInDlgTest, ADestinationOfNothingButTheSuffixIsRefused) {
  open(PlugInDlgFlag_Destination | PlugInDlgFlag_Apply);
  // An empty name completed with the suffix would be just ".ziz".
  control<QLineEdit>(ctl::FileNameEdit)->setText(QString());
  // A destination dialog is applied by its own OK, which calls OnApply.
  EXPECT_THROW(dialog->OnApply(), CVeyraException);
  // The refusal has to come before the command is told to apply.
  EXPECT_EQ(log->count(QStringLiteral("OnDlgOk")), 0);
}

TEST_F(PlugInDlgTest, AfterTheCommandsDestructionTheDialogCallsItNoMore) {
  open(PlugInDlgFlag_Apply | PlugInDlgFlag_Preview | PlugInDlgFlag_Quality);
  // The order matters: the event lets the dialog drop its link, then the test gives up its
  // reference, and FinalDestroy ends the object. Clearing both pointers keeps TearDown from doing
  // it again.
  plugIn->destroyNow();
  plugIn = nullptr;
  end->FinalDestroy();
  end = nullptr;
  EXPECT_EQ(RecordingPlugIn::alive, 0);  // freed: any call now would touch freed memory
  // Taken after the destruction, so calls made while the command was ending do not count; from
  // here on the log must not grow.
  const QStringList before = log->taken();
  control<QCheckBox>(ctl::PreviewCheck)->setChecked(true);
  control<QSlider>(ctl::QualitySlider)->setValue(2);
  control<QPushButton>(ctl::Apply)->click();
  dialog->EnableApply(false, true);
  dialog->OnCancel();
  EXPECT_EQ(log->taken(), before);
  // The click on Apply must do nothing at all, so it may not report a failure to the user either.
  EXPECT_TRUE(texts().messages.empty());
}

}  // namespace
}  // namespace plugin_dlg_test
}  // namespace veyra::dialogs::test
