/*
 * Gives test plug-ins ready-made answers to the host's questions. TestModule fills in the module
 * description from a constant table in the derived class, and TestCommand puts the outgoing
 * connection points and permissive command answers on top of it. A plug-in passes itself as the
 * first template argument, so the base reads its table without a virtual call or a stored pointer.
 * Neither template declares data members of its own.
 */
#pragma once
// What the module manager's test plug-ins share: a function command with the host's four
// outgoing interfaces, described by a table, and an edit tool.
#include <QImage>

#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/host_access.h"
#include "framework/interfaces/veyra_command.h"
#include "platform/connection_point.h"
#include "platform/plugin_entry.h"

namespace veyra::hosttest {

// The storage object's incoming interfaces, by their ids only.
struct IParameterStoragePoint : IUnknown {
  // No methods are declared, so a command can be connected by this id but cannot call through it;
  // one that stores values lists the full storage interface instead.
  VEYRA_INTERFACE(IParameterStoragePoint, IUnknown, "{B6151301-82FA-11D3-8209-00508B03223A}")
};
struct IUndoRedoStoragePoint : IUnknown {
  VEYRA_INTERFACE(IUndoRedoStoragePoint, IUnknown, "{B6151302-82FA-11D3-8209-00508B03223A}")
};

// An aggregate of literals, so that a plug-in can hold it as constexpr; its texts are read as
// UTF-8.
struct ModuleDesc {
  int moduleNr;
  const char* menuName;
  const char* toolbarName;
  const char* toolTip;
  const char* statusText;
  int sequenceNr;
};

// The plain ends and descriptions of a test plug-in; Derived names its kDesc.
template <class Derived, class Itf, class... More>
class TestModule : public ComObject<Derived, Itf, IFinalDestroy, More...> {
 public:
  HRESULT Destroy() override { return S_OK; }
  HRESULT GetFinalDestroyUnMshld(int*) override { return E_NOTIMPL; }
  HRESULT GetFinalDestroy(IFinalDestroy** p) override {
    // QueryInterface hands the caller a counted reference, which a plain cast would not.
    return this->QueryInterface(iid_of<IFinalDestroy>(), reinterpret_cast<void**>(p));
  }
  HRESULT FinalDestroy() override { return S_OK; }
  // Derived is still incomplete when this base is named, but a member body is instantiated later,
  // when kDesc is known.
  HRESULT GetModuleNr(int* nr) override {
    *nr = Derived::kDesc.moduleNr;
    return S_OK;
  }
  HRESULT GetModuleDesc(QImage* icon, QString* menuName, QString* toolbarName, QString* toolTip, QString* statusText,
                        int* sequenceNr) override {
    *icon = QImage(16, 16, QImage::Format_RGB32);
    *menuName = QString::fromUtf8(Derived::kDesc.menuName);
    *toolbarName = QString::fromUtf8(Derived::kDesc.toolbarName);
    *toolTip = QString::fromUtf8(Derived::kDesc.toolTip);
    *statusText = QString::fromUtf8(Derived::kDesc.statusText);
    *sequenceNr = Derived::kDesc.sequenceNr;
    return S_OK;
  }
  // Success with a null menu means there are no entries to show.
  HRESULT GetModuleContextMenu(QMenu** menu) override {
    *menu = nullptr;
    return S_OK;
  }
};

template <class Derived, class... More>
class TestCommand
    : public TestModule<
          Derived, IVeyraCommand,
          ConnectionPointContainer<IHostAccess, ICommandMgr, IParameterStoragePoint, IUndoRedoStoragePoint>, More...> {
 public:
  HRESULT GetColorInfoMode(_EColorInfoMode* mode) override {
    *mode = ColorInfoMode_Plugin;
    return S_OK;
  }
  HRESULT SupportingNoSrcFile(char* supporting) override {
    *supporting = 0;
    return S_OK;
  }
  HRESULT IsPackageAllowed(unsigned short, _EPatternAllowed* allowed) override {
    *allowed = PatternAllowed_True;
    return S_OK;
  }
  HRESULT IsThisPatternAllowed(IPattern*, _EPatternAllowed* allowed) override {
    *allowed = PatternAllowed_True;
    return S_OK;
  }
  HRESULT PreDisconnect() override { return S_OK; }
};

}  // namespace veyra::hosttest
