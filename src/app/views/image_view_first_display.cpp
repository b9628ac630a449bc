// What the image view tells the user when it first shows a design: colours that were
// deleted, output data that no longer fit the job size, texts that did not convert, screens
// whose production calibration no longer holds, and a design that was saved with its quick
// mask on.
#include <memory>
#include <optional>

#include "app/views/image_view.h"
#include "app/views/image_view_p.h"
#include "framework/format_values.h"
#include "framework/interfaces/cam_device.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/screen_info.h"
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
constexpr int kCalibrationTitle = 64, kDataMismatchText = 152, kDeviceMismatchText = 465;
constexpr int kMaxMessageLength = 1024;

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

// The kind of the output device in use; none without a device that tells it, so that no
// screen is moved to a kind nobody knows.
std::optional<_ETypeOfOutputDevice> selectedDeviceKind() {
  ComPtr<IModuleMgr> modules;
  DllGetModuleMgr(modules.ReleaseAndGetAddressOf());
  ComPtr<ICAMDeviceForCAD> device;
  if (!modules || FAILED(modules->GetCAMDeviceForCAD(device.ReleaseAndGetAddressOf())) || !device) return std::nullopt;
  _SystemInfo info;
  if (FAILED(device->GetSystemInfo(&info))) return std::nullopt;
  return info.eTypeOfOutput;
}

class WrongPPs {
 public:
  explicit WrongPPs(IScreenInfoHeader* header) {
    char present = 0;
    VEYRA_CHECK(header->GetWrongPPs(&present, &count_, &list_), header);
    calibrator_ = present != 0;
  }
  ~WrongPPs() {
    std::destroy_n(list_, count_);
    CoTaskMemFree(list_);
  }
  WrongPPs(const WrongPPs&) = delete;
  WrongPPs& operator=(const WrongPPs&) = delete;
  bool calibrator() const { return calibrator_; }
  const _WrongPP* begin() const { return list_; }
  const _WrongPP* end() const { return list_ + (list_ ? count_ : 0); }

 private:
  unsigned short count_ = 0;
  _WrongPP* list_ = nullptr;
  bool calibrator_ = false;
};

// Yes, No or Cancel to one screen's question.
int askOf(ITextManager* texts, int message, const QList<QVariant>& values) {
  QString title, text;
  VEYRA_CHECK(texts->GetString(kCalibrationTitle, &title), texts);
  VEYRA_CHECK(texts->GetString(message, &text), texts);
  VEYRA_CHECK(texts->SetCustomDialog(title, formatValues(text, values).left(kMaxMessageLength),
                                     MB_YESNOCANCEL | MB_ICONQUESTION),
              texts);
  int answer = IDCANCEL;
  VEYRA_CHECK(texts->GetResult(&answer), texts);
  return answer;
}

// Each screen whose print parameters no longer match its calibration, or whose calibration is
// for another kind of device, is offered the calibration's values or the device's kind; Cancel
// leaves the rest as they are.
void offerCalibrations(IPattern* design) {
  ComPtr<IScreenInfoHeader> header;
  VEYRA_CHECK(design->GetScreenInfoHeader(header.ReleaseAndGetAddressOf()), design);
  const ComPtr<ITextManager> texts = messages();
  if (!header || !texts) return;
  const WrongPPs wrong(header.Get());
  if (!wrong.calibrator() || wrong.begin() == wrong.end()) return;
  ComPtr<IScreenInfo> screens;
  VEYRA_CHECK(queryInterface(header.Get(), screens.ReleaseAndGetAddressOf()), header.Get());
  const std::optional<_ETypeOfOutputDevice> device = selectedDeviceKind();
  for (const _WrongPP& pp : wrong) {
    const bool data = pp.ePPStatus == PPStatus_DataMismatch;
    if (!data && (pp.ePPStatus != PPStatus_DeviceMismatch || !device)) continue;
    const int answer = data ? askOf(texts.Get(), kDataMismatchText, {pp.bstrScreenName, pp.bstrPPName})
                            : askOf(texts.Get(), kDeviceMismatchText, {pp.bstrScreenName});
    if (answer == IDCANCEL) return;
    if (answer != IDYES) continue;
    if (data)
      VEYRA_CHECK(screens->SetPPDataFromCalibrator(pp.usScreenNr, pp.bstrCustomer, pp.bstrPPName), screens.Get());
    else
      VEYRA_CHECK(screens->SetTypeOfDevice(pp.usScreenNr, *device), screens.Get());
  }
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
  tolerant("the production calibrations", [&] { offerCalibrations(design); });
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
