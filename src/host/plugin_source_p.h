#pragma once
// Where the module manager gets the class ids of each plug-in kind: the plug-in registrar
// in the program, a fixed list in tests.
#include <QString>
#include <memory>
#include <vector>

#include "platform/guid.h"
#include "platform/unknown.h"

struct IModuleMgr;

namespace veyra::host {

class PlugInSource {
 public:
  virtual ~PlugInSource() = default;
  // The class ids of one kind (framework/interfaces/plugin_kinds.h), in listing order.
  virtual std::vector<CLSID> classesOfKind(int kind) = 0;
  // Logs the classes of plug-in libraries whose kind is none the module manager asks for.
  virtual void reportUnknownKinds() {}
};

// The plug-in registrar over the plug-in folder.
std::shared_ptr<PlugInSource> registrarPlugInSource();

// Creates a module manager over a plug-in source and runs its final construction.
HRESULT createModuleMgr(std::shared_ptr<PlugInSource> source, IModuleMgr** out);

// "CLSID={...}, ProgID=..." of a class, with "ProgID=?" when it has none, for the loader's
// messages; the library the class came from follows when there is one.
QString classText(const CLSID& clsid);
QString classOrigin(const CLSID& clsid);

}  // namespace veyra::host
