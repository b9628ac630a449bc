// The menu bar, the three fixed toolbars with their menu buttons and zoom combos, and how
// the bars are docked.
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "frame_dialogs.h"
#include "frame_ids.h"
#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/module_mgr.h"
#include "main_frame.h"
#include "platform/log_hook.h"
#include "services/presker/service_registry.h"

namespace veyra::shell {
namespace {

// The frame's menu (resource 128); 0 is a separator.
struct MenuSpec {
  const char* title;
  std::initializer_list<int> entries;
  bool plugInsBefore = false;  // the plug-in popups stand in front of it
};
const MenuSpec kMenus[] = {
    {"&File",
     {cmd::FileNew, cmd::FileOpen, cmd::FileClose, cmd::FileSave, cmd::FileSaveAs, cmd::FileSaveAs3_00, 0,
      cmd::FilePrint, 0, cmd::AppExit}},
    {"&Edit",
     {cmd::EditUndo,
      cmd::EditRedo,
      0,
      cmd::EditCut,
      cmd::EditCopy,
      cmd::EditPaste,
      cmd::CopyPaste2,
      cmd::CopyPaste3,
      cmd::PasteIntoDesign,
      0,
      cmd::SelectRectangle,
      cmd::SelectEllipse,
      cmd::SelectPolygon,
      cmd::Deselect,
      0,
      cmd::QuickMask,
      cmd::MagicSelection,
      cmd::InvertQuickMask,
      cmd::GrowQuickMask,
      cmd::ShrinkQuickMask}},
    {"F&unctions",
     {cmd::ColorInfo, cmd::FileProperty, cmd::JobSize, cmd::ProductionCalibration, cmd::VectorEditing, 0,
      cmd::CheckDesignData}},
    {"&Window",
     {cmd::WindowCascade, cmd::WindowTileHorz, cmd::WindowTileVert, 0, cmd::WindowList, 0, cmd::Magnifier,
      cmd::DensityInfo},
     true},
    {"&View", {cmd::DistanceRuler}},
    {"&Help", {cmd::CheckForUpdate, cmd::AppAbout}},
};

constexpr int kButtonGap = 5;  // between a docked bar and its neighbour
constexpr const char* kRowRight = "veyraRowRight";

}  // namespace

void CMainFrame::watchMenu(QMenu* menu) {
  connect(menu, &QMenu::aboutToShow, this, [this, menu] {
    try {
      OnShowPopupMenu(menu);
    } catch (...) {
      showCaughtWithInfo(kInfoFrameCreation, VEYRA_SOURCE_FILE, __LINE__);
    }
    updateCommandStates();
  });
}

bool CMainFrame::InitMenuBar() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QString::number(kMenuBarId));
  for (const MenuSpec& spec : kMenus) {
    QMenu* menu = bar->addMenu(QString::fromUtf8(spec.title));
    if (spec.plugInsBefore) menu->menuAction()->setProperty(kPlugInMenusBefore, true);
    for (int id : spec.entries) {
      if (id == 0)
        menu->addSeparator();
      else
        menu->addAction(table_.action(id));
    }
    watchMenu(menu);
  }
  return true;
}

QToolBar* CMainFrame::makeToolBar(int id, int title, const int* buttons, std::size_t count) {
  auto* bar = new QToolBar(textOf(title), this);
  bar->setObjectName(QString::number(id));
  bar->setIconSize(QSize(16, 15));
  for (std::size_t i = 0; i < count; ++i) {
    if (buttons[i] == 0)
      bar->addSeparator();
    else
      bar->addAction(table_.action(buttons[i]));
  }
  return bar;
}

bool CMainFrame::InitToolBar() {
  if (!servicesGiven_) {
    DllGetModuleMgr(modules_.ReleaseAndGetAddressOf());
    if (modules_) modules_->GetCommandMgr(cmdMgr_.ReleaseAndGetAddressOf());
  }
  mainBar_ = makeToolBar(kMainToolBarId, text::MainToolBarTitle, kMainToolBar.data(), kMainToolBar.size());
  ext0_ = makeToolBar(kExtToolBar0Id, text::ExtToolBar0Title, kExtToolBar0.data(), kExtToolBar0.size());
  ext1_ = makeToolBar(kExtToolBar1Id, text::ExtToolBar1Title, kExtToolBar1.data(), kExtToolBar1.size());
  toolbarsCreated_ = true;
  return InitToolbarMenuButtons(-1);
}

void CMainFrame::replaceByMenuButton(QToolBar* bar, int command, int menu) {
  auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(table_.action(command)));
  if (!button) return;
  auto* popup = new QMenu(this);
  popup->setObjectName(QStringLiteral("menu%1").arg(menu));
  watchMenu(popup);
  button->setMenu(popup);
  button->setPopupMode(QToolButton::MenuButtonPopup);
}

void CMainFrame::replaceByCombo(QToolBar* bar, int command, QComboBox* combo) {
  QAction* button = table_.action(command);
  combo->setObjectName(QString::number(command));
  combo->setFixedWidth(kComboWidth);
  QAction* placed = bar->insertWidget(button, combo);
  placed->setObjectName(QString::number(command));
  bar->removeAction(button);
}

bool CMainFrame::InitToolbarMenuButtons(int resource) {
  if (!toolbarsCreated_) return false;
  if (resource == 128 || resource == -1)
    for (const MenuButton& b : kMainToolBarMenuButtons) replaceByMenuButton(mainBar_, b.command, b.menu);
  if (resource == 246 || resource == -1) {
    for (const MenuButton& b : kExtToolBar0MenuButtons) replaceByMenuButton(ext0_, b.command, b.menu);
    auto* zoom = new QComboBox;
    zoom->setEditable(true);
    for (const char* t : kZoomTexts) zoom->addItem(QString::fromLatin1(t));
    zoom->setCurrentIndex(kZoomStartIndex);
    zoom->setAccessibleName(textOf(text::ZoomLabel));
    replaceByCombo(ext0_, cmd::ZoomCombo, zoom);
    auto* mode = new QComboBox;
    mode->addItems({textOf(text::ZoomModeZoom), textOf(text::ZoomModeRepeat)});
    mode->setCurrentIndex(0);
    mode->setAccessibleName(textOf(text::ZoomModeLabel));
    replaceByCombo(ext0_, cmd::ZoomModeCombo, mode);
    watchZoomBoxes(zoom, mode);
  }
  if (resource == 128 || resource == -1) watchCommandLists();
  return true;
}

QComboBox* CMainFrame::GetComboButton(int id) const {
  for (QToolBar* bar : findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
    if (auto* combo = bar->findChild<QComboBox*>(QString::number(id))) return combo;
  return nullptr;
}

void CMainFrame::dockBars() {
  addToolBar(Qt::TopToolBarArea, mainBar_);
  mainBar_->setProperty(kRowRight, mainBar_->sizeHint().width());
  DockControlBarLeftOf(ext0_, mainBar_);
  DockControlBarLeftOf(ext1_, ext0_);
  QToolBar* last = ext1_;
  for (QToolBar* bar : plugInBars_) {
    DockControlBarLeftOf(bar, last);
    last = bar;
  }
}

// Docks bar right of neighbour, in the neighbour's area, when the row still holds it within
// the frame, else on a new row. The bars are docked before the frame is first laid out, so
// each docked bar keeps the right edge of its row as its width hints add up.
void CMainFrame::DockControlBarLeftOf(QToolBar* bar, QToolBar* neighbour) {
  const Qt::ToolBarArea area = toolBarArea(neighbour);
  const QVariant right = neighbour->property(kRowRight);
  const int neighbourRight = right.isValid() ? right.toInt() : neighbour->geometry().right() + 1;
  const int needed = neighbourRight + kButtonGap + bar->sizeHint().width();
  if (needed > width()) {
    addToolBarBreak(area);
    addToolBar(area, bar);
    bar->setProperty(kRowRight, bar->sizeHint().width());
  } else {
    addToolBar(area, bar);
    bar->setProperty(kRowRight, needed);
  }
}

}  // namespace veyra::shell
