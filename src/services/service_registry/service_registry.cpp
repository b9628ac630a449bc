/*
 * Gives every service one slot behind its DllSet, DllGet and DllRelease functions, and owns the
 * single table reference that all slots share. A publish or fetch goes through the service's slot
 * function to a ServiceSlot, which calls back into table() here; the table is created on first
 * use. The text manager and the settings store can also be made by the fetch itself, each under
 * its own lock. Coordinate pairs come from the pool published here, while the simulation comes
 * from a factory kept outside the slots. ReleaseGIT belongs after the last use of a slot.
 */
#include "service_registry.h"

#include <mutex>
#include <utility>

#include "framework/interfaces/brushlet_mgr.h"
#include "framework/interfaces/calibrator.h"
#include "framework/interfaces/color_clipboard.h"
#include "framework/interfaces/color_picker.h"
#include "framework/interfaces/color_set.h"
#include "framework/interfaces/color_view_manager.h"
#include "framework/interfaces/coord.h"
#include "framework/interfaces/font_manager.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/logger.h"
#include "framework/interfaces/mem_mgr.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/progress.h"
#include "framework/interfaces/protect_mark_clipboard.h"
#include "framework/interfaces/simulation.h"
#include "framework/interfaces/simulator_access.h"
#include "framework/interfaces/spectro_photometer.h"
#include "framework/interfaces/text_manager.h"
#include "framework/interfaces/time_registration.h"
#include "framework/interfaces/trash.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/qv_error.h"
#include "platform/class_table.h"
#include "service_slot_p.h"

namespace veyra::service_registry {

namespace {
std::mutex g_tableLock;
IGlobalInterfaceTable* g_table = nullptr;  // the library's own reference
}  // namespace

// The pointer is borrowed and counts on ReleaseGIT not having run. The lock covers the creation,
// so two first callers share one table.
IGlobalInterfaceTable* table() {
  std::lock_guard g(g_tableLock);
  if (!g_table) {
    const HRESULT hr = CoCreateInstance(CLSID_StdGlobalInterfaceTable, nullptr, CLSCTX_INPROC_SERVER,
                                        iid_of<IGlobalInterfaceTable>(), reinterpret_cast<void**>(&g_table));
    if (FAILED(hr) || !g_table) {
      // Clearing the pointer lets the next call try the creation again.
      g_table = nullptr;
      ::MakeException(hr, nullptr, VEYRA_SOURCE_FILE, __LINE__);
    }
  }
  return g_table;
}

}  // namespace veyra::service_registry

using veyra::service_registry::ServiceSlot;

void GetGIT(IGlobalInterfaceTable** out) {
  if (!out) return;
  *out = veyra::service_registry::table();
  (*out)->AddRef();
}

IGlobalInterfaceTable* GetGITNoAddRef() { return veyra::service_registry::table(); }

// Releasing a slot after this would call table() and create the table again, so services have to
// be released first.
void ReleaseGIT() {
  std::lock_guard g(veyra::service_registry::g_tableLock);
  if (IGlobalInterfaceTable* t = std::exchange(veyra::service_registry::g_table, nullptr)) t->Release();
}

// The slots live in functions so that a service published during another library's
// static initialisation finds its slot constructed.
#define VEYRA_SERVICE_SLOT(Name, Interface)       \
  static ServiceSlot& slot##Name() {              \
    static ServiceSlot slot(iid_of<Interface>()); \
    return slot;                                  \
  }                                               \
  void DllSet##Name(Interface* p) { slot##Name().set(p); }

// Logger with ILogger, for example, yields DllSetLogger, DllGetLogger and DllReleaseLogger, all on
// the one slot inside slotLogger(). The two services whose getter can create use
// VEYRA_SERVICE_SLOT alone; their getter and release are written out below.
#define VEYRA_SERVICE_DEFINE(Name, Interface)                                             \
  VEYRA_SERVICE_SLOT(Name, Interface)                                                     \
  void DllGet##Name(Interface** out) { slot##Name().get(reinterpret_cast<void**>(out)); } \
  void DllRelease##Name() { slot##Name().release(); }
#define VEYRA_SERVICE_DEFINE_FLAG(Name, Interface)                                        \
  VEYRA_SERVICE_SLOT(Name, Interface)                                                     \
  void DllGet##Name(Interface** out) { slot##Name().get(reinterpret_cast<void**>(out)); } \
  void DllRelease##Name(bool) { slot##Name().release(); }

VEYRA_SERVICE_DEFINE_FLAG(Observer, IObserver)
VEYRA_SERVICE_DEFINE(Logger, ILogger)
VEYRA_SERVICE_DEFINE_FLAG(MemMgr, IMemMgr)
VEYRA_SERVICE_DEFINE(ModuleMgr, IModuleMgr)
VEYRA_SERVICE_DEFINE(ColorPicker, IColorPicker)
VEYRA_SERVICE_DEFINE(Lumetra, ISpectroPhotoMeter)
VEYRA_SERVICE_DEFINE(BrushletMgr, IBrushletMgr)
VEYRA_SERVICE_DEFINE(Fenwarp, IProgress)
VEYRA_SERVICE_DEFINE(FontMgr, IFontManager)
VEYRA_SERVICE_DEFINE_FLAG(CoordPool, ICoordPool)
VEYRA_SERVICE_DEFINE(TimeReg, ITimeRegistration)
VEYRA_SERVICE_DEFINE(Trash, ITrash)
VEYRA_SERVICE_DEFINE(ProtectMarkClipboard, IProtectMarkClipboard)
VEYRA_SERVICE_DEFINE(ColorClipboard, IColorClipboard)
VEYRA_SERVICE_DEFINE(ColorViewManager, IColorViewManager)
VEYRA_SERVICE_DEFINE(ColorSet, IColorSet)
VEYRA_SERVICE_DEFINE(Calibrator, ICalibrator)
VEYRA_SERVICE_DEFINE(SimulatorAccess, ISimulatorAccess)
VEYRA_SERVICE_SLOT(Lexivar, ITextManager)
VEYRA_SERVICE_SLOT(VeyraRegistry, IGeneralSettings)

void DllReleaseLexivar(bool) { slotLexivar().release(); }
void DllReleaseVeyraRegistry(bool) { slotVeyraRegistry().release(); }

namespace {
// Two threads that both find a creatable service missing must not create it twice. One
// lock per service, so that creating one may fetch the other.
std::mutex g_createTextManagerLock;
std::mutex g_createSettingsLock;
}  // namespace

void DllGetLexivar(ITextManager** out, bool create) {
  if (!out) return;
  *out = nullptr;
  // Only a creating caller locks. If threads A and B both ask with create, B waits, then finds the
  // object A published and creates nothing. A plain fetch does not wait for a creation and may
  // return null during one. The mutex is not recursive: creating the text manager must not fetch
  // it with create on the same thread.
  std::unique_lock g(g_createTextManagerLock, std::defer_lock);
  if (create) g.lock();
  slotLexivar().get(reinterpret_cast<void**>(out));
  if (*out || !create) return;
  ITextManager* created = nullptr;
  const HRESULT hr = createInstance<ITextManager>(CLSID_TextManager, &created);
  // Success with a null pointer counts as a failure too and is reported as E_POINTER.
  if (FAILED(hr) || !created) ::MakeException(FAILED(hr) ? hr : E_POINTER, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  // The table takes a reference of its own; the one from the creation passes to the caller.
  DllSetLexivar(created);
  *out = created;
}

void DllGetVeyraRegistry(IGeneralSettings** out, bool create) {
  if (!out) return;
  *out = nullptr;
  std::unique_lock g(g_createSettingsLock, std::defer_lock);
  if (create) g.lock();
  slotVeyraRegistry().get(reinterpret_cast<void**>(out));
  if (*out || !create) return;
  ComPtr<IVeyraCreate> creator;
  const HRESULT hr = createInstance<IVeyraCreate>(CLSID_VeyraRegistry, creator.ReleaseAndGetAddressOf());
  if (FAILED(hr) || !creator) ::MakeException(FAILED(hr) ? hr : E_POINTER, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  unsigned char record[8] = {};
  // The store needs this second step after its creation. It is published only once Create has
  // succeeded, so no other thread can fetch it earlier. If a step throws, the ComPtrs drop their
  // references and the slot stays empty.
  VEYRA_CHECK(creator->Create(record, sizeof record), creator.Get());
  ComPtr<IGeneralSettings> settings;
  VEYRA_CHECK(creator.As(settings.ReleaseAndGetAddressOf()), creator.Get());
  DllSetVeyraRegistry(settings.Get());
  *out = settings.Detach();
}

namespace {
ComPtr<ICoordPair> newCoordPair() {
  ComPtr<ICoordPool> pool;
  DllGetCoordPool(pool.ReleaseAndGetAddressOf());
  if (!pool) VEYRA_THROW_TEXT(CVeyraException::NullPointer, QStringLiteral("coordinate pool"));
  char lockName[256] = {};
  ComPtr<ICoordPair> pair;
  VEYRA_CHECK(pool->GetCoordPair(lockName, pair.ReleaseAndGetAddressOf()), pool.Get());
  return pair;
}
}  // namespace

void DllGetCoordPair(ICoordPair** out, const char*, int) {
  if (!out) return;
  *out = newCoordPair().Detach();
}

void DllGetCoordPairSetRes(ICoordPair** out, const char*, int, double resX, double resY) {
  if (!out) return;
  *out = nullptr;
  // The caller's pointer is already null here, so a throw from the pool or from SetRes leaves it
  // null, and the ComPtr gives the pair back.
  ComPtr<ICoordPair> pair = newCoordPair();
  VEYRA_CHECK(pair->SetRes(resX, resY), pair.Get());
  *out = pair.Detach();
}

namespace {
std::mutex g_simulationLock;
// Kept for the life of the process and never released: it may live in a library that
// is unloaded before static destructors run.
ICOMOverlithFactory* g_simulationFactory = nullptr;
}  // namespace

ICOMSimulation* DllGetSimulation(_EOverlayCalcMethod method) {
  try {
    std::lock_guard g(g_simulationLock);
    // A failed creation leaves the pointer null, so the next call tries again. The method is
    // looked at only afterwards, so a call with another method creates the factory too.
    if (!g_simulationFactory &&
        FAILED(CoCreateInstance(CLSID_COMOverlithFactory, nullptr, CLSCTX_ALL, iid_of<ICOMOverlithFactory>(),
                                reinterpret_cast<void**>(&g_simulationFactory))))
      g_simulationFactory = nullptr;
    if (!g_simulationFactory || method != OverlayCalcMethod_XYZ_Remission) return nullptr;
    ICOMSimulation* simulation = nullptr;
    if (FAILED(g_simulationFactory->createSimulation(QStringLiteral("simple"), &simulation))) return nullptr;
    return simulation;
  } catch (...) {
    // Failures do not leave as exceptions; the caller sees null alone.
    return nullptr;
  }
}

void DllReleaseSimulation() {}
