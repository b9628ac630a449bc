/*
 * Opens the application's hidden designs and hands them back by count of uses. Each call fetches
 * the application object afresh and throws when there is none; a caller pairs one open with one
 * release.
 */
#include "app_designs_p.h"

#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "thread_param.h"

namespace veyra::commands {

ComPtr<IVeyraAppItf> application() {
  ComPtr<IVeyraAppItf> app;
  if (FAILED(createInstance<IVeyraAppItf>(CLSID_VeyraAppItf, app.ReleaseAndGetAddressOf())) || !app)
    VEYRA_THROW_TEXT(CVeyraException::NullPointer, QStringLiteral("The application's designs are not available."));
  return app;
}

ComPtr<IPattern> openAdditionalDesign(const QString& path) {
  const ComPtr<IVeyraAppItf> app = application();
  ComPtr<IPattern> design;
  VEYRA_CHECK(
      app->OpenOrGetAdditionalPattern(path, PatternAccess_Read, LoadModelMode_Min, design.ReleaseAndGetAddressOf()),
      app.Get());
  return design;
}

bool releaseHiddenDesign(IPattern* design) {
  const ComPtr<IVeyraAppItf> app = application();
  char removed = 0;
  VEYRA_CHECK(app->ReleaseHiddenPattern(design, &removed), app.Get());
  return removed != 0;
}

void releaseJobDesign(ComPtr<IPattern>& design) {
  if (!design) return;
  // Others still use the design, so only this reference is dropped; closing the file now would
  // take it away from them.
  if (!releaseHiddenDesign(design.Get())) {
    design = nullptr;
    return;
  }
  VEYRA_CHECK(design->CloseFile(0), design.Get());
  destroyPattern(design);
}

}  // namespace veyra::commands
