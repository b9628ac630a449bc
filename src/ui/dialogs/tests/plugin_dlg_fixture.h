/*
 * Builds a command and a dialog over it for each test and takes them down in the order their
 * lifetimes need. SetUp creates the command and fetches the object that finally ends it, open()
 * puts an initialized dialog on top, and control() finds the dialog's parts by number. The fixture
 * shares the log with the command, so a test can read the calls even after the command is gone.
 */
#pragma once
// A plug-in dialog over the recording command, with a recording text manager.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <memory>

#include "framework/interfaces/final_destroy.h"
#include "testsupport/recording_text_manager.h"
#include "ui/dialogs/plugin_dlg.h"
#include "ui/dialogs/tests/recording_plugin.h"

namespace veyra::dialogs::test {

class PlugInDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plugIn = makeComObject<RecordingPlugIn>(log);
    ASSERT_EQ(plugIn->GetFinalDestroy(end.ReleaseAndGetAddressOf()), S_OK);
    plugIn->dstPath = dir.filePath(QStringLiteral("out.ziz"));
  }
  void TearDown() override {
    // The dialog goes first, while the command it was built on still exists. A test may have ended
    // the command itself, hence the null checks.
    dialog.reset();
    if (plugIn) plugIn->destroyNow();
    plugIn = nullptr;
    if (end) end->FinalDestroy();
    end = nullptr;
    EXPECT_EQ(RecordingPlugIn::alive, 0);
  }

  template <class Dialog = CVeyraCenteredPlugInDlg>
  Dialog& open(unsigned int flags) {
    auto d = std::make_unique<Dialog>(plugIn.Get(), static_cast<IVeyraCommand*>(plugIn.Get()), 236, flags);
    d->OnInitDialog();
    Dialog& ref = *d;
    // An earlier dialog is destroyed only here, after the new one has been initialized, so the log
    // of a test that opens several holds the calls of them all.
    dialog = std::move(d);
    return ref;
  }
  template <class W = QWidget>
  W* control(int id) const {
    // Controls carry their number in decimal as object name. The result is null when the part was
    // not built or is not a W, and tests rely on that to check for absence.
    return dialog->findChild<W*>(QString::number(id));
  }
  ::veyra::test::RecordingTextManager& texts() { return *recorder.texts.Get(); }

  QTemporaryDir dir;
  std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
  ComPtr<RecordingPlugIn> plugIn;
  ComPtr<IFinalDestroy> end;
  std::unique_ptr<CVeyraPlugInDlg> dialog;
  ::veyra::test::PublishedRecorder recorder;
};

}  // namespace veyra::dialogs::test
