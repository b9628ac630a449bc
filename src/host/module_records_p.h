#pragma once
// The records of the module manager's tables.
#include <QImage>
#include <QString>
#include <array>
#include <vector>

#include "framework/interfaces/cam_device.h"
#include "framework/interfaces/veyra_command.h"
#include "platform/com_ptr.h"

namespace veyra::host {

// One class of the function kind; loaded when its plug-in is set.
struct ModuleRecord {
  explicit ModuleRecord(const CLSID& id = {}) : clsid(id) {}

  CLSID clsid;
  QString menuName;
  QString toolbarName;  // "NONE": on no toolbar; cleared once the toolbar list is built
  QString toolTip;
  QString statusText;
  QImage icon;
  short toolbarIndex = -1;
  short toolbarPosition = 0;
  int sequenceNr = 0;
  int moduleNr = 0;
  _EColorInfoMode colorInfoMode = ColorInfoMode_Plugin;
  char noSrcFile = 0;
  ComPtr<IVeyraCommand> plugIn;

  bool loaded() const { return static_cast<bool>(plugIn); }
};

struct EditPlugInRecord {
  explicit EditPlugInRecord(const CLSID& id = {}) : clsid(id) {}

  CLSID clsid;
  QString toolTip;
  QString statusText;
  QImage icon;
  int sequenceNr = 0;
  int moduleNr = 0;
  ComPtr<IPlugInModule> plugIn;

  bool loaded() const { return static_cast<bool>(plugIn); }
};

// The listed filters of one direction; a failed filter holds the placeholder id and an
// empty suffix text at its place.
struct FilterList {
  std::vector<CLSID> ids;
  std::vector<QString> suffixes;
  bool available = false;
};

// One connected plug-in instance; free when its plug-in is empty.
struct PlugInConnection {
  // Host access, command manager, parameter storage, undo/redo storage.
  std::array<DWORD, 4> cookies{};
  ComPtr<IVeyraCommand> plugIn;
};

struct CamDevices {
  std::vector<CLSID> ids;
  std::vector<QString> names;
  int connected = -1;
  int current = 0;
  ComPtr<ICAMDeviceForCAD> cad;  // the current device connected for CAD use
  ComPtr<ICAMDevice> output;     // the current device connected to its hardware
  std::vector<ComPtr<ICAMDeviceForCAD>> perIndex;
};

}  // namespace veyra::host
