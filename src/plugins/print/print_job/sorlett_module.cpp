#include "sorlett_module.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <QGuiApplication>
#include <QScreen>

#include "error_numbers.h"
#include "framework/interfaces/print_job.h"
#include "framework/interfaces/veyra_app_class.h"
#include "framework/out_param.h"
#include "framework/scope_exit.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "plugins/base/plugin_services.h"
#include "plugins/print/print_engine/print_engine.h"
#include "printer_job.h"
#include "services/service_registry/process_values.h"
#include "tagfile/bin_archiver.h"

namespace veyra::print {

void CSorlettModule::readArchive(void* archive) {
  VEYRA_REQUIRE_IN(archive);
  PrintJobValues values = ReadSorletts(*static_cast<CBinFileArchiver*>(archive));
  CVeyraAppItf* app = DllGetVeyraAppItf();
  IPrinterMgr* printers = app ? app->GetPrinterManager() : nullptr;
  VEYRA_REQUIRE_IN(printers);
  ComPtr<IPrinter> printer;
  if (values.printerIndex < 0)
    VEYRA_THROW_TEXT(err::NoSuchPrinter, QStringLiteral("No printer %1.").arg(values.printerIndex));
  VEYRA_CHECK(printers->GetPrinterObj(unsigned(values.printerIndex), printer.ReleaseAndGetAddressOf()), printers);
  // The engine runs on a worker: the screen is read here, on the user-interface thread.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) SetScreenHeightForPrinting(screen->size().height());
  std::lock_guard g(objectLock());
  parameter_.values = std::move(values);
  parameter_.printer = printer;
}

// A failure to read the job or to find its printer goes to the caller of the start, and no
// command runs.
int CSorlettModule::StartCmd(IObserverSink* u_pSink, _ECmdMode u_eCmdMode, void* u_pvParameter) {
  try {
    readArchive(u_pvParameter);
  } catch (...) {
    return static_cast<int>(recordCaughtException(*this, VEYRA_SOURCE_FILE, __LINE__));
  }
  return CCommandPlugInImpl::StartCmd(u_pSink, u_eCmdMode, u_pvParameter);
}

HRESULT CSorlettModule::LoadParameter() {
  VEYRA_COM_TRY
  std::lock_guard g(objectLock());
  parameter_.LoadParameters();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CSorlettModule::UpdateParameter() {
  VEYRA_COM_TRY
  std::lock_guard g(objectLock());
  parameter_.SaveParameters();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CSorlettModule::IsThreadsafe(char* u_pboThreadsafe) { return putOrPointer(u_pboThreadsafe, 0); }

HRESULT CSorlettModule::GetUpdateRect(ICoordPair*, ICoordPair*, _EUpdateMode* u_peMode) {
  return putOrPointer(u_peMode, UpdateMode_None);
}

HRESULT CSorlettModule::GetPreviewMode(_EPreviewMode* u_peMode) { return putOrPointer(u_peMode, PreviewMode_None); }

HRESULT CSorlettModule::GetColorInfoMode(_EColorInfoMode* u_peMode) {
  if (!u_peMode) return E_POINTER;
  *u_peMode = static_cast<_EColorInfoMode>(ColorInfoMode_Plugin + ColorInfoMode_SameBrushAndEyeState);
  return S_OK;
}

void CSorlettModule::Run(bool) {
  PrintJobValues values;
  ComPtr<IPrinter> printer;
  unsigned int cmdId = 0;
  {
    std::lock_guard g(objectLock());
    values = parameter_.values;
    printer = parameter_.printer;
    cmdId = ownHandle().uiCmdID;
  }
  CPrinterJob job(values, printer.Get(), sourceDesign().Get(), plugin::progressManager().Get(), cmdId);
  HRESULT hr = S_OK;
  ComPtr<IUlvaran> engine = createInstance<IUlvaran>(CLSID_Ulvaran, &hr);
  if (FAILED(hr) || !engine) MakeException(FAILED(hr) ? hr : E_FAIL, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  // The job's pages and bands go back to the system when it ends, also after a failure: the
  // allocator would keep them for the process (hundreds of megabytes after a large print).
  const ScopeExit giveBack([&engine] {
    engine.Reset();
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
  });
  VEYRA_CHECK(engine->VeyraSetJob(&job), engine.Get());
  VEYRA_CHECK(engine->VeyraStartJob(), engine.Get());
}

}  // namespace veyra::print
