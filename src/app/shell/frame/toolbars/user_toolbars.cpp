// The bars as the user arranged them: user toolbars (58800 ... 58809) made, renamed and
// deleted, every bar's buttons kept under its control id, the fixed bars reset to their
// resource, and the docked places and visibility stored at the end of a run and of a
// customisation and restored at creation.
#include <QComboBox>
#include <QToolBar>
#include <QWidgetAction>
#include <algorithm>

#include "app/shell/frame/frame_dialogs.h"
#include "app/shell/frame/frame_ids.h"
#include "app/shell/frame/main_frame.h"
#include "app/shell/frame/plugins/plugin_toolbar_store.h"
#include "app/shell/frame/workspace/workspace_layout.h"
#include "framework/veyra_exception.h"
#include "platform/log_hook.h"

namespace veyra::shell {
namespace {

constexpr const char* kUserBar = "veyraUserBar";
constexpr int kMainToolBarResource = 128, kExtToolBar0Resource = 246, kExtToolBar1Resource = 247;
constexpr int kFirstPlugInToolbarResource = 156;
const QSize kEmptyBarSize(48, 24);  // an empty user toolbar still takes a drop

// Separators are kept as 0.
std::vector<int> buttonIds(const QToolBar* bar) {
  std::vector<int> ids;
  for (const QAction* a : bar->actions())
    if (a->isSeparator())
      ids.push_back(0);
    else if (const int id = a->data().toInt(); id != 0)
      ids.push_back(id);
  return ids;
}

bool isStoredButton(int id) { return id == 0 || CMainFrame::isButtonCommand(id); }

template <std::size_t N>
std::span<const int> asSpan(const std::array<int, N>& a) {
  return {a.data(), a.size()};
}

}  // namespace

std::span<const int> CMainFrame::resourceButtons(int resource) {
  switch (resource) {
    case kMainToolBarResource: return asSpan(kMainToolBar);
    case kExtToolBar0Resource: return asSpan(kExtToolBar0);
    case kExtToolBar1Resource: return asSpan(kExtToolBar1);
    default: return {};
  }
}

int CMainFrame::resourceOf(const QToolBar* bar) const {
  if (bar == mainBar_) return kMainToolBarResource;
  if (bar == ext0_) return kExtToolBar0Resource;
  if (bar == ext1_) return kExtToolBar1Resource;
  const auto place = std::ranges::find(plugInBars_, bar);
  if (place != plugInBars_.end()) return kFirstPlugInToolbarResource + int(place - plugInBars_.begin());
  return -1;
}

// Widgets on the bar (the zoom boxes) go with their buttons: their actions own them.
void CMainFrame::clearBar(QToolBar* bar) {
  std::vector<QWidgetAction*> widgets;
  for (QAction* a : bar->actions())
    if (auto* w = qobject_cast<QWidgetAction*>(a)) widgets.push_back(w);
  bar->clear();
  for (QWidgetAction* w : widgets) delete w;
}

void CMainFrame::fillBar(QToolBar* bar, std::span<const int> buttons) {
  for (int id : buttons) {
    if (id == 0)
      bar->addSeparator();
    else
      bar->addAction(table_.action(id));
  }
}

// A fixed bar customised in an earlier run shows the buttons the user left on it.
void CMainFrame::restoreStoredButtons(QToolBar* bar) {
  bool stored = false;
  const StoredToolbar state = loadToolbarState(bar->objectName().toInt(), &isStoredButton, &stored);
  if (!stored) return;
  clearBar(bar);
  fillBar(bar, state.buttons);
}

void CMainFrame::InitUserToolbars() {
  for (int id : loadUserToolbarIds()) {
    const StoredToolbar state = loadToolbarState(id, &isStoredButton);
    QToolBar* bar = makeUserToolBar(id, state.title);
    fillBar(bar, state.buttons);
    applyButtonKinds(bar);
  }
}

QToolBar* CMainFrame::makeUserToolBar(int id, const QString& title) {
  auto* bar = new QToolBar(title, this);
  bar->setObjectName(QString::number(id));
  bar->setIconSize(QSize(16, 15));
  bar->setMinimumSize(kEmptyBarSize);
  bar->setProperty(kUserBar, true);
  userBars_.push_back(bar);
  addToolBarBreak(Qt::TopToolBarArea);
  addToolBar(Qt::TopToolBarArea, bar);
  return bar;
}

QToolBar* CMainFrame::CreateUserToolbar(const QString& title) {
  if (int(userBars_.size()) >= kMaxUserToolbars) return nullptr;
  int id = kFirstUserToolbarId;
  while (toolBar(id)) ++id;
  QToolBar* bar = makeUserToolBar(id, title);
  bar->setAcceptDrops(customize_ != nullptr);  // made while customising: it takes buttons at once
  bar->show();
  return bar;
}

bool CMainFrame::isUserToolBar(const QToolBar* bar) const {
  return std::ranges::find(userBars_, bar) != userBars_.end();
}

void CMainFrame::DeleteUserToolbar(QToolBar* bar) {
  const auto it = std::ranges::find(userBars_, bar);
  if (it == userBars_.end()) return;
  userBars_.erase(it);
  removeToolbarState(bar->objectName().toInt());
  removeToolBar(bar);
  clearBar(bar);
  delete bar;
}

std::vector<QToolBar*> CMainFrame::allToolBars() const {
  std::vector<QToolBar*> bars = {mainBar_, ext0_, ext1_};
  bars.insert(bars.end(), plugInBars_.begin(), plugInBars_.end());
  bars.insert(bars.end(), userBars_.begin(), userBars_.end());
  return bars;
}

// The kit's part of a reset (the resource's buttons back) and then the frame's.
bool CMainFrame::ResetToolBar(QToolBar* bar) {
  const int resource = resourceOf(bar);
  if (resource < 0) return false;
  if (const std::span<const int> buttons = resourceButtons(resource); !buttons.empty()) {
    clearBar(bar);
    fillBar(bar, buttons);
  }
  return OnResetToolbar(resource) == 0;
}

int CMainFrame::OnResetToolbar(int resource) {
  try {
    if (resource == kMainToolBarResource || resource == kExtToolBar0Resource)
      InitToolbarMenuButtons(resource);
    else if (resource != kExtToolBar1Resource)
      ResetPlugInToolbar(resource - kFirstPlugInToolbarResource);
    applyCommandImages();
    updateCommandStates();
    return 0;
  } catch (...) {
    showCaughtWithInfo(kInfoFrameCreation, VEYRA_SOURCE_FILE, __LINE__);
    return -1;
  }
}

// Every bar's buttons, the user toolbars, the images of the commands, the places and the
// language the layout was arranged in.
void CMainFrame::saveToolbarStates() {
  if (!toolbarsCreated_) return;
  for (QToolBar* bar : {mainBar_, ext0_, ext1_})
    saveToolbarState(bar->objectName().toInt(), {bar->windowTitle(), buttonIds(bar)});
  std::vector<int> ids;
  for (QToolBar* bar : userBars_) {
    ids.push_back(bar->objectName().toInt());
    saveToolbarState(ids.back(), {bar->windowTitle(), buttonIds(bar)});
  }
  saveUserToolbarIds(ids);
  savePlugInToolBars();
  saveCommandImages(commandImages_);
  saveFrameState(saveState());
  saveCurrentLanguage();
}

void CMainFrame::restoreWorkspaceState() {
  const QByteArray state = loadFrameState();
  if (!state.isEmpty() && !restoreState(state))
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: The stored places of the toolbars cannot be used !"));
}

}  // namespace veyra::shell
