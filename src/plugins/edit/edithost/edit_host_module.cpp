// The vector-editing host and the tool it runs.
#include "edit_host_module.h"

#include <QColorDialog>
#include <QMetaObject>
#include <algorithm>
#include <memory>

#include "framework/final_destroy_ptr.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/edit_plugin.h"
#include "framework/interfaces/edit_settings.h"
#include "framework/interfaces/event_msg.h"
#include "framework/interfaces/input_handlers.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/veyra_view.h"
#include "framework/scope_exit.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "plugins/base/module_resources.h"
#include "plugins/base/plugin_services.h"
#include "plugins/edit/edithost/edit_host_dialog.h"

namespace veyra::edithost {

namespace {

// Runs one editing tool at a time for the command's dialog. DoUI, StartCmd and the tool bar lead
// to ActivateTool, which ends the running tool, creates the next and hands it this module through
// bind; the tool then calls back to add tab pages, ask for hot keys and report its parameters. The
// dialog's key filter passes the wanted keys on, and they reach the tool as event messages.
// DeactivateTool clears what a tool left in the shared state: its pointer, number, hot keys and
// event handler. Tool changes asked for by a running tool are queued until its own call has
// returned.
constexpr unsigned int kVkControl = 0x11, kVkMenu = 0x12;
constexpr int kTransformerNr = 4709;
constexpr int kParameterText = 106, kDrawingColourTitle = 109;
constexpr int kFirstAlgorithmName = 120;  // one text per algorithm, in the order of _EEditAlgorithm

// Gives an empty pointer when nobody is connected, so bind can treat the command manager and the
// undo storage as optional. With several sinks the first connected one is used.
template <class Sink>
ComPtr<Sink> firstSink(const ConnectionPoint<Sink>& point) {
  const auto sinks = point.sinks();
  return sinks.empty() ? ComPtr<Sink>() : ComPtr<Sink>(static_cast<Sink*>(sinks.front().Get()));
}

// A null tool, or one without the plug-in interface, gives an empty pointer; the callers test that
// pointer, not the result of the query.
ComPtr<IPlugIn> plugInOf(IVectorObj* tool) {
  ComPtr<IPlugIn> plugIn;
  if (tool) queryInterface(tool, plugIn.ReleaseAndGetAddressOf());
  return plugIn;
}

}  // namespace

QString hostText(int id) { return plugin::loadModuleText(kEditHostModuleNr, id).value_or(QString()); }

CEditHostModule::CEditHostModule() : CCommandPlugInImpl({203, 101, 102, 103, 104}) {}

CEditHostModule::~CEditHostModule() = default;

bool CEditHostModule::QueryCommandInterface(REFIID riid, void** ppv) {
  // Both interfaces are bases of this class at different addresses, so each answer must be cast to
  // the very base asked for; a bare this would hand out the wrong part of the object.
  if (riid == iid_of<IEditBasicModule>())
    *ppv = static_cast<IEditBasicModule*>(this);
  else if (riid == iid_of<IEditBasicDialog>())
    *ppv = static_cast<IEditBasicDialog*>(this);
  else
    return CCommandPlugInImpl::QueryCommandInterface(riid, ppv);
  return true;
}

CEditHostDialog* CEditHostModule::hostDialog() const { return static_cast<CEditHostDialog*>(ownDialog()); }

QWidget* CEditHostModule::CreateDialog() {
  // The list must be filled before the dialog is constructed, because its constructor makes the
  // tool buttons from tools().
  if (tools_.empty()) tools_ = EditToolCatalog();
  auto* dialog = new CEditHostDialog(this);
  // ShowDrawingColour finds the dialog through hostDialog(), but this dialog has not been returned
  // to the caller yet, so the call waits for the event loop. With the dialog as context, the call
  // is dropped if the dialog is deleted first.
  QMetaObject::invokeMethod(
      dialog, [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { ShowDrawingColour(); }); },
      Qt::QueuedConnection);
  return dialog;
}

// False means there is no design or no picture. The package may already have been written by then,
// so callers use the outputs only after true.
bool CEditHostModule::pictureColour(unsigned short* package, unsigned int* trc) {
  const ComPtr<IPattern> design = sourceDesign();
  if (!design) return false;
  VEYRA_CHECK(design->GetCurrentPackage(package), design.Get());
  unsigned short count = 0;
  _EModelType* types = nullptr;
  VEYRA_CHECK(design->GetModelTypes(*package, &count, &types), design.Get());
  // The type array was allocated by the callee and is owned here from now on; the holder frees it
  // on the early return and also when the colour query below throws.
  const std::unique_ptr<void, decltype(&CoTaskMemFree)> held(types, &CoTaskMemFree);
  if (!std::any_of(types, types + count, [](_EModelType t) { return t == ModelType_Picture; })) return false;
  VEYRA_CHECK(design->GetPictureTRCColor(*package, trc), design.Get());
  return true;
}

// The drawing colour is the edit settings' (every design, the next start too): a design whose
// picture draws in another colour takes it before a tool reads the design's selection.
void CEditHostModule::takeKeptDrawingColour() {
  unsigned short package = 0;
  unsigned int trc = 0;
  if (!pictureColour(&package, &trc)) return;
  const ComPtr<IEditSettings> settings = plugin::editSettings();
  unsigned int kept = 0;
  // Without settings, or when they cannot be read, the design keeps its own colour.
  if (!settings || FAILED(settings->GetDrawingColour(&kept))) return;
  kept &= 0xFFFFFFu;
  // Only the low 24 bits count: 0xFF102030 in the design and 0x102030 in the settings are the same
  // colour, and the design is not written to.
  if ((trc & 0xFFFFFFu) == kept) return;
  const ComPtr<IPattern> design = sourceDesign();
  VEYRA_CHECK(design->SetPictureTRCColor(package, kept, 1), design.Get());
}

void CEditHostModule::ShowDrawingColour() {
  CEditHostDialog* d = hostDialog();
  if (!d) return;
  unsigned short package = 0;
  unsigned int trc = 0;
  // Without a picture trc stays 0 and the button is greyed, so the 0 is not shown as black.
  const bool picture = pictureColour(&package, &trc);
  d->showDrawingColour(picture, trc);
}

void CEditHostModule::ChooseDrawingColour() {
  unsigned short package = 0;
  unsigned int trc = 0;
  if (!pictureColour(&package, &trc)) return;
  const QColor current = QColor::fromRgb(trc & 0xFFFFFFu);
  // A replaced chooser is asked instead of the standard dialog. The standard dialog reports a
  // cancel as an invalid colour, which becomes an empty optional here, so both ways cancel alike.
  const std::optional<QColor> chosen =
      colourChooser ? colourChooser(current, ownDialog()) : [&]() -> std::optional<QColor> {
    const QColor c = QColorDialog::getColor(current, ownDialog(), hostText(kDrawingColourTitle));
    return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
  }();
  if (!chosen) return;
  // The design is fetched again because the modal colour dialog runs an event loop, during which
  // the design may have gone.
  const ComPtr<IPattern> design = sourceDesign();
  if (!design) return;
  // rgb() sets the top byte to the alpha value: red 16, green 32, blue 48 gives 0xFF102030, and
  // the mask leaves 0x102030.
  const unsigned int colour = chosen->rgb() & 0xFFFFFFu;
  if (const ComPtr<IEditSettings> settings = plugin::editSettings())
    VEYRA_CHECK(settings->SetDrawingColour(colour), settings.Get());
  // The design tells its tools: the active one takes the colour for its object and selection.
  VEYRA_CHECK(design->SetPictureTRCColor(package, colour, 1), design.Get());
  ShowDrawingColour();
}

HRESULT CEditHostModule::DoUI(_EUIJob job) {
  VEYRA_COM_TRY
  if (job == UIJob_Hide) DeactivateTool();
  // The base goes first on Create and Show, because activating needs the dialog as the tool's
  // parent and the list that CreateDialog fills. A Show right after a Create finds the tool active
  // and starts nothing; after a Hide or a cancel it brings the tool back.
  const HRESULT hr = CCommandPlugInImpl::DoUI(job);
  if (FAILED(hr)) return hr;
  // The tool the host ran last, else the first of the tool bar.
  if ((job == UIJob_Create || job == UIJob_Show) && !active_ && !tools_.empty())
    ActivateTool(lastNr_ ? lastNr_ : tools_.front().moduleNr);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The tool is ended ahead of the base's own work, while its page can still be taken out of the
// host's tabs.
HRESULT CEditHostModule::Destroy() {
  VEYRA_COM_TRY
  DeactivateTool();
  VEYRA_COM_CATCH(*this)
  return CCommandPlugInImpl::Destroy();
}

HRESULT CEditHostModule::OnDlgCancel() {
  VEYRA_COM_TRY
  DeactivateTool();
  VEYRA_COM_CATCH(*this)
  return CCommandPlugInImpl::OnDlgCancel();
}

// The sink and the mode are not looked at; the parameter alone names the tool. Exceptions end here
// and become the returned code, since the caller expects an int.
int CEditHostModule::StartCmd(IObserverSink*, _ECmdMode, void* parameter) {
  try {
    if (!parameter) VEYRA_THROW(CVeyraException::NullPointer);
    // Calls the base's DoUI, not this class's: the override would first activate the last or first
    // tool, which the next line would end again at once.
    if (!ownDialog()) VEYRA_CHECK(CCommandPlugInImpl::DoUI(UIJob_Create), static_cast<IVeyraCommand*>(this));
    ActivateTool(*static_cast<const int*>(parameter));
    return static_cast<int>(kNoCmdID);
  } catch (...) {
    return static_cast<int>(recordCaughtException(*this, VEYRA_SOURCE_FILE, __LINE__));
  }
}

void CEditHostModule::ActivateTool(int moduleNr) {
  if (tools_.empty()) tools_ = EditToolCatalog();
  const auto found =
      std::find_if(tools_.begin(), tools_.end(), [&](const EditTool& t) { return t.moduleNr == moduleNr; });
  // An unknown number is refused before the running tool is touched, so that tool stays active.
  if (found == tools_.end()) VEYRA_THROW(CVeyraException::Unexpected);
  // A drawing tool chosen again starts afresh, waiting for a new object; the transformer (the
  // first of the tool bar) keeps its selection.
  if (active_ && activeNr_ == moduleNr && moduleNr == tools_.front().moduleNr) return;
  // The old tool must be gone before the new one is bound: hot keys and event handler exist once
  // per host, and ending the old tool later would wipe what the new one has set.
  DeactivateTool();
  takeKeptDrawingColour();
  ComPtr<IPlugIn> plugIn;
  VEYRA_CHECK(CoCreateInstance(found->clsid, nullptr, CLSCTX_INPROC_SERVER, iid_of<IPlugIn>(),
                               reinterpret_cast<void**>(plugIn.ReleaseAndGetAddressOf())),
              nullptr);
  // A tool that could not be bound is ended as every tool is.
  ScopeExit endUnbound([&] {
    plugIn->Destroy();
    CFinalDestroyPtr<IPlugIn> end(std::move(plugIn));
    end.resetNoThrow();
  });
  // If binding throws, the scope exit destroys the half-bound tool; after the dismiss, ending it
  // is DeactivateTool's task.
  bind(plugIn.Get());
  endUnbound.dismiss();
  ComPtr<IVectorObj> tool;
  VEYRA_CHECK(queryInterface(plugIn.Get(), tool.ReleaseAndGetAddressOf()), plugIn.Get());
  // Stored before DoUI, so that a tool asking for the active number during Create sees its own,
  // and so that a tool whose DoUI fails is still ended by the next DeactivateTool.
  active_ = tool;
  // activeNr_ returns to 0 when the tool ends, while lastNr_ stays. After tool 4701 is closed with
  // the dialog, the next Show reads 4701 from lastNr_ and starts it again.
  activeNr_ = lastNr_ = moduleNr;
  // A tool without a user interface (E_NOTIMPL) is active all the same, with no page.
  for (const _EUIJob job : {UIJob_Create, UIJob_Show})
    if (const HRESULT hr = plugIn->DoUI(job); hr != E_NOTIMPL) VEYRA_CHECK(hr, plugIn.Get());
  // Set here and not left to the clicked button, because StartCmd and Ctrl+A also switch tools.
  if (CEditHostDialog* d = hostDialog()) d->markActive(moduleNr);
  ShowDrawingColour();
}

void CEditHostModule::bind(IPlugIn* plugIn) {
  ComPtr<IVectorObj> tool;
  VEYRA_CHECK(queryInterface(plugIn, tool.ReleaseAndGetAddressOf()), plugIn);

  // The tool's changes are vector commands of their own ids.
  const ComPtr<ICommandMgr> commands = firstSink(connectionPoint<ICommandMgr>());
  // The host's own command id is the starting value; it stays in use when there is no command
  // manager or it lacks the admin interface.
  _CmdHandle handle{ownHandle().uiCmdID, 0};
  ComPtr<IAdminCmdMgr> admin;
  if (commands && SUCCEEDED(queryInterface(commands.Get(), admin.ReleaseAndGetAddressOf())))
    admin->GetNewVectorCmdID(&handle.uiCmdID);
  VEYRA_CHECK(plugIn->InitCommand(&handle, JobKind_UI), plugIn);
  VEYRA_CHECK(plugIn->SetParentHwnd(ownDialog()), plugIn);

  const ComPtr<IVeyraView> view = Fire_GetView(ownHandle());
  // Stays empty without a view, and the tool is then bound with no event handler.
  ComPtr<IEventHandler> events;
  if (view) VEYRA_CHECK(view->GetEventHandler(events.ReleaseAndGetAddressOf()), view.Get());
  ComPtr<ICommandMgrForVecObjs> vectorCommands;
  if (commands) queryInterface(commands.Get(), vectorCommands.ReleaseAndGetAddressOf());
  const ComPtr<IUndoRedoStorage> storage = firstSink(connectionPoint<IUndoRedoStorage>());
  // The tools here draw no polygons of the view's polygon handler; an annotation asks for it.
  VEYRA_CHECK(tool->SetCallBackInterfaces(view.Get(), sourceDesign().Get(), nullptr, nullptr, events.Get(), this, this,
                                          storage.Get(), vectorCommands.Get()),
              tool.Get());
  toolEvents_ = events;
}

void CEditHostModule::DeactivateTool() {
  if (!active_) return;
  // The members are cleared before the tool is called, so a nested DeactivateTool returns at once
  // and GetActPluginID already answers 0. The local pointer keeps the tool alive through the calls
  // below.
  const ComPtr<IVectorObj> tool = std::move(active_);
  active_ = nullptr;
  activeNr_ = 0;
  hotKeys_.clear();
  // Sent directly and not through sendToTool, which would find no active tool by now and would
  // throw on a failing answer.
  _EventMSG closing;
  closing.uiMessage = kToolDeactivating;
  tool->OnEvent(&closing);  // a tool without popups has nothing to close
  ComPtr<IPlugIn> plugIn = plugInOf(tool.Get());
  if (!plugIn) return;
  // A failure to hide is kept, not thrown, so that the tool is still destroyed and released. It is
  // reported at the end ahead of the result of Destroy: a failed hide and a good Destroy throw the
  // hide's code.
  HRESULT hidden = plugIn->DoUI(UIJob_Hide);
  if (hidden == E_NOTIMPL) hidden = S_OK;
  // The view's event handler of the activation: at the end the host may no longer answer.
  if (const ComPtr<IEventHandler> events = std::move(toolEvents_)) events->ClearEventMask();
  const HRESULT destroyed = plugIn->Destroy();
  CFinalDestroyPtr<IPlugIn> end(std::move(plugIn));
  end.reset();
  VEYRA_CHECK(FAILED(hidden) ? hidden : destroyed, tool.Get());
}

void CEditHostModule::sendToTool(unsigned int message, unsigned int key) {
  if (!active_) return;
  _EventMSG e;
  e.uiMessage = message;
  e.uiKeyCode = key;
  VEYRA_CHECK(active_->OnEvent(&e), active_.Get());
}

// The second value of a pair is the modifier's key code. A pair of 'A' and 0x11 matches Ctrl+A,
// but neither A alone nor Ctrl+Alt+A; with 0x12 Alt must be held and Ctrl does not matter; with
// another value both must be up.
bool CEditHostModule::WantsHotKey(unsigned int key, bool ctrl, bool alt) const {
  return std::any_of(hotKeys_.begin(), hotKeys_.end(), [&](const auto& k) {
    return k.first == key && (k.second == kVkControl ? ctrl && !alt : k.second == kVkMenu ? alt : !ctrl && !alt);
  });
}

// Queued: a tool asks from inside its own event, and its activation's end would destroy it there.
bool CEditHostModule::selectAllWithTransformer() {
  QWidget* dialog = ownDialog();
  if (!dialog || activeNr_ == kTransformerNr) return false;
  QMetaObject::invokeMethod(
      dialog,
      [this] {
        // The active tool is tested again when the call runs, since it may have changed while the
        // call was queued. The key goes out only once the transformer really is the active tool.
        handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [this] {
          if (activeNr_ != kTransformerNr) ActivateTool(kTransformerNr);
          if (activeNr_ == kTransformerNr) ForwardHotKey('A', true, false);
        });
      },
      Qt::QueuedConnection);
  return true;
}

// S_FALSE means nothing was queued. It is a success code, so a caller must compare with S_OK to
// tell the two apart.
HRESULT CEditHostModule::SelectAllObjects() {
  VEYRA_COM_TRY
  return selectAllWithTransformer() ? S_OK : S_FALSE;
  VEYRA_COM_CATCH(*this)
}

// Ctrl+A becomes three messages: 0x11 down, 0x41 down, 0x11 up. The tool thus sees Control held
// while the letter arrives and released afterwards. Alt has no message of its own; it turns the
// key's message into a system key press.
void CEditHostModule::ForwardHotKey(unsigned int key, bool ctrl, bool alt) {
  if (ctrl) sendToTool(msg::KeyDown, kVkControl);
  sendToTool(alt ? msg::SysKeyDown : msg::KeyDown, key);
  if (ctrl) sendToTool(msg::KeyUp, kVkControl);
}

// No tool, or a tool without the module interface, is no error: the answer is S_OK with a null
// menu.
HRESULT CEditHostModule::GetModuleContextMenu(QMenu** menu) {
  if (!menu) return E_POINTER;
  *menu = nullptr;
  const ComPtr<IPlugIn> tool = plugInOf(active_.Get());
  if (!tool) return S_OK;
  ComPtr<IPlugInModule> module;
  if (FAILED(queryInterface(tool.Get(), module.ReleaseAndGetAddressOf()))) return S_OK;
  return module->GetModuleContextMenu(menu);
}

// Without a tool the menu counts as suppressed.
char CEditHostModule::SuppressModuleContextMenu() {
  const ComPtr<IPlugIn> tool = plugInOf(active_.Get());
  return tool ? tool->SuppressModuleContextMenu() : 1;
}

char CEditHostModule::IsModuleContextMenuCmdEnabled(unsigned int id, char* check) {
  if (check) *check = 0;
  const ComPtr<IPlugIn> tool = plugInOf(active_.Get());
  return tool ? tool->IsModuleContextMenuCmdEnabled(id, check) : 0;
}

HRESULT CEditHostModule::OnModuleContextMenuCmd(unsigned int id) {
  const ComPtr<IPlugIn> tool = plugInOf(active_.Get());
  return tool ? tool->OnModuleContextMenuCmd(id) : E_UNEXPECTED;
}

// The answer is 0 while no tool is active.
HRESULT CEditHostModule::GetActPluginID(unsigned int* id) {
  if (!id) return E_POINTER;
  *id = static_cast<unsigned int>(activeNr_);
  return S_OK;
}

HRESULT CEditHostModule::GetLButtonStatus(char* down) {
  if (!down) return E_POINTER;
  *down = 0;
  ComPtr<IEditPlugIn> tool;
  if (active_ && SUCCEEDED(queryInterface(active_.Get(), tool.ReleaseAndGetAddressOf())))
    return tool->GetLButtonStatus(down);
  return S_OK;
}

HRESULT CEditHostModule::AddDialogToTab(QWidget* page, int moduleNr, unsigned int nameTextId) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(page);
  CEditHostDialog* d = hostDialog();
  // A page needs a tab to live in, so a missing dialog is an error here, whereas
  // RemoveDialogFromTab accepts it and does nothing.
  if (!d) VEYRA_THROW(CVeyraException::Unexpected);
  // The title comes from the resources of the tool's module, not the host's; a missing text gives
  // an untitled tab.
  const QString title = plugin::loadModuleString(moduleNr, static_cast<int>(nameTextId), 0).value_or(QString());
  d->addPage(page, QString(title).remove(u'&'));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CEditHostModule::RemoveDialogFromTab(QWidget* page) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(page);
  if (CEditHostDialog* d = hostDialog()) d->removePage(page);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Replaces the whole list. A count of 0 clears it and allows null arrays. The arrays are checked
// before the clearing, so a refused call leaves the earlier keys in force.
HRESULT CEditHostModule::SuppressHotKeys(unsigned int* keys, unsigned int* flags, unsigned short count) {
  VEYRA_COM_TRY
  if (count) {
    VEYRA_REQUIRE_IN(keys);
    VEYRA_REQUIRE_IN(flags);
  }
  hotKeys_.clear();
  for (unsigned short i = 0; i < count; ++i) hotKeys_.emplace_back(keys[i], flags[i]);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Stroke width, opacity and algorithm are used, the rest is ignored. The algorithm is kept even
// without a dialog, for GetAlgorithmName. A width of 1.0 with opacity 100 puts "1.00" and "100"
// into the text.
HRESULT CEditHostModule::SetVectorObjParameter(_EVectorJoiningMode, _EVectorLineCap, _EVectorLineCap, _EVectorFillMode,
                                               double strokeWidth, double, unsigned int opacity, _EVectorDashCap, float,
                                               const float*, int, _EEditAlgorithm algorithm, char) {
  VEYRA_COM_TRY
  algorithm_ = algorithm;
  if (CEditHostDialog* d = hostDialog())
    d->setParameters(hostText(kParameterText).arg(strokeWidth, 0, 'f', 2).arg(opacity));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CEditHostModule::GetAlgorithmName(QString* name) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(name);
  // The name's text id is 120 plus the algorithm's value, so a new algorithm inside this range
  // needs its text at the matching place. The starting value, DrawNone, gives an empty name.
  const bool known = algorithm_ >= EditAlgorithm_DrawNormal && algorithm_ < EditAlgorithm_Last;
  *name = known ? hostText(kFirstAlgorithmName + int(algorithm_)) : QString();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CEditHostModule::ModifyVectorObject(int index, IVectorObj* object) {
  VEYRA_COM_TRY
  if (index < 0) return S_OK;
  VEYRA_REQUIRE_IN(object);
  CLSID clsid{};
  VEYRA_CHECK(object->GetCLSID(&clsid), object);
  // The object's class id decides which tool edits it, so its class must be in the tool list.
  const auto found = std::find_if(tools_.begin(), tools_.end(), [&](const EditTool& t) { return t.clsid == clsid; });
  if (found == tools_.end()) VEYRA_THROW(CVeyraException::Unexpected);
  // The caller is the active tool: the switch waits until its call has returned.
  const int nr = found->moduleNr;
  // The queued call holds a reference, so the module outlives the wait.
  ComPtr<CEditHostModule> self(this);
  QMetaObject::invokeMethod(
      ownDialog(),
      [self, nr, index] {
        handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
          // If the transformer is asked for while active, this returns at once and the same
          // instance gets the object; otherwise a fresh tool does.
          self->ActivateTool(nr);
          if (self->active_)
            VEYRA_CHECK(self->active_->ModifyObject(static_cast<unsigned int>(index)), self->active_.Get());
        });
      },
      Qt::QueuedConnection);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::edithost
