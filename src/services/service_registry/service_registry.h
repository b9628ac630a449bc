#pragma once
// The process-wide registry of service objects. The application creates each service
// once at start-up and publishes it here; any component, on any thread, fetches it here.
// Every service is kept in the process's Global Interface Table by cookie; a fetch hands
// out a new reference that the caller releases.
#include "platform/guid.h"

// The services cross as pointers only: a caller includes the interface it uses.
struct IBrushletMgr;
struct ICalibrator;
struct IColorClipboard;
struct IColorPicker;
struct IColorSet;
struct IColorViewManager;
struct ICOMSimulation;
struct ICoordPair;
struct ICoordPool;
struct IFontManager;
struct IGeneralSettings;
struct IGlobalInterfaceTable;
struct ILogger;
struct IMemMgr;
struct IModuleMgr;
struct IObserver;
struct IProgress;
struct IProtectMarkClipboard;
struct ISimulatorAccess;
struct ISpectroPhotoMeter;
struct ITextManager;
struct ITimeRegistration;
struct ITrash;
enum _EOverlayCalcMethod : int;

// The table. GetGIT hands out a reference; GetGITNoAddRef does not. ReleaseGIT drops the
// library's own reference at the very end of shut-down. Both getters throw
// CVeyraException when the table cannot be created.
void GetGIT(IGlobalInterfaceTable** out);
IGlobalInterfaceTable* GetGITNoAddRef();
void ReleaseGIT();

// For every service: Set publishes (NULL changes nothing; a published service is
// replaced), Get fetches (NULL when nothing is published), Release revokes.
#define VEYRA_SERVICE_ACCESSORS(Name, Interface) \
  void DllSet##Name(Interface* p);               \
  void DllGet##Name(Interface** out);            \
  void DllRelease##Name();
// Services whose Release takes a flag; it is accepted and has no effect.
#define VEYRA_SERVICE_ACCESSORS_FLAG(Name, Interface) \
  void DllSet##Name(Interface* p);                    \
  void DllGet##Name(Interface** out);                 \
  void DllRelease##Name(bool unused = false);

VEYRA_SERVICE_ACCESSORS_FLAG(Observer, IObserver)
VEYRA_SERVICE_ACCESSORS(Logger, ILogger)
VEYRA_SERVICE_ACCESSORS_FLAG(MemMgr, IMemMgr)
VEYRA_SERVICE_ACCESSORS(ModuleMgr, IModuleMgr)
VEYRA_SERVICE_ACCESSORS(ColorPicker, IColorPicker)
VEYRA_SERVICE_ACCESSORS(Lumetra, ISpectroPhotoMeter)
VEYRA_SERVICE_ACCESSORS(BrushletMgr, IBrushletMgr)
VEYRA_SERVICE_ACCESSORS(Fenwarp, IProgress)
VEYRA_SERVICE_ACCESSORS(FontMgr, IFontManager)
VEYRA_SERVICE_ACCESSORS_FLAG(CoordPool, ICoordPool)
VEYRA_SERVICE_ACCESSORS(TimeReg, ITimeRegistration)
VEYRA_SERVICE_ACCESSORS(Trash, ITrash)
VEYRA_SERVICE_ACCESSORS(ProtectMarkClipboard, IProtectMarkClipboard)
VEYRA_SERVICE_ACCESSORS(ColorClipboard, IColorClipboard)
VEYRA_SERVICE_ACCESSORS(ColorViewManager, IColorViewManager)
VEYRA_SERVICE_ACCESSORS(ColorSet, IColorSet)
VEYRA_SERVICE_ACCESSORS(Calibrator, ICalibrator)
VEYRA_SERVICE_ACCESSORS(SimulatorAccess, ISimulatorAccess)

// The text manager and the settings store may also be created on demand, for code that
// runs before or without the application's start-up.
void DllSetLexivar(ITextManager* p);
void DllGetLexivar(ITextManager** out, bool create = false);
void DllReleaseLexivar(bool unused = false);
void DllSetVeyraRegistry(IGeneralSettings* p);
void DllGetVeyraRegistry(IGeneralSettings** out, bool create = false);
void DllReleaseVeyraRegistry(bool unused = false);

constexpr CLSID CLSID_TextManager = GUID::parse("{98C08A2B-DA6A-11D3-9507-00902788D7C1}");
constexpr CLSID CLSID_VeyraRegistry = GUID::parse("{CED40411-E374-11D3-ABA9-00902788CDDD}");

// A fresh coordinate pair from the published pool (file and line are not used). Throws
// CVeyraException when the pool fails, or error 7 when no pool is published.
void DllGetCoordPair(ICoordPair** out, const char* file, int line);
void DllGetCoordPairSetRes(ICoordPair** out, const char* file, int line, double resX, double resY);

// The overprint simulation for XYZ remission; NULL for any other method and on any
// failure. The pointer carries no reference of the caller's.
ICOMSimulation* DllGetSimulation(_EOverlayCalcMethod method);
void DllReleaseSimulation();
