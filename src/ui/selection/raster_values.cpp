/*
 * Gives the raster dialogs their data from the raster list database, the module manager and the
 * text manager. A failing database or text manager ends in an exception, while a module manager
 * that is missing or gives no device count only leaves the list of machines empty. No state is
 * shared between calls: each text lookup makes its own text manager.
 */
#include "ui/selection/raster_values.h"

#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/text_manager.h"
#include "platform/class_table.h"
#include "platform/com_ptr.h"
#include "services/service_registry/service_registry.h"

namespace veyra::selection {
namespace {

ComPtr<ITextManagerVB> screeningTexts() {
  ComPtr<ITextManagerVB> texts = createInstance<ITextManagerVB>(CLSID_TextManagerVB);
  if (!texts) VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("No text manager is installed."));
  return texts;
}

}  // namespace

bool isDeviceKind(const QString& device) {
  return device == QLatin1String("Generic") || device == QLatin1String("Endless") || device == QLatin1String("Finite");
}

QStringList outputMachines() {
  ComPtr<IModuleMgr> modules;
  DllGetModuleMgr(modules.ReleaseAndGetAddressOf());
  QStringList names;
  int n = 0;
  if (!modules || FAILED(modules->GetNrOfCAMDevices(&n))) return names;
  for (int i = 0; i < n; ++i) {
    QString name;
    // A device whose name cannot be read or is empty is skipped, so the list can be shorter than
    // n.
    if (SUCCEEDED(modules->GetCAMDeviceName(i, &name)) && !name.isEmpty() && !isDeviceKind(name)) names << name;
  }
  return names;
}

ComPtr<INelcourt> makeRasterDatabase() {
  HRESULT hr = S_OK;
  ComPtr<INelcourt> db = createInstance<INelcourt>(CLSID_Nelcourt, &hr);
  // Creation can report success and still give no object; E_NOINTERFACE then stands in for the
  // missing error code.
  if (FAILED(hr) || !db) MakeException(FAILED(hr) ? hr : E_NOINTERFACE, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  return db;
}

QStringList foreignMachines(INelcourt* db) {
  QStringList names;
  unsigned int n = 0;
  VEYRA_CHECK(db->GetForeignMachines(&names, &n), db);
  return names;
}

QString rasterModeText(int mode) {
  const ComPtr<ITextManagerVB> texts = screeningTexts();
  QString text;
  VEYRA_CHECK(texts->GetRasterModeString(static_cast<_ERasterMode>(mode), &text), texts.Get());
  return text;
}

QString rasterCorrText(int correction) {
  const ComPtr<ITextManagerVB> texts = screeningTexts();
  QString text;
  VEYRA_CHECK(texts->GetRasterCorrString(static_cast<_ERasterCorr>(correction), &text), texts.Get());
  return text;
}

}  // namespace veyra::selection
