#include "app/views/distance_ruler_dialog.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <cmath>

#include "app/views/view_cursors.h"
#include "framework/interfaces/coord.h"
#include "framework/interfaces/font_manager.h"
#include "framework/interfaces/unit_proxy.h"
#include "framework/qv_error.h"
#include "framework/veyra_exception.h"
#include "funclib/pixel_maths/small_maths.h"
#include "services/service_registry/service_registry.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/unitproxy/unit_proxy.h"
#include "ui/dialogs/user_messages.h"

namespace veyra::views {
namespace {

constexpr int kUnitTexts[] = {51, 52, 53};  // pixel, millimetre, inch
constexpr int kLabelTexts[] = {61501, 61502, 61503, 61506};
constexpr int kRowTops[] = {2, 12, 22, 32};
constexpr int kLabelX = 2, kValueX = 60, kRowHeight = 10;
constexpr double kInchPerMillimetre = 0.03937007874015748;
constexpr int kGrabCursor = 10014, kOpenHandCursor = 10015;

_EAngleMode angleMode() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  _EAngleMode mode = AngleMode_North_CW;
  if (settings) VEYRA_CHECK(settings->GetAngleMode(&mode), settings.Get());
  return mode;
}

// The window's font: the font manager's dialog font at the rows' height.
QFont rowFont(const QFont& fallback) {
  ComPtr<IFontManager> fonts;
  DllGetFontMgr(fonts.ReleaseAndGetAddressOf());
  QFont* shared = nullptr;
  QFont f = fonts && SUCCEEDED(fonts->GetDialogFont(&shared)) && shared ? *shared : fallback;
  f.setPixelSize(kRowHeight);
  return f;
}

}  // namespace

CDistanceRulerDialog::CDistanceRulerDialog(double resX, double resY, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      m_dbResX(resX > 0 ? resX : 10.0),
      m_dbResY(resY > 0 ? resY : 10.0) {
  setObjectName(QStringLiteral("DistanceRuler"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
  if (SUCCEEDED(controls::createControl(CLSID_UnitProxy, this, iid_of<IUnitProxy>(),
                                        reinterpret_cast<void**>(&unitProxy_))) &&
      unitProxy_) {
    auto* proxy = static_cast<controls::unitproxy::CUnitProxy*>(unitProxy_);
    proxy->setObjectName(QStringLiteral("UnitProxy"));
    proxy->unitChanged().connect([this] { OnUnitChanged(); });
  }
  OnUnitChanged();
}

CDistanceRulerDialog::~CDistanceRulerDialog() = default;

void CDistanceRulerDialog::OnUnitChanged() {
  // Without a unit proxy the unit stays millimetre, with no unit text.
  short unit = LengthUnit_mm;
  if (!unitProxy_ || FAILED(unitProxy_->GetLengthUnit(&unit))) return;
  if (unit < LengthUnit_Pixel || unit > LengthUnit_inch) unit = LengthUnit_mm;
  m_inLengthUnit = static_cast<_ELengthUnit>(unit);
  m_bstrUnitText = dialogs::textOf(kUnitTexts[unit]);
  update();
}

void CDistanceRulerDialog::measure(ICoordPair* start, ICoordPair* end) {
  VEYRA_REQUIRE_IN(start);
  VEYRA_REQUIRE_IN(end);
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  VEYRA_CHECK(start->GetFP(&x1, &y1), start);
  VEYRA_CHECK(end->GetFP(&x2, &y2), end);
  const double dx = std::abs(double(x2) - x1) / m_dbResX, dy = std::abs(double(y2) - y1) / m_dbResY;
  const double system = pixel_maths::GetAngle(x1 / m_dbResX, y1 / m_dbResY, x2 / m_dbResX, y2 / m_dbResY);
  m_dbAngle = pixel_maths::GetUserAngleFromSystemAngle(system, angleMode());
  m_dbDx = dx;
  m_dbDy = dy;
  m_dbDistance = std::sqrt(dx * dx + dy * dy);
  m_boMeasuring = true;
}

void CDistanceRulerDialog::showWithoutActivating() {
  if (!isVisible()) show();
}

QStringList CDistanceRulerDialog::valueTexts() const {
  const QString unit = m_bstrUnitText;
  QStringList rows;
  if (m_inLengthUnit == LengthUnit_Pixel) {
    // The pixel distance comes from the rounded pixel components.
    const auto px = static_cast<long long>(m_dbDx * m_dbResX + 0.5),
               py = static_cast<long long>(m_dbDy * m_dbResY + 0.5);
    const auto d = static_cast<long long>(std::sqrt(double(px * px + py * py)));
    for (long long v : {px, py, d}) rows << QStringLiteral("%1 %2").arg(v).arg(unit);
  } else {
    const double k = m_inLengthUnit == LengthUnit_inch ? kInchPerMillimetre : 1.0;
    for (double v : {m_dbDx, m_dbDy, m_dbDistance}) rows << QStringLiteral("%1 %2").arg(v * k, 0, 'f', 2).arg(unit);
  }
  rows << QStringLiteral("%1 %2").arg(m_dbAngle, 0, 'f', 2).arg(QChar(0xB0));
  return rows;
}

void CDistanceRulerDialog::paintEvent(QPaintEvent*) {
  QPixmap bitmap(size() * devicePixelRatioF());
  bitmap.setDevicePixelRatio(devicePixelRatioF());
  bitmap.fill(palette().color(QPalette::Window));
  {
    QPainter p(&bitmap);
    p.setPen(QPen(Qt::black, 2));
    p.drawRect(QRectF(1, 1, width() - 2, height() - 2));
    p.setFont(rowFont(font()));
    p.setPen(palette().color(QPalette::WindowText));
    const QStringList values = valueTexts();
    for (int i = 0; i < 4; ++i) {
      const int top = kRowTops[i];
      p.drawText(QRect(kLabelX, top, kValueX - kLabelX, kRowHeight + 2), Qt::AlignLeft | Qt::AlignTop,
                 dialogs::textOf(kLabelTexts[i]));
      p.drawText(QRect(kValueX, top, width() - kValueX - 2, kRowHeight + 2), Qt::AlignLeft | Qt::AlignTop, values[i]);
    }
  }
  QPainter(this).drawPixmap(0, 0, bitmap);
}

// The window is dragged by any point and keeps its size; the press's implicit grab holds the
// mouse until the release.
void CDistanceRulerDialog::mousePressEvent(QMouseEvent* e) {
  QWidget::mousePressEvent(e);
  if (e->button() != Qt::LeftButton) return;
  setCursor(resourceCursor(kGrabCursor));
  m_ptGrab = e->globalPosition().toPoint() - pos();
}

void CDistanceRulerDialog::mouseMoveEvent(QMouseEvent* e) {
  if (!(e->buttons() & Qt::LeftButton)) {
    setCursor(resourceCursor(kOpenHandCursor));
    return;
  }
  setCursor(resourceCursor(kGrabCursor));
  move(e->globalPosition().toPoint() - m_ptGrab);
}

HRESULT CDistanceRulerDialog::Sink::OnMeasureChanged(ICoordPair* u_pIStart, ICoordPair* u_pIEnd) {
  try {
    owner_.measure(u_pIStart, u_pIEnd);
  } catch (...) {
    return caughtHresult();  // the measure handler does not look at its reports' results
  }
  owner_.showWithoutActivating();
  owner_.repaint();
  return S_OK;
}

HRESULT CDistanceRulerDialog::Sink::OnMeasureFinished(ICoordPair*, ICoordPair*) {
  owner_.showWithoutActivating();
  return S_OK;
}

HRESULT CDistanceRulerDialog::Sink::OnMeasureAborted() {
  owner_.m_boMeasuring = false;
  owner_.hide();
  return S_OK;
}

}  // namespace veyra::views
