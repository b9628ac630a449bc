/*
 * Reads the module manager's records into PlugInDesc values, from which the frame builds plug-in
 * menu entries and toolbar buttons. The full list and the list of new modules share one reader and
 * one filter, so a module is judged alike in both. Edit plug-ins come through a separate call and
 * are filtered by number alone. Nothing is cached here: each reader asks the manager again, and a
 * failed call throws before a partial list is returned.
 */
#include "plugin_catalog.h"

#include <algorithm>
#include <array>

#include "framework/interfaces/module_mgr.h"
#include "framework/veyra_exception.h"

namespace veyra::shell {
namespace {

PlugInDesc describe(IModuleMgr* modules, int index) {
  PlugInDesc d;
  // The call writes a short while the field is an int; widening keeps -1 as -1, so the test
  // against kNoToolbar still holds.
  short toolbar = kNoToolbar;
  VEYRA_CHECK(modules->GetModuleDesc(index, &d.menuName, &toolbar, &d.toolTip, &d.statusText, &d.icon, &d.moduleNr),
              modules);
  d.toolbar = toolbar;
  return d;
}

bool getsEntries(const PlugInDesc& d) { return d.toolbar != kNoToolbar && !isExcludedPlugInModule(d.moduleNr); }

}  // namespace

bool isExcludedPlugInModule(int moduleNr) {
  constexpr std::array kExcluded = {4113, 4114, 4116, 4125, 4126, 4127, 4130};
  return std::ranges::find(kExcluded, moduleNr) != kExcluded.end();
}

// "Tools#&Align" gives "&Align"; a name without "#" comes back whole.
QString menuEntryText(const QString& menuName) { return menuName.section(u'#', -1); }

QString buttonText(const QString& menuName) { return menuEntryText(menuName).remove(u'&'); }

std::vector<PlugInDesc> plugInDescriptions(IModuleMgr* modules) {
  int count = 0;
  VEYRA_CHECK(modules->GetNrOfModules(&count), modules);
  std::vector<PlugInDesc> out;
  for (int i = 0; i < count; ++i)
    if (PlugInDesc d = describe(modules, i); getsEntries(d)) out.push_back(std::move(d));
  return out;
}

std::vector<PlugInDesc> newPlugInDescriptions(IModuleMgr* modules) {
  int count = 0;
  VEYRA_CHECK(modules->GetNrOfNewPlugIns(&count), modules);
  std::vector<PlugInDesc> out;
  for (int i = 0; i < count; ++i) {
    // Position i counts only the new modules, so it is first turned into the record index that
    // describe() expects.
    int index = -1;
    VEYRA_CHECK(modules->GetNewPlugInIndex(i, &index), modules);
    if (PlugInDesc d = describe(modules, index); getsEntries(d)) out.push_back(std::move(d));
  }
  return out;
}

QString plugInToolbarName(IModuleMgr* modules, int toolbar) {
  QString name;
  VEYRA_CHECK(modules->GetToolbarName(static_cast<short>(toolbar), &name), modules);
  return name;
}

int plugInToolbarCount(IModuleMgr* modules) {
  short count = 0;
  VEYRA_CHECK(modules->GetNrOfToolbars(&count), modules);
  // A negative count becomes 0, so callers can use it as a loop bound.
  return std::max<int>(count, 0);
}

std::vector<PlugInDesc> editPlugInDescriptions(IModuleMgr* modules) {
  int count = 0;
  VEYRA_CHECK(modules->GetNrOfEditPlugIns(&count), modules);
  std::vector<PlugInDesc> out;
  for (int i = 0; i < count; ++i) {
    // Toolbar and menuName keep their defaults here, so getsEntries() would refuse these
    // descriptions.
    PlugInDesc d;
    VEYRA_CHECK(modules->GetEditPlugInDesc(i, &d.toolTip, &d.statusText, &d.icon, &d.moduleNr), modules);
    if (d.moduleNr >= kFirstEditPlugInNr) out.push_back(std::move(d));
  }
  return out;
}

bool plugInModuleLoaded(IModuleMgr* modules, int moduleNr) {
  char flags = 0;
  VEYRA_CHECK(modules->GetModuleFlags(moduleNr, &flags), modules);
  return (flags & 1) != 0;
}

}  // namespace veyra::shell
