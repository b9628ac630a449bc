// The image view's edit tools and its preparation for a command: the vector tool it creates
// itself on the design's annotation layer, annotation picking, annotation pick mode against
// the global selection, the paint module's start, the edit-tool commands (32920-32922,
// 4800-4820), the tool hints of message 0x050A and the images of the selection and edit-tool
// buttons.
#include <QPointer>

#include "app/views/image_view.h"
#include "app/views/image_view_p.h"
#include "app/views/image_view_tool_ids.h"
#include "app/views/view_frame.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/brushlet_mgr.h"
#include "framework/interfaces/coord.h"
#include "framework/interfaces/event_msg.h"
#include "framework/interfaces/input_handlers.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/storage.h"
#include "framework/interfaces/vector_obj_list.h"
#include "framework/interfaces/veyra_command.h"
#include "framework/plugin_end.h"
#include "funclib/design_utils/visibility_helpers.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "services/service_registry/service_registry.h"

namespace veyra::views {
namespace {

using namespace toolids;
constexpr int kSelectionButton = 32901, kEditToolButton = 32920, kAnnotationDisplay = 32921, kAnnotationPick = 32922,
              kNoToolYet = 32919;
constexpr int kFirstEditTool = 4800, kLastEditTool = 4820;
constexpr int kClearsSelectionModule = 4109, kPaintModule = 4126, kOneRepeatModule = 4137;
constexpr int kKeepSinkModule1 = 4125, kKeepSinkModule2 = 4127;
constexpr int kUnknownToolWarning = 28;
constexpr int kNothingVisibleInfo = 47;
constexpr int kZoomOneRepeat = 35020;
constexpr unsigned int kAnnotationEditEnd = 0x518;
constexpr int kToolHintMessage = 0x509;

ComPtr<IModuleMgr> moduleManager() {
  ComPtr<IModuleMgr> modules;
  DllGetModuleMgr(modules.ReleaseAndGetAddressOf());
  return modules;
}

// The status-bar hint of a vector tool's module, -1 for none.
int toolHint(int module) {
  switch (module) {
    case 4597:
    case 4598:
    case 4599:
    case 4601: return 57348;
    case 4604: return 57347;
    case 4700:
    case 4706:
    case 4707: return 57351;
    case 4701: return 57350;
    default: return -1;
  }
}

}  // namespace

// --- the vector tool ---------------------------------------------------------------------

int CImageView::StartVectorTool(int module, bool modify, int objectIndex) {
  ComPtr<IBrushletMgr> cursors;
  DllGetBrushletMgr(cursors.ReleaseAndGetAddressOf());
  const ComPtr<IAdminCmdMgr> commands = commandManager();
  if (commands) VEYRA_CHECK(commands->EndActivePlugIn(pattern()), commands.Get());
  EndVectorTool();
  IVeyraView* self = &identity();
  VEYRA_CHECK(self->RemoveSinkForSelect(), self);
  VEYRA_CHECK(self->SetSinkForSelect(nullptr, 0, 0), self);

  const ComPtr<IModuleMgr> modules = moduleManager();
  if (!modules || !commands) VEYRA_THROW(CVeyraException::NullPointer);
  int index = -1;
  VEYRA_CHECK(modules->GetEditPlugInIndex(module, &index), modules.Get());
  m_inVectorToolIndex = index;
  if (index == -1) {
    detail::tell(detail::Message::Warning, kUnknownToolWarning);
    m_inEditToolFunction = 2;
    ShowEditToolButtonImage(2, m_inVectorToolModule);
    return m_inVectorToolModule;
  }
  try {
    GUID clsid{};
    VEYRA_CHECK(modules->GetEditPlugInCLSID(index, &clsid), modules.Get());
    VEYRA_CHECK(createInstance<IVectorObj>(clsid, m_pVectorTool.ReleaseAndGetAddressOf()), nullptr);
    if (!m_pVectorTool) VEYRA_THROW(CVeyraException::NullPointer);
    ComPtr<IPlugIn> tool;
    VEYRA_CHECK(queryInterface(m_pVectorTool.Get(), tool.ReleaseAndGetAddressOf()), m_pVectorTool.Get());
    _CmdHandle handle{0, 0};
    VEYRA_CHECK(commands->GetNewCmdID(&handle.uiCmdID), commands.Get());
    VEYRA_CHECK(tool->InitCommand(&handle, JobKind_UI), tool.Get());
    VEYRA_CHECK(tool->SetParentHwnd(window()), tool.Get());
    VEYRA_CHECK(m_pVectorTool->SetObjRenderMode(ObjRenderMode_Annotation), m_pVectorTool.Get());
    ComPtr<IPolygonHandler> polygons;
    ComPtr<IEventHandler> events;
    VEYRA_CHECK(GetPolygonHandler(polygons.ReleaseAndGetAddressOf()), self);
    VEYRA_CHECK(GetEventHandler(events.ReleaseAndGetAddressOf()), self);
    ComPtr<IUndoRedoStorage> storage;
    VEYRA_CHECK(commands->GetUndoRedoStorage(storage.ReleaseAndGetAddressOf()), commands.Get());
    ComPtr<ICommandMgrForVecObjs> vectorCommands;
    VEYRA_CHECK(queryInterface(commands.Get(), vectorCommands.ReleaseAndGetAddressOf()), commands.Get());
    VEYRA_CHECK(m_pVectorTool->SetCallBackInterfaces(self, pattern(), cursors.Get(), polygons.Get(), events.Get(),
                                                     nullptr, nullptr, storage.Get(), vectorCommands.Get()),
                m_pVectorTool.Get());
    VEYRA_CHECK(tool->DoUI(UIJob_Create), tool.Get());
    if (modify) VEYRA_CHECK(m_pVectorTool->ModifyObject(unsigned(objectIndex)), m_pVectorTool.Get());
  } catch (...) {
    // A tool that failed half-way is ended at once rather than left for the next tool.
    EndVectorTool();
    throw;
  }
  m_inVectorToolModule = module;
  if (!modify) {
    m_inEditToolFunction = 0;
    SetAnnotationMode(false);
  }
  ShowEditToolButtonImage(m_inEditToolFunction, m_inVectorToolModule);
  return module;
}

// Also runs while the view closes and from the design's events: a failing tool is logged
// and let go all the same.
void CImageView::EndVectorTool() noexcept {
  if (!m_pVectorTool) return;
  ComPtr<IVectorObj> tool = std::move(m_pVectorTool);
  m_inVectorToolIndex = -1;
  try {
    ComPtr<IPlugIn> plugIn;
    if (FAILED(queryInterface(tool.Get(), plugIn.ReleaseAndGetAddressOf())) || !plugIn) return;
    plugIn->DoUI(UIJob_Hide);
    tool = nullptr;
    finalDestroy(plugIn);
  } catch (...) {
    logCaughtException(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("Error: Ending the edit tool failed."));
  }
}

void CImageView::OnViewActivated() {
  VEYRA_HANDLER_TRY
  if (const ComPtr<IAdminCmdMgr> commands = commandManager())
    VEYRA_CHECK(commands->ActivateView(&identity(), 1), commands.Get());
  VEYRA_HANDLER_CATCH
}

void CImageView::EndCommandsOfView() {
  EndVectorTool();
  if (const ComPtr<IAdminCmdMgr> commands = commandManager())
    VEYRA_CHECK(commands->EndCmdsOfView(&identity()), commands.Get());
}

void CImageView::PickAnnotation(int fileX, int fileY) {
  IPattern* design = pattern();
  if (!design) return;
  ComPtr<IVectorObjList> list;
  VEYRA_CHECK(design->GetAnnotationObjList(list.ReleaseAndGetAddressOf()), design);
  if (!list) return;
  ComPtr<ICoordPair> lowerLeft, upperRight;
  DllGetCoordPairSetRes(lowerLeft.ReleaseAndGetAddressOf(), VEYRA_SOURCE_FILE, __LINE__, state_.geometry.resX,
                        state_.geometry.resY);
  DllGetCoordPairSetRes(upperRight.ReleaseAndGetAddressOf(), VEYRA_SOURCE_FILE, __LINE__, state_.geometry.resX,
                        state_.geometry.resY);
  unsigned int count = 0;
  VEYRA_CHECK(list->GetNrOfObjects(&count), list.Get());
  for (unsigned int i = 0; i < count; ++i) {
    ComPtr<IVectorObj> object;
    VEYRA_CHECK(list->GetObject(i, object.ReleaseAndGetAddressOf()), list.Get());
    if (!object) continue;
    VEYRA_CHECK(object->GetObjectRect(lowerLeft.Get(), upperRight.Get()), object.Get());
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    VEYRA_CHECK(lowerLeft->GetXFP(&x1), lowerLeft.Get());
    VEYRA_CHECK(lowerLeft->GetYFP(&y1), lowerLeft.Get());
    VEYRA_CHECK(upperRight->GetXFP(&x2), upperRight.Get());
    VEYRA_CHECK(upperRight->GetYFP(&y2), upperRight.Get());
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // The larger edges belong to the next pixel.
    if (fileX < x1 || fileX >= x2 || fileY < y1 || fileY >= y2) continue;
    ComPtr<IPlugInModule> module;
    VEYRA_CHECK(queryInterface(object.Get(), module.ReleaseAndGetAddressOf()), object.Get());
    int number = 0;
    VEYRA_CHECK(module->GetModuleNr(&number), module.Get());
    SetAnnotationMode(false);
    StartVectorTool(number, true, int(i));
    return;
  }
}

void CImageView::SetAnnotationMode(bool on) {
  m_boAnnotationMode = on;
  if (!on || !m_boFetchStatus) return;
  if (m_pSelectionPolygon) VEYRA_CHECK(m_pSelectionPolygon->RemoveAllPoints(), m_pSelectionPolygon.Get());
  if (m_pPolygonHandler) VEYRA_CHECK(m_pPolygonHandler->ReleaseSink(), m_pPolygonHandler.Get());
  setFetchStatus(false);
}

void CImageView::SetObjectMode(bool on) {
  setFetchStatus(on);
  if (m_boFetchStatus) m_boAnnotationMode = false;
}

// --- command preparation -------------------------------------------------------------------

bool CImageView::PrepareForCommand(int moduleNr, int startMode) {
  (void)startMode;
  EndVectorTool();
  SetAnnotationMode(false);
  m_inActiveModule = moduleNr;
  const bool fetching = m_boFetchStatus != 0;
  IVeyraView* self = &identity();
  const bool keepsSink = moduleNr == kKeepSinkModule1 || moduleNr == kKeepSinkModule2 || moduleNr == kColorInfoModule;
  if (!keepsSink && !m_boUseQuickMask) VEYRA_CHECK(self->RemoveSinkForSelect(), self);
  if (!KeepsSelectionForModule(moduleNr) && m_boUseQuickMask) {
    VEYRA_CHECK(self->RemoveSinkForSelect(), self);
    m_boToolCursor = false;
    if (m_boMagicSelection) {
      m_boMagicSelection = 0;
      ShowSelectButtonImage(m_eSelectMode);
      if (frame()) frame()->EnableSelectionOptionsForTool(false);
    }
    SetViewCursor(5);
  }
  if (moduleNr == kPaintModule && fetching) SetObjectMode(true);
  if (moduleNr == kOneRepeatModule) onCommand(kZoomOneRepeat);
  return true;
}

bool CImageView::KeepsSelectionForModule(int module) const {
  return module != kClearsSelectionModule && module != kPaintModule && !m_boSimulationDisplay;
}

bool CImageView::IsModuleActive(int module) {
  const ComPtr<IAdminCmdMgr> commands = commandManager();
  if (!commands || !commands->GetPlugInHwnd(&identity())) return false;
  if (commands->GetModuleNrOfView(&identity()) != module) return false;
  return module != kEditHostModule || m_boEditFunctionStatus;
}

void CImageView::StartPaintModule() {
  IPattern* design = pattern();
  if (!design) return;
  unsigned short package = 0;
  VEYRA_CHECK(design->GetCurrentPackage(&package), design);
  if (!IsAnythingVisible(design, package)) {
    detail::tell(detail::Message::Info, kNothingVisibleInfo);
    return;
  }
  const int id = frame() ? frame()->StartCommand(kPaintModule, kStartProgrammatic, nullptr, CmdMode_Foreground) : -1;
  if (id != -1) {
    VEYRA_CHECK(design->SetModifiedFlag(1), design);
  } else if (const ComPtr<IAdminCmdMgr> commands = commandManager()) {
    VEYRA_CHECK(commands->EndActivePlugIn(design), commands.Get());
  }
}

bool CImageView::IsSelectionSinkActive() {
  if (m_pSelectSink && m_pSelectSink.Get() == ownSelectionSink() && m_boFetchStatus) {
    int points = 0;
    if (m_pSelectionPolygon) VEYRA_CHECK(m_pSelectionPolygon->GetNrOfPoints(&points), m_pSelectionPolygon.Get());
    return points > 0 || m_boUseQuickMask;
  }
  return m_boMagicSelection != 0;
}

// --- button images and tool hints ------------------------------------------------------------

void CImageView::ShowSelectButtonImage(_EPolyHdlMode shape) {
  int image = 0;
  if (m_boMagicSelection && m_boUseQuickMask)
    image = kMagicSelection;
  else if (shape == PolyHdlMode_Polygon)
    image = 32915;
  else if (shape == PolyHdlMode_Rect)
    image = 32913;
  else if (shape == PolyHdlMode_Circle)
    image = 32914;
  if (image && frame()) frame()->ShowCommandImage(kSelectionButton, image);
}

void CImageView::ShowEditToolButtonImage(int function, int module) {
  const int image = function == 0   ? (module == -1 ? kNoToolYet : module)
                    : function == 1 ? kAnnotationPick
                    : function == 2 ? kAnnotationDisplay
                                    : 0;
  if (image && frame()) frame()->ShowCommandImage(kEditToolButton, image);
}

void CImageView::OnToolHintMsg(int module) {
  if (frame()) frame()->ViewMessage(kToolHintMessage, static_cast<std::uintptr_t>(std::intptr_t(toolHint(module))));
}

void CImageView::PostToolHint(QWidget* view, int module) {
  const QPointer<CImageView> target(dynamic_cast<CImageView*>(view));
  if (!target) return;
  QMetaObject::invokeMethod(
      target.data(),
      [target, module] {
        handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
          if (target) target->OnToolHintMsg(module);
        });
      },
      Qt::QueuedConnection);
}

// --- the edit-tool commands ------------------------------------------------------------------

bool CImageView::isToolCommand(int id) {
  return id == kEditToolButton || id == kAnnotationDisplay || id == kAnnotationPick ||
         (id >= kFirstEditTool && id <= kLastEditTool);
}

void CImageView::onToolCommand(int id) {
  VEYRA_HANDLER_TRY
  if (id == kEditToolButton) return OnEditToolButton();
  if (id == kAnnotationDisplay) return OnAnnotationDisplay();
  if (id == kAnnotationPick) return OnAnnotationPick();
  StartVectorTool(id, false, -1);
  VEYRA_HANDLER_CATCH
}

void CImageView::updateToolCommand(int id, shell::CommandState& state) {
  if (id == kEditToolButton) {
    // These two rules set only the check: a command the view carries out is offered, whatever
    // state its entry had before a view took it (no view greys every command).
    state.enabled = true;
    state.checked = m_inEditToolFunction == 1   ? m_boAnnotationMode
                    : m_inEditToolFunction == 2 ? m_boAnnotationsVisible
                                                : false;
    return;
  }
  if (id == kAnnotationDisplay) {
    state.enabled = true;
    state.checked = m_boAnnotationsVisible;
    return;
  }
  if (id == kAnnotationPick) {
    state.enabled = m_boAnnotationsVisible;
    state.checked = m_boAnnotationMode;
    return;
  }
  VEYRA_HANDLER_TRY
  state.enabled = false;
  char available = 0;
  if (m_boRenderReady && m_boAnnotationsVisible)
    if (const ComPtr<IModuleMgr> modules = moduleManager())
      VEYRA_CHECK(modules->IsEditPlugInAvailable(id, &available), modules.Get());
  state.enabled = available != 0;
  VEYRA_HANDLER_CATCH
}

void CImageView::OnEditToolButton() {
  switch (m_inEditToolFunction) {
    case 0:
      SetAnnotationMode(false);
      m_inEditToolFunction = 0;
      StartVectorTool(m_inVectorToolModule == -1 ? kFirstEditTool : m_inVectorToolModule, false, -1);
      break;
    case 1: OnAnnotationPick(); break;
    case 2: OnAnnotationDisplay(); break;
    default: break;
  }
}

void CImageView::OnAnnotationDisplay() {
  m_inEditToolFunction = 2;
  ShowEditToolButtonImage(2, -1);
  m_boAnnotationsVisible = !m_boAnnotationsVisible;
  if (m_boAnnotationsVisible) {
    SetAnnotationMode(false);
  } else if (m_pVectorTool) {
    _EventMSG end{};
    end.uiMessage = kAnnotationEditEnd;
    end.usPressure = 1023;
    end.boSnapToGrid = state_.snapToGrid ? 1 : 0;
    VEYRA_CHECK(m_pVectorTool->OnEvent(&end), m_pVectorTool.Get());
  }
  if (IPattern* design = pattern()) VEYRA_CHECK(design->SetAnnotationStatus(m_boAnnotationsVisible ? 1 : 0), design);
}

void CImageView::OnAnnotationPick() {
  m_inEditToolFunction = 1;
  ShowEditToolButtonImage(1, -1);
  SetAnnotationMode(!m_boAnnotationMode);
}

}  // namespace veyra::views
