// The frame's windows of its own: the list of design windows (32855) and the list of the
// plug-ins installed since the last run.
#include <QListWidget>
#include <QVBoxLayout>

#include "app/shell/frame/workspace/windows_dialog.h"
#include "frame_dialogs.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/text_manager.h"
#include "framework/veyra_exception.h"
#include "main_frame.h"
#include "platform/log_hook.h"
#include "services/service_registry/service_registry.h"

namespace veyra::shell {
namespace {
constexpr int kNewPlugInsQuestion = 1;
constexpr int kNewPlugInsTitle = 13;
constexpr unsigned int kYesNo = 4;
constexpr int kYes = 6;
}  // namespace

void CMainFrame::OnWindowsDialog() {
  WindowsDialog dialog(mdi_, this);
  dialog.exec();
}

void CMainFrame::ShowNewPlugIns() {
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf());
  try {
    if (!modules_) return;
    int count = 0;
    VEYRA_CHECK(modules_->GetNrOfNewPlugIns(&count), modules_.Get());
    if (count <= 0 || !texts) return;
    int answer = 0;
    VEYRA_CHECK(texts->SetQuestionDialog(kNewPlugInsQuestion, kYesNo), texts.Get());
    VEYRA_CHECK(texts->GetResult(&answer), texts.Get());
    if (answer != kYes) return;
    if (!newPlugIns_) {
      // The frame's own window, kept over it by the window manager: a window shown without
      // activation is put under the active one, and a plain window of the frame's (Qt tells
      // the window manager whose window only a dialog or tool window is) went under the frame
      // at the user's first click there. Not modal; its title bar keeps every button.
      newPlugIns_ =
          new QWidget(this, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
      newPlugIns_->setObjectName(QStringLiteral("8000"));
      newPlugIns_->setAttribute(Qt::WA_ShowWithoutActivating);
      newPlugIns_->setAttribute(Qt::WA_QuitOnClose, false);  // the frame's close ends the program
      auto* list = new QListWidget(newPlugIns_);
      list->setObjectName(QStringLiteral("plugIns"));
      (new QVBoxLayout(newPlugIns_))->addWidget(list);
    }
    auto* list = newPlugIns_->findChild<QListWidget*>(QStringLiteral("plugIns"));
    for (int i = 0; i < count; ++i) {
      int index = -1;
      QString name;
      VEYRA_CHECK(modules_->GetNewPlugInIndex(i, &index), modules_.Get());
      VEYRA_CHECK(modules_->GetModuleMenuName(index, &name), modules_.Get());
      list->addItem(name.remove(u'&'));
    }
    QString title;
    VEYRA_CHECK(texts->GetString(kNewPlugInsTitle, &title), texts.Get());
    newPlugIns_->setWindowTitle(title);
    // Over the middle of the frame, where a user looks after the question, not over its menus.
    if (!newPlugIns_->isVisible()) {
      newPlugIns_->adjustSize();
      newPlugIns_->move(frameGeometry().center() - newPlugIns_->rect().center());
    }
    newPlugIns_->show();
  } catch (...) {
    if (texts)
      showCaughtException(VEYRA_SOURCE_FILE, __LINE__);
    else
      VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Failed to display new plugins !"));
  }
}

}  // namespace veyra::shell
