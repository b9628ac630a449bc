// What the image view tells the user when it first shows a design: colours that were
// deleted, output data that no longer fit the job size, texts that did not convert, and a
// design that was saved with its quick mask on.
#include "app/views/image_view.h"
#include "app/views/image_view_p.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/text_manager.h"
#include "funclib/design_utils/output_check.h"
#include "platform/log_hook.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"

namespace veyra::views {
namespace {

constexpr int kDeletedColoursWarning = 19;
constexpr int kStringConversionWarning = 3;
constexpr int kJobSizeConfirmation = 22;

ComPtr<ITextManager> messages() {
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
  return texts;
}

void warnOfDeletedColours(IPattern* design) {
  ComPtr<IColorInfo> info;
  VEYRA_CHECK(design->GetColorInfo(info.ReleaseAndGetAddressOf()), design);
  if (!info) return;
  unsigned short count = 0, *colorways = nullptr, *screens = nullptr;
  const HRESULT hr = info->GetDeletedColors(&count, &colorways, &screens);
  CoTaskMemFree(colorways);
  CoTaskMemFree(screens);
  VEYRA_CHECK(hr, info.Get());
  if (count > 0)
    if (const ComPtr<ITextManager> t = messages()) t->SetWarningDialog(kDeletedColoursWarning);
}

// A job sized by output data that the screens no longer agree on is sized freely.
void checkJobSize(IPattern* design) {
  const bool agree = CheckOutputData(design, kOutputCheckExplain, nullptr, nullptr, nullptr, nullptr);
  ComPtr<IRawData> raw;
  VEYRA_CHECK(design->GetRawData(raw.ReleaseAndGetAddressOf()), design);
  if (!raw) return;
  _EJobSizeMode mode = JobSizeMode_None;
  VEYRA_CHECK(raw->GetJobSizeMode(&mode), raw.Get());
  if (mode != JobSizeMode_UseOutputData || agree) return;
  if (const ComPtr<ITextManager> t = messages()) t->SetConfirmationDialogOnlyOK(kJobSizeConfirmation);
  VEYRA_CHECK(raw->SetJobSizeMode(JobSizeMode_Variable), raw.Get());
}

void warnOfStringConversion(IPattern* design) {
  char failed = 0;
  VEYRA_CHECK(design->IsErrStringConversion(&failed), design);
  if (failed)
    if (const ComPtr<ITextManager> t = messages()) t->SetWarningDialog(kStringConversionWarning);
}

// A check that cannot run is logged: the design is shown all the same.
template <class Check>
void tolerant(const char* what, Check&& check) {
  try {
    check();
  } catch (const CVeyraException& e) {
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: The check of %1 at the first display failed (error %2).")
                                     .arg(what)
                                     .arg(e.errNumber()));
  }
}

}  // namespace

void CImageView::RunFirstDisplayChecks() {
  IPattern* design = pattern();
  if (!design) return;
  tolerant("deleted colours", [&] { warnOfDeletedColours(design); });
  tolerant("the output data", [&] { checkJobSize(design); });
  tolerant("text conversion", [&] { warnOfStringConversion(design); });
}

void CImageView::ResumeQuickMask() {
  IPattern* design = pattern();
  if (!design || m_boUseQuickMask) return;
  tolerant("the quick mask", [&] {
    ComPtr<IQuickMaskMgr> mask;
    VEYRA_CHECK(design->GetQuickMaskMgr(mask.ReleaseAndGetAddressOf()), design);
    char on = 0;
    if (mask) VEYRA_CHECK(mask->IsQuickMasked(&on), mask.Get());
    if (on) ToggleQuickMask();
  });
}

}  // namespace veyra::views
