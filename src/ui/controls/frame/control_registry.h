#pragma once
// Creation of controls by class id. A control is a widget owned by its Qt parent, so its
// factory needs the parent, which the process-wide class table cannot hand over: the frame
// keeps the control classes in a table of its own. Each control library enters its class
// while it loads; a host creates by class id and logs a missing one:
//
//   ComPtr<IGlideryCtrl> slider;
//   if (FAILED(createControl(CLSID_GlideryCtrl, dialog, iid_of<IGlideryCtrl>(), (void**)&slider)))
//     ...  // REGDB_E_CLASSNOTREG: the library is not there
//
// The pointer carries no reference that counts: the widget lives until its parent ends it.
#include <QString>
#include <optional>

#include "framework/veyra_exception.h"
#include "platform/guid.h"
#include "platform/unknown.h"

class QWidget;

namespace veyra::controls {

using ControlFactoryFn = HRESULT (*)(QWidget* parent, REFIID riid, void** ppv);

struct ControlClass {
  CLSID clsid;
  QString progId;                    // "Glidery.GlideryCtrl.1"
  QString versionIndependentProgId;  // "Glidery.GlideryCtrl"
  ControlFactoryFn create = nullptr;
};

// The kind every control class has ("Control").
QString controlKind();

// Adds or replaces the class; a null class id or factory is refused.
bool registerControl(const ControlClass& info);
std::optional<ControlClass> findControl(REFCLSID clsid);
std::optional<CLSID> controlClsidFromProgId(const QString& progId);

// REGDB_E_CLASSNOTREG for a class not entered, E_POINTER for a null ppv; otherwise the
// factory's answer (a failed creation leaves no widget behind).
HRESULT createControl(REFCLSID clsid, QWidget* parent, REFIID riid, void** ppv);

}  // namespace veyra::controls

// Enters a control class while its library loads:
//   VEYRA_REGISTER_CONTROL(CGlideryCtrl, CLSID_GlideryCtrl, "Glidery.GlideryCtrl.1", "Glidery.GlideryCtrl")
// Class needs a constructor taking the parent widget and answers QueryInterface.
#define VEYRA_REGISTER_CONTROL(Class, clsid, progId, viProgId)                                                       \
  namespace {                                                                                                        \
  const bool veyraControlRegistered_##Class =                                                                        \
      ::veyra::controls::registerControl({(clsid), QStringLiteral(progId), QStringLiteral(viProgId),                 \
                                          [](QWidget* parent, REFIID riid, void** ppv) -> HRESULT {                  \
                                            return ::veyra::controls::createWidgetControl<Class>(parent, riid, ppv); \
                                          }});                                                                       \
  }

namespace veyra::controls {

// Constructs the widget and asks it for riid; a widget that does not answer is deleted.
template <class Class>
HRESULT createWidgetControl(QWidget* parent, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  try {
    auto* control = new Class(parent);
    const HRESULT hr = control->QueryInterface(riid, ppv);
    if (FAILED(hr)) delete control;
    return hr;
  } catch (...) {
    return caughtHresult();
  }
}

}  // namespace veyra::controls
