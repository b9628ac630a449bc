// Auto-save and quick save of the view's design.
#include <QApplication>
#include <algorithm>

#include "app/views/image_view.h"
#include "app/views/image_view_p.h"
#include "framework/handler_catch.h"
#include "ui/widgets/wait_cursor.h"

namespace veyra::views {

int autoSavePeriodMs(unsigned int minutes) {
  // A period of 0 would save without pause; minutes beyond a timer's range would overflow.
  constexpr unsigned int most = 0x7FFFFFFF / 60000;
  return static_cast<int>(std::clamp(minutes, 1u, most) * 60000u);
}

void CImageView::RestartAutoSaveTimer() {
  autoSaveTimer_.stop();
  m_boAutoSaveTimer = false;
  char on = 0;
  unsigned int minutes = 0;
  if (const ComPtr<IGeneralSettings> s = detail::settings();
      s && SUCCEEDED(s->GetAutoSaveStatus(&on, &minutes)) && on) {
    autoSaveTimer_.start(autoSavePeriodMs(minutes));
    m_boAutoSaveTimer = true;
  }
  m_boAutoSaveNormal = true;
}

void CImageView::OnAutoSaveTimer() {
  if (m_boBusy) {
    // A command changes the design: try again in a second, save nothing now.
    autoSaveTimer_.start(1000);
    m_boAutoSaveNormal = false;
    return;
  }
  OnQuickSave();
  if (!m_boAutoSaveNormal) RestartAutoSaveTimer();
}

// While a command works on the design its lines change under a save: the design is saved
// only when the view is not busy, and the user is told otherwise.
void CImageView::OnQuickSave() {
  VEYRA_HANDLER_TRY
  const widgets::WaitCursor wait;
  if (m_boBusy) {
    detail::tell(detail::Message::Info, 12);
    return;
  }
  IPattern* design = pattern();
  if (!design) return;
  HRESULT hr = design->QuickSave();
  // A design that has no quick save of its own writes itself into its own file.
  if (hr == E_NOTIMPL) hr = design->SaveFile(QString());
  VEYRA_CHECK(hr, design);
  VEYRA_HANDLER_CATCH
}

}  // namespace veyra::views
