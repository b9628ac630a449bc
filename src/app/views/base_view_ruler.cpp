// The base view's distance ruler: its window over the view, fed by the measure handler, which
// hears the view's mouse through an event handler of the ruler's own.
#include "app/views/base_view.h"
#include "app/views/distance_ruler_dialog.h"
#include "framework/interfaces/raw_data.h"

namespace veyra::views {
namespace {

constexpr int kRulerOffset = 20;  // from the client area's top-left corner
constexpr int kRulerWidth = 150, kRulerHeight = 48;

}  // namespace

CDistanceRulerDialog* BaseView::distanceRuler() const { return m_pDistanceRuler.data(); }

void BaseView::OnDistanceRuler() {
  if (m_boDistanceRulerAllowed && !m_boDistanceRulerActive)
    startDistanceRuler();
  else
    endDistanceRuler();
}

void BaseView::startDistanceRuler() {
  if (!m_pDistanceRuler) {
    double resX = state_.geometry.resX, resY = state_.geometry.resY;
    if (pattern_) {
      ComPtr<IRawData> raw;
      VEYRA_CHECK(pattern_->GetRawData(raw.ReleaseAndGetAddressOf()), pattern_.Get());
      VEYRA_REQUIRE_IN(raw.Get());
      VEYRA_CHECK(raw->GetResX(&resX), raw.Get());
      VEYRA_CHECK(raw->GetResY(&resY), raw.Get());
    }
    // A tool window of the program's window, so that it stays above it.
    m_pDistanceRuler = new CDistanceRulerDialog(resX, resY, window());
    m_pDistanceRuler->setGeometry(
        QRect(mapToGlobal(QPoint(kRulerOffset, kRulerOffset)), QSize(kRulerWidth, kRulerHeight)));
    setFocus();
  }
  ComPtr<IMeasureHandler> measure;
  VEYRA_CHECK(GetMeasureHandler(measure.ReleaseAndGetAddressOf()), static_cast<IVeyraView*>(identity_.Get()));
  try {
    VEYRA_CHECK(measure->StartMeasure(m_pDistanceRuler->measureSink(), measureEventHandler(), identity_.Get()),
                measure.Get());
  } catch (...) {
    endDistanceRuler();
    throw;
  }
  m_boDistanceRulerActive = 1;
}

HRESULT BaseView::ShowDistanceRulerData(char show) {
  if (CDistanceRulerDialog* ruler = distanceRuler()) ruler->setVisible(show != 0);
  return S_OK;
}

void BaseView::endDistanceRuler() {
  if (m_pMeasureHandler) m_pMeasureHandler->EndMeasure();
  m_boDistanceRulerActive = 0;
  delete m_pDistanceRuler.data();
}

}  // namespace veyra::views
