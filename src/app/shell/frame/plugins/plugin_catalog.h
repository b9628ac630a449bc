#pragma once
// What the frame reads of the loaded plug-ins to build their menu entries and toolbar
// buttons: one description per module record, the toolbar names, the modules the last run
// did not know, and the edit plug-ins' descriptions.
#include <QImage>
#include <QString>
#include <vector>

#include "app/shell/frame/frame_ids.h"

struct IModuleMgr;

namespace veyra::shell {

inline constexpr int kFirstEditPlugInNr = 4800;
inline constexpr int kLastEditPlugInNr = 4819;
inline constexpr int kMaxPlugInToolbars = 50;
inline constexpr int kFirstPlugInToolbarId = 58624;
inline constexpr int kNoToolbar = -1;
inline constexpr int kPlugInPlaceholderBitmap = 225;  // the image of a plug-in without one

struct PlugInDesc {
  int moduleNr = 0;
  int toolbar = kNoToolbar;  // the module manager's toolbar number
  QString menuName;          // "#"-separated path; "&" marks mnemonics
  QString toolTip;
  QString statusText;
  QImage icon;
};

// Modules with fixed entries of their own: never a plug-in button or entry.
bool isExcludedPlugInModule(int moduleNr);
// A module number that plug-in buttons and entries carry as their command.
inline bool isPlugInCommand(int id) { return id >= cmd::FirstPlugIn && id <= cmd::LastPlugIn; }
// The entry text: the path's last part, with its mnemonic mark.
QString menuEntryText(const QString& menuName);
// The button text and tooltip: the entry text without "&".
QString buttonText(const QString& menuName);

// Readers of the module manager; a failed call throws with the manager's record.
// Descriptions of the modules that get entries (a toolbar, not excluded), in record order.
std::vector<PlugInDesc> plugInDescriptions(IModuleMgr* modules);
// The same for the modules the last run did not know.
std::vector<PlugInDesc> newPlugInDescriptions(IModuleMgr* modules);
// Toolbar name t as the module manager spells it (with its mnemonic mark).
QString plugInToolbarName(IModuleMgr* modules, int toolbar);
int plugInToolbarCount(IModuleMgr* modules);
// Edit plug-ins numbered 4800 and up (toolTip holds the name).
std::vector<PlugInDesc> editPlugInDescriptions(IModuleMgr* modules);
// Whether the module is loaded (flag bit 0).
bool plugInModuleLoaded(IModuleMgr* modules, int moduleNr);

}  // namespace veyra::shell
