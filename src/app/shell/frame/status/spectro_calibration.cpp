#include "app/shell/frame/status/spectro_calibration.h"

#include <QEventLoop>
#include <thread>

#include "framework/interfaces/spectro_photometer.h"
#include "framework/interfaces/text_manager.h"
#include "framework/veyra_exception.h"
#include "platform/com_ptr.h"
#include "services/service_registry/service_registry.h"
#include "ui/widgets/wait_cursor.h"

namespace veyra::shell {
namespace {

const QString kTitle = QStringLiteral("Spectrophotometer");

// One step waits for the instrument (seconds): it runs on a worker while the window paints;
// the user's input waits for it.
HRESULT step(ISpectroPhotoMeter* spectro, QString* text, char* more, bool first) {
  const widgets::WaitCursor wait;
  HRESULT hr = E_FAIL;
  QEventLoop loop;
  std::thread worker([&] {
    hr = spectro->Calibrate(text, more, first ? 1 : 0);
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  worker.join();
  return hr;
}

}  // namespace

int tellSpectrophotometer(const QString& text, unsigned int type) {
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
  int answer = IDCANCEL;
  if (texts && SUCCEEDED(texts->SetCustomDialog(kTitle, text, type))) texts->GetResult(&answer);
  return answer;
}

bool calibrateSpectrophotometer(ISpectroPhotoMeter* spectro) {
  QString text;
  char more = 0;
  VEYRA_CHECK(step(spectro, &text, &more, true), spectro);
  while (more) {
    // The operator places the standard the text names, then confirms.
    if (tellSpectrophotometer(text, MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) {
      text = QStringLiteral("Calibration aborted.");
      break;
    }
    VEYRA_CHECK(step(spectro, &text, &more, false), spectro);
  }
  char calibrated = 0;
  if (FAILED(spectro->IsCalibrated(&calibrated))) calibrated = 0;
  // One icon for one outcome: every failure warns, whatever the instrument's flag says.
  const bool failed = !calibrated || text.startsWith(QLatin1String("Error: "));
  tellSpectrophotometer(text, MB_OK | (failed ? MB_ICONWARNING : MB_ICONINFORMATION));
  return calibrated != 0;
}

}  // namespace veyra::shell
