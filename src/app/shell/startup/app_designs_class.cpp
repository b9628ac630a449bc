/*
 * Makes the application's open and hidden designs reachable through a COM class registered under
 * CLSID_VeyraAppItf. CAppDesigns keeps no list of its own: its methods forward to the object that
 * DllGetVeyraAppItf() returns at that moment. Methods that answer an IPattern set it to null
 * first, so a caller reads null and not old contents when nothing is found.
 * RegisterAppDesignsClass() must have run before the class can be created from the class table.
 */
#include "app_designs_class.h"

#include <algorithm>

#include "framework/interfaces/pattern.h"

#include "framework/interfaces/veyra_app_class.h"
#include "framework/interfaces/veyra_app_itf.h"
#include "framework/qv_error.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "platform/com_object.h"
#include "services/service_registry/process_values.h"

namespace veyra::shell {

namespace {

// Hidden designs are opened with the models the caller asks for.
int openModeOf(_ELoadModelMode mode) { return mode == LoadModelMode_Min ? kOpenHiddenMinimalModels : kOpenHiddenWhole; }

class CAppDesigns : public ComObject<CAppDesigns, IVeyraAppItf, CQVErrorImpl> {
 public:
  // A negative count becomes 0 before the cast; -1 would otherwise turn into 4294967295.
  HRESULT GetNrOfOpenPatternDocsOrHiddenPattern(unsigned int* count) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_OUT(count);
    *count = unsigned(std::max(0, app()->GetPatternCount()));
    VEYRA_COM_CATCH(*this)
    return S_OK;
  }
  HRESULT GetPatternOfOpenDocOrHiddenPattern(unsigned int index, IPattern** out) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_OUT(out);
    *out = nullptr;
    CVeyraAppItf* a = app();
    // An index past the end is no error: the answer is S_OK with a null design.
    if (index < unsigned(std::max(0, a->GetPatternCount())))
      *out = ComPtr<IPattern>(a->GetPattern(int(index))).Detach();
    VEYRA_COM_CATCH(*this)
    return S_OK;
  }
  HRESULT OpenOrGetPatternFromDocOrList(const QString& path, _EPatternAccess access, _ELoadModelMode mode,
                                        IPattern** out) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_OUT(out);
    *out = nullptr;
    // LoadModelMode_Min alone asks for minimal models; with other modes openModeOf() has the
    // design opened whole.
    app()->OpenPatternShared(path, access, openModeOf(mode), out);
    VEYRA_COM_CATCH(*this)
    return S_OK;
  }
  HRESULT OpenOrGetAdditionalPattern(const QString& path, _EPatternAccess access, _ELoadModelMode mode,
                                     IPattern** out) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_OUT(out);
    *out = nullptr;
    app()->OpenHiddenPatternShared(path, access, openModeOf(mode), out);
    VEYRA_COM_CATCH(*this)
    return S_OK;
  }
  // A null design answers 0 without asking for the application, so that call succeeds even after
  // the application has ended.
  HRESULT ReleaseHiddenPattern(IPattern* design, char* removed) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_OUT(removed);
    *removed = design && app()->ReleaseHiddenPattern(design) ? 1 : 0;
    VEYRA_COM_CATCH(*this)
    return S_OK;
  }
  HRESULT GetPatternOfOpenDocs(const QString& path, IPattern** out) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_OUT(out);
    *out = nullptr;
    app()->FindDocumentPattern(path, out);
    VEYRA_COM_CATCH(*this)
    return S_OK;
  }

 private:
  // Asked for on each call instead of being kept, because the application can end while a
  // CAppDesigns is still held. The throw happens inside the callers' VEYRA_COM_TRY blocks.
  static CVeyraAppItf* app() {
    CVeyraAppItf* a = DllGetVeyraAppItf();
    if (!a) VEYRA_THROW_TEXT(CVeyraException::NullPointer, QStringLiteral("The application has ended."));
    return a;
  }
};

}  // namespace

void RegisterAppDesignsClass() {
  ClassTable::instance().registerClass({CLSID_VeyraAppItf,
                                        QStringLiteral("Veyra.AppDesigns.1"),
                                        QStringLiteral("Veyra.AppDesigns"),
                                        QString(),
                                        [](REFIID riid, void** ppv) { return createComObject<CAppDesigns>(riid, ppv); },
                                        {}});
}

}  // namespace veyra::shell
