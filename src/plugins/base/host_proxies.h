#pragma once
// How a plug-in calls its host: it fires its own outgoing interfaces, one proxy each. A fire
// operation calls the first advised sink only (the host advises one), holding a reference
// for the call. No sink raises CVeyraException 7; a failed call raises the sink's own record.
//
// Owner is the plug-in object: it is a ConnectionPointContainer of the four interfaces and
// supplies ownHandle() (its stored command handle, by reference), ownCommand() (its
// IVeyraCommand) and BeforeParameterChanged().
#include <QString>

#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/host_access.h"
#include "framework/interfaces/storage.h"
#include "framework/interfaces/veyra_command.h"
#include "framework/veyra_exception.h"
#include "platform/connection_point.h"

namespace veyra {

// Calls call(Sink*) on the first sink of point; throws as described above.
template <ComInterface Sink, class Call>
void fireFirstSink(const ConnectionPoint<Sink>& point, Call&& call) {
  const auto sinks = point.sinks();
  if (sinks.empty()) VEYRA_THROW(CVeyraException::NullPointer);
  const ComPtr<IUnknown>& held = sinks.front();
  Sink* sink = static_cast<Sink*>(held.Get());
  const HRESULT hr = call(sink);
  if (FAILED(hr)) MakeException(hr, sink, VEYRA_SOURCE_FILE, __LINE__);
}

template <class Owner>
class CProxyIParameterStorage {
 public:
  void Fire_SaveLong(_CmdHandle h, int value) {
    fire([&](IParameterStorage* s) { return s->SaveLong(&h, value); });
  }
  void Fire_SaveDouble(_CmdHandle h, double value) {
    fire([&](IParameterStorage* s) { return s->SaveDouble(&h, value); });
  }
  void Fire_SaveString(_CmdHandle h, const QString& value) {
    fire([&](IParameterStorage* s) { return s->SaveString(&h, value); });
  }
  void Fire_SaveBuffer(_CmdHandle h, const char* bytes, unsigned int size) {
    fire([&](IParameterStorage* s) { return s->SaveBuffer(&h, bytes, size); });
  }
  int Fire_LoadLong(_CmdHandle h) {
    int value = 0;
    fire([&](IParameterStorage* s) { return s->LoadLong(&h, &value); });
    return value;
  }
  double Fire_LoadDouble(_CmdHandle h) {
    double value = 0;
    fire([&](IParameterStorage* s) { return s->LoadDouble(&h, &value); });
    return value;
  }
  QString Fire_LoadString(_CmdHandle h) {
    QString value;
    fire([&](IParameterStorage* s) { return s->LoadString(&h, &value); });
    return value;
  }
  // The bytes come from the task allocator; the caller frees them with CoTaskMemFree.
  void Fire_LoadBuffer(_CmdHandle h, char** bytes, unsigned int* size) {
    fire([&](IParameterStorage* s) { return s->LoadBuffer(&h, bytes, size); });
  }

 private:
  template <class Call>
  void fire(Call&& call) {
    fireFirstSink(static_cast<Owner&>(*this).template connectionPoint<IParameterStorage>(), call);
  }
};

template <class Owner>
class CProxyIUndoRedoStorage {
 public:
  void Fire_CopyBlockToStorage(_CmdHandle h, char undo, unsigned short package, unsigned short model, int x, int y,
                               unsigned int width, unsigned int height) {
    fire([&](IUndoRedoStorage* s) { return s->CopyBlockToStorage(&h, undo, package, model, x, y, width, height); });
  }
  void Fire_CopySameRedoBlocksToStorageAsUndoBlocksAreStored(_CmdHandle h) {
    fire([&](IUndoRedoStorage* s) { return s->CopySameRedoBlocksToStorageAsUndoBlocksAreStored(&h); });
  }
  void Fire_CopyBlocksFromStorage(_CmdHandle h, char undo) {
    fire([&](IUndoRedoStorage* s) { return s->CopyBlocksFromStorage(&h, undo); });
  }
  void Fire_CopyTagObjToStorage(_CmdHandle h, char undo, IUnknown* tagObj) {
    fire([&](IUndoRedoStorage* s) { return s->CopyTagObjToStorage(&h, undo, tagObj); });
  }
  void Fire_CopyTagObjFromStorage(_CmdHandle h, char undo, IUnknown* tagObj) {
    fire([&](IUndoRedoStorage* s) { return s->CopyTagObjFromStorage(&h, undo, tagObj); });
  }
  void Fire_CopyBufferToStorage(_CmdHandle h, char undo, unsigned int id, const char* bytes, unsigned int size) {
    fire([&](IUndoRedoStorage* s) { return s->CopyBufferToStorage(&h, undo, id, bytes, size); });
  }
  // The bytes come from the task allocator; the caller frees them with CoTaskMemFree.
  void Fire_CopyBufferFromStorage(_CmdHandle h, char undo, unsigned int id, char** bytes, unsigned int* size) {
    fire([&](IUndoRedoStorage* s) { return s->CopyBufferFromStorage(&h, undo, id, bytes, size); });
  }

 private:
  template <class Call>
  void fire(Call&& call) {
    fireFirstSink(static_cast<Owner&>(*this).template connectionPoint<IUndoRedoStorage>(), call);
  }
};

template <class Owner>
class CProxyIHostAccess {
 public:
  ComPtr<IPattern> Fire_GetPattern(_CmdHandle h) {
    ComPtr<IPattern> design;
    fire([&](IHostAccess* a) { return a->GetPattern(&h, design.ReleaseAndGetAddressOf()); });
    return design;
  }
  ComPtr<IVeyraView> Fire_GetView(_CmdHandle h) {
    ComPtr<IVeyraView> view;
    fire([&](IHostAccess* a) { return a->GetView(&h, view.ReleaseAndGetAddressOf()); });
    return view;
  }
  ComPtr<IPattern> Fire_CreateDstPattern(_CmdHandle h, IPattern* source, const QString& path, IRawData* raw,
                                         _ECreateDstPatternMode mode, char writeDirectly) {
    ComPtr<IPattern> made;
    fire([&](IHostAccess* a) {
      return a->CreateDstPattern(&h, source, path, raw, mode, made.ReleaseAndGetAddressOf(), writeDirectly);
    });
    return made;
  }
  ComPtr<IPattern> Fire_GetPatternOfOpenDocs(const QString& path) {
    ComPtr<IPattern> design;
    fire([&](IHostAccess* a) { return a->GetPatternOfOpenDocs(path, design.ReleaseAndGetAddressOf()); });
    return design;
  }

 private:
  template <class Call>
  void fire(Call&& call) {
    fireFirstSink(static_cast<Owner&>(*this).template connectionPoint<IHostAccess>(), call);
  }
};

template <class Owner>
class CProxyICommandMgr {
 public:
  virtual ~CProxyICommandMgr() = default;

  // The fired command id; kNoCmdID when the host leaves it unset.
  virtual unsigned int Fire_OnOk(IObserverSink* terminationSink, _ECmdMode mode) {
    unsigned int fired = kNoCmdID;
    _CmdHandle h = owner().ownHandle();
    fire([&](ICommandMgr* m) { return m->OnOk(owner().ownCommand(), &h, terminationSink, mode, &fired); });
    return fired;
  }
  virtual void Fire_OnParameterChanged() {
    owner().BeforeParameterChanged();
    _CmdHandle h = owner().ownHandle();
    fire([&](ICommandMgr* m) { return m->OnParameterChanged(owner().ownCommand(), &h); });
  }
  virtual void Fire_PreviewStatusChanged(char on) {
    _CmdHandle h = owner().ownHandle();
    fire([&](ICommandMgr* m) { return m->PreviewStatusChanged(owner().ownCommand(), &h, on); });
  }
  virtual QRect Fire_GetCalculatedPreviewRect(_CmdHandle h) {
    int x = 0, y = 0;
    unsigned int width = 0, height = 0;
    fire([&](ICommandMgr* m) { return m->GetCalculatedPreviewRect(&h, &x, &y, &width, &height); });
    return QRect(x, y, static_cast<int>(width), static_cast<int>(height));
  }
  // With the own handle, whose file id becomes 0 first (also when the call fails).
  virtual QRect Fire_GetCalculatedPreviewRect() {
    owner().ownHandle().FileID = 0;
    return Fire_GetCalculatedPreviewRect(owner().ownHandle());
  }
  // The host ends the active command of the design (it finds it by the design's observer id),
  // through the command manager's administration interface.
  virtual void Fire_EndActivePlugIn(IPattern* design) {
    fire([&](ICommandMgr* m) {
      ComPtr<IAdminCmdMgr> admin;
      const HRESULT hr = queryInterface(m, admin.ReleaseAndGetAddressOf());
      return FAILED(hr) ? hr : admin->EndActivePlugIn(design);
    });
  }
  void Fire_OnCancel() {
    _CmdHandle h = owner().ownHandle();
    fire([&](ICommandMgr* m) { return m->OnCancel(owner().ownCommand(), &h); });
  }
  void Fire_PreparedForUndo() {
    _CmdHandle h = owner().ownHandle();
    fire([&](ICommandMgr* m) { return m->PreparedForUndo(&h); });
  }
  void Fire_PreparedForRedo() {
    _CmdHandle h = owner().ownHandle();
    fire([&](ICommandMgr* m) { return m->PreparedForRedo(&h); });
  }

 private:
  Owner& owner() { return static_cast<Owner&>(*this); }
  template <class Call>
  void fire(Call&& call) {
    fireFirstSink(owner().template connectionPoint<ICommandMgr>(), call);
  }
};

}  // namespace veyra
