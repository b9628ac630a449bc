// The plug-in toolbars: those of the previous run made again at creation with their stored
// buttons, the buttons of new plug-ins added after start-up, buttons of modules no longer
// loaded removed, and a toolbar left empty taken away with the later ones moving up.
#include <QAction>
#include <QTimer>
#include <QToolBar>

#include "app/shell/frame/commands/command_table.h"
#include "app/shell/frame/frame_dialogs.h"
#include "app/shell/frame/frame_ids.h"
#include "app/shell/frame/frame_settings.h"
#include "app/shell/frame/main_frame.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/plugin_settings.h"
#include "framework/qv_error.h"
#include "framework/veyra_exception.h"
#include "platform/log_hook.h"
#include "plugin_toolbar_store.h"

namespace veyra::shell {
namespace {

constexpr int kButtonTextDelayMs = 1500;  // timer 153

constexpr const char* kPlugInBar = "veyraPlugInBar";

int storedToolbarCount() {
  const ComPtr<IPlugInSettings> settings = plugInSettingsStore();
  if (!settings) return 0;
  unsigned int count = 0;
  VEYRA_CHECK(settings->GetNrOfPlugInToolbars(&count), settings.Get());
  if (count > unsigned(kMaxPlugInToolbars)) {
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: The stored number of plug-in toolbars (%1) is more than %2 !")
                                     .arg(count)
                                     .arg(kMaxPlugInToolbars));
    count = kMaxPlugInToolbars;
  }
  return int(count);
}

std::vector<int> buttonsOf(const QToolBar* bar) {
  std::vector<int> ids;
  for (const QAction* a : bar->actions())
    if (const int id = a->data().toInt(); id != 0 && !a->isSeparator()) ids.push_back(id);
  return ids;
}

QIcon iconOf(const PlugInDesc& desc) {
  return desc.icon.isNull() ? commandLook(kPlugInPlaceholderBitmap).icon : QIcon(QPixmap::fromImage(desc.icon));
}

}  // namespace

bool CMainFrame::InitUserToolBar(bool imagesOnly) {
  try {
    const int count = storedToolbarCount();
    if (!imagesOnly) {
      plugInBars_.clear();
      for (int i = 0; i < count; ++i) {
        // Any button the user dropped there comes back, not only the plug-ins' own.
        const StoredToolbar stored = loadToolbarState(kFirstPlugInToolbarId + i, &CMainFrame::isButtonCommand);
        QToolBar* bar = createPlugInToolBar(i, stored.title);
        for (int id : stored.buttons) bar->addAction(table_.action(id));
        applyButtonKinds(bar);
      }
    }
    applyPlugInLooks();
    return true;
  } catch (...) {
    showCaughtWithInfo(kInfoFrameCreation, VEYRA_SOURCE_FILE, __LINE__);
    return false;
  }
}

// Texts, tooltips, status texts and images of every plug-in command and edit plug-in.
void CMainFrame::applyPlugInLooks() {
  if (!modules_) return;
  for (const PlugInDesc& d : plugInDescriptions(modules_.Get())) plugInButton(d);
  for (const PlugInDesc& d : editPlugInDescriptions(modules_.Get())) {
    if (d.moduleNr > kLastEditPlugInNr) continue;
    QAction* a = table_.action(d.moduleNr);
    a->setText(d.toolTip);
    a->setToolTip(QString(d.toolTip).remove(u'&'));
    a->setStatusTip(d.statusText);
    a->setIcon(iconOf(d));
  }
}

QAction* CMainFrame::plugInButton(const PlugInDesc& desc) {
  QAction* a = table_.action(desc.moduleNr);
  a->setText(menuEntryText(desc.menuName));
  // The plug-in's own tooltip; its button text when it has none.
  const QString tip = QString(desc.toolTip).remove(u'&');
  a->setToolTip(tip.isEmpty() ? buttonText(desc.menuName) : tip);
  a->setStatusTip(desc.statusText);
  a->setIcon(iconOf(desc));
  return a;
}

void CMainFrame::StartButtonTextTimer() {
  delete buttonTextTimer_;
  buttonTextTimer_ = new QTimer(this);
  buttonTextTimer_->setObjectName(QStringLiteral("timer153"));
  buttonTextTimer_->setSingleShot(true);
  connect(buttonTextTimer_, &QTimer::timeout, this, [this] {
    buttonTextTimer_->deleteLater();
    buttonTextTimer_ = nullptr;
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [this] { RefreshPlugInButtonTexts(); });
  });
  buttonTextTimer_->start(kButtonTextDelayMs);
}

// Every button and entry of a module is its one action: its texts are set once for all.
void CMainFrame::RefreshPlugInButtonTexts() {
  if (!modules_) return;
  for (const PlugInDesc& desc : plugInDescriptions(modules_.Get()))
    if (desc.toolbar != kNoToolbar && !isExcludedPlugInModule(desc.moduleNr) && table_.find(desc.moduleNr)) {
      QAction* a = table_.find(desc.moduleNr);
      a->setText(menuEntryText(desc.menuName));
      const QString tip = QString(desc.toolTip).remove(u'&');
      a->setToolTip(tip.isEmpty() ? buttonText(desc.menuName) : tip);
      a->setStatusTip(desc.statusText);
    }
}

QToolBar* CMainFrame::createPlugInToolBar(int place, const QString& title) {
  auto* bar = new QToolBar(title, this);
  bar->setObjectName(QString::number(kFirstPlugInToolbarId + place));
  bar->setIconSize(QSize(16, 15));
  bar->setProperty(kPlugInBar, true);
  plugInBars_.push_back(bar);
  return bar;
}

QToolBar* CMainFrame::findPlugInToolBar(const QString& title) const {
  for (QToolBar* bar : plugInBars_)
    if (bar->windowTitle() == title) return bar;
  return nullptr;
}

bool CMainFrame::UpdatePlugInToolbars() {
  if (!toolbarsCreated_ || !modules_) return false;
  try {
    std::vector<QToolBar*> before = {mainBar_, ext0_, ext1_};
    before.insert(before.end(), plugInBars_.begin(), plugInBars_.end());
    before.insert(before.end(), userBars_.begin(), userBars_.end());
    for (const PlugInDesc& d : newPlugInDescriptions(modules_.Get())) addNewPlugInButton(d);
    for (QToolBar* bar : before) RemoveUnavailableButtons(bar);
    removeEmptyToolBars();
    UpdatePlugInMenus();
    savePlugInToolBars();
    plugInUiBuilt_ = true;
    VEYRA_CHECK(modules_->StoreKnownPlugIns(), modules_.Get());
    if (const ComPtr<IPlugInSettings> settings = plugInSettingsStore())
      VEYRA_CHECK(settings->SetNrOfPlugInToolbars(unsigned(plugInBars_.size())), settings.Get());
    applyCommandImages();
    updateCommandStates();
    return true;
  } catch (...) {
    rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__);
  }
}

// The button goes on every plug-in toolbar titled with its toolbar name; without one a new
// toolbar is made, beside the last one, unless all 50 places are taken.
void CMainFrame::addNewPlugInButton(const PlugInDesc& desc) {
  QAction* button = plugInButton(desc);
  if (!isPlugInCommand(desc.moduleNr)) return;
  const QString title = plugInToolbarName(modules_.Get(), desc.toolbar).remove(u'&');
  bool placed = false;
  for (QToolBar* bar : plugInBars_)
    if (bar->windowTitle() == title) {
      if (!bar->actions().contains(button)) bar->addAction(button);
      placed = true;
    }
  if (placed) return;
  if (int(plugInBars_.size()) >= kMaxPlugInToolbars) {
    VEYRA_LOG(LogLevel::Warning,
              QStringLiteral("Warning: No place for the plug-in toolbar \"%1\"; its commands are in the menu only !")
                  .arg(title));
    return;
  }
  QToolBar* last = plugInBars_.empty() ? ext1_ : plugInBars_.back();
  QToolBar* bar = createPlugInToolBar(int(plugInBars_.size()), title);
  DockControlBarLeftOf(bar, last);
  bar->addAction(button);
}

// Plug-in commands whose module is not loaded (4097 to 4216, the last one too); other
// commands are never touched.
bool CMainFrame::RemoveUnavailableButtons(QToolBar* bar) {
  bool removed = false;
  for (QAction* a : bar->actions()) {
    const int id = a->data().toInt();
    if (isPlugInCommand(id) && !plugInModuleLoaded(modules_.Get(), id)) {
      bar->removeAction(a);
      removed = true;
    }
  }
  return removed;
}

// A plug-in toolbar left without buttons goes; the later ones move up and take the control
// ids of the places they move to, so the ids stay contiguous.
void CMainFrame::removeEmptyToolBars() {
  for (auto it = plugInBars_.begin(); it != plugInBars_.end();) {
    if (!buttonsOf(*it).empty()) {
      ++it;
      continue;
    }
    removeToolBar(*it);
    delete *it;
    it = plugInBars_.erase(it);
  }
  for (std::size_t i = 0; i < plugInBars_.size(); ++i)
    plugInBars_[i]->setObjectName(QString::number(kFirstPlugInToolbarId + int(i)));
}

void CMainFrame::savePlugInToolBars() {
  const int stored = storedToolbarCount();
  for (std::size_t i = 0; i < plugInBars_.size(); ++i)
    saveToolbarState(kFirstPlugInToolbarId + int(i), {plugInBars_[i]->windowTitle(), buttonsOf(plugInBars_[i])});
  for (int i = int(plugInBars_.size()); i < stored; ++i) removeToolbarState(kFirstPlugInToolbarId + i);
}

}  // namespace veyra::shell
