#include "app/shell/childframes/child_frame.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "app/shell/childframes/caption_tip.h"
#include "app/shell/childframes/child_frame_placement.h"
#include "app/shell/childframes/design_window_view.h"
#include "app/shell/childframes/dialog_sizing_bar.h"
#include "app/shell/childframes/rulers/ruler_corner.h"
#include "app/shell/childframes/rulers/ruler_view.h"
#include "app/shell/frame/frame_messages.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/text_manager.h"
#include "platform/com_ptr.h"
#include "services/service_registry/service_registry.h"

namespace veyra::app {
namespace {

constexpr int kColorInfoCommand = 32916;

QString stringOf(int number) {
  ComPtr<ITextManager> t;
  DllGetLexivar(t.ReleaseAndGetAddressOf(), false);
  QString s;
  if (t) t->GetString(number, &s);
  return s;
}

// The host of the colour-information command's window: its children follow its size.
class ColorInfoHost : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void resizeEvent(QResizeEvent*) override {
    for (QObject* o : children())
      if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) w->resize(size());
  }
};

QString withTitle(const QString& caption, const QString& title) {
  const qsizetype cut = caption.indexOf(QStringLiteral(" - ["));
  return (cut < 0 ? caption : caption.left(cut)) + QStringLiteral(" - [") + title + u']';
}

}  // namespace

QList<CChildFrame*>& CChildFrame::frameList() {
  static QList<CChildFrame*> list;
  return list;
}

const QList<CChildFrame*>& CChildFrame::frames() { return frameList(); }

CChildFrame::CChildFrame(DesignView* view, QWidget* parent) : QMainWindow(parent), view_(view) {
  frameList().append(this);
  setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);
  buildClient();
  createColorInfoBar();
}

CChildFrame::~CChildFrame() { frameList().removeAll(this); }

void CChildFrame::buildClient() {
  auto* client = new QWidget(this);
  auto* grid = new QGridLayout(client);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  corner_ = new rulers::CRulerCornerView(client);
  corner_->setUnitChangedListener([this] {
    SetLayoutDirty();
    UpdateLayoutIfDirty();
  });
  corner_->setActivateView([this] { view_->setFocus(); });
  top_ = new rulers::CRulerView(client);
  top_->SetOrientation(1);
  top_->setImageView(view_);
  left_ = new rulers::CRulerView(client);
  left_->SetOrientation(0);
  left_->setImageView(view_);
  view_->setGridSwitchHandler([this](bool shown) {
    // Rulers that came with the grid lines go with them; rulers shown before stay.
    if (shown && !m_bRulersShown) {
      ShowRulers(true);
      m_bRulersForGrid = true;
    } else if (!shown && m_bRulersForGrid) {
      ShowRulers(false);
      m_bRulersForGrid = false;
    }
  });
  view_->setRulerHintHandler([this](views::RulerHint hint, int value) {
    top_->OnUpdate(hint, value);
    left_->OnUpdate(hint, value);
  });
  grid->addWidget(corner_, 0, 0);
  grid->addWidget(top_, 0, 1);
  grid->addWidget(left_, 1, 0);
  view_->setParent(client);
  grid->addWidget(view_, 1, 1);
  setCentralWidget(client);
  ShowRulers(true);
  view_->setFocus();
}

void CChildFrame::ShowRulers(bool show) {
  if (!show && view_->gridShown()) return;
  const int size = show ? rulers::CRulerView::kThickness : 0;
  corner_->setFixedSize(size, size);
  top_->setFixedHeight(size);
  left_->setFixedWidth(size);
  for (QWidget* w : {static_cast<QWidget*>(corner_), static_cast<QWidget*>(top_), static_cast<QWidget*>(left_)})
    w->setVisible(show);
  m_bRulersShown = show;
}

void CChildFrame::createColorInfoBar() {
  if (colorInfo_) return;
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  int style = 0, x = 0, y = 0;
  if (settings) {
    settings->GetDockColorInfoStyle(&style);
    settings->GetDockColorInfoPos(&x, &y);
  }
  colorInfoHost_ = new ColorInfoHost;
  colorInfoHost_->setObjectName(QStringLiteral("235"));
  colorInfo_ = new CDialogSizingBar(colorInfoHost_, 235, QStringLiteral("ColorInfo"), this);
  colorInfo_->setObjectName(QString::number(kColorInfoBarId));
  colorInfo_->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  const BarPlacement p = colorInfoPlacement(style);
  addDockWidget(p.area, colorInfo_);
  colorInfo_->hide();
  colorInfo_->setShowListener([this](bool shown) { barShown(shown); });
  if (p.floating) placeFloating(colorInfo_, QPoint(x, y));
}

void CChildFrame::placeFloating(CDialogSizingBar* bar, QPoint stored) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  const QRect first = screens.isEmpty() ? QRect() : screens.first()->geometry();
  bar->setFloating(true);
  bar->move(correctedFloatPosition(stored, desktopArea(), first));
}

void CChildFrame::ShowColorInfoDockingWindow() {
  UpdateCaptions();
  const bool opening = colorInfo_->isHidden();
  colorInfo_->show();
  if (opening) openAtContentHeight(colorInfo_);
}

// A bar that opens docked beside others on its side takes the height its content asks for, as
// far as they keep theirs at least at their minimum: the side's split kept the sizes the bars
// had, and the colour information shown below the vector information (docked with the first
// object) opened 16 pixels high. Its rows may still come while the opening's events run out,
// so the height is taken again once they have. A bar shown again keeps the size the user left
// it when that shows its content.
void CChildFrame::openAtContentHeight(CDialogSizingBar* bar) {
  fitToContent(bar);
  QTimer::singleShot(0, bar, [this, bar] { fitToContent(bar); });
}

void CChildFrame::fitToContent(CDialogSizingBar* bar) {
  if (bar->isHidden() || bar->isFloating()) return;
  const Qt::DockWidgetArea area = dockWidgetArea(bar);
  // The content's layouts take the rows just given first.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  int wanted = bar->sizeHint().height();
  if (bar->height() >= wanted) return;
  QList<QDockWidget*> others;
  int total = bar->height(), least = 0;
  for (QDockWidget* other : findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
    if (other == bar || other->isHidden() || other->isFloating() || dockWidgetArea(other) != area) continue;
    others << other;
    total += other->height();
    least += other->minimumSizeHint().height();
  }
  if (others.isEmpty()) return;
  // The others share what is left by their heights, none below its minimum.
  wanted = std::min(wanted, total - least);
  QList<QDockWidget*> docks{bar};
  QList<int> sizes{wanted};
  const int rest = total - wanted, before = total - bar->height();
  for (QDockWidget* other : others) {
    docks << other;
    sizes << std::max(other->minimumSizeHint().height(), before > 0 ? rest * other->height() / before : 0);
  }
  resizeDocks(docks, sizes, Qt::Vertical);
}

void CChildFrame::HideColorInfoDockingWindow() { colorInfo_->hide(); }

void CChildFrame::barShown(bool shown) {
  if (barShown_) return barShown_(shown);
  if (QWidget* top = window(); top != this)
    QCoreApplication::postEvent(top, new shell::FrameMessageEvent(shell::msg::SetViewColorInfoEnabled, shown ? 1 : 0));
}

// The docked colour information keeps its minimum: a design window too small for it (a window
// left at its first size) grows, as far as the bars it docks need, when the bar is shown or
// grows; a window that holds it already, or a maximised or minimised one, keeps its size, and
// the vector bars alone never move a window.
void CChildFrame::fitColorInfoIntoWindow() {
  if (!colorInfo_ || !colorInfo_->isVisible() || colorInfo_->isFloating()) return;
  auto* window = qobject_cast<QMdiSubWindow*>(parentWidget());
  if (!window || window->isMaximized() || window->isMinimized()) return;
  const QSize needed = window->minimumSizeHint();
  if (needed.width() > window->width() || needed.height() > window->height())
    window->resize(window->size().expandedTo(needed));
}

bool CChildFrame::event(QEvent* e) {
  if (e->type() == QEvent::LayoutRequest) {
    const bool done = QMainWindow::event(e);
    fitColorInfoIntoWindow();
    return done;
  }
  if (e->type() != shell::frameEventType(shell::msg::ShowRulers)) return QMainWindow::event(e);
  if (auto* m = dynamic_cast<shell::FrameMessageEvent*>(e)) ShowRulers(m->wParam != 0);
  return true;
}

void CChildFrame::BroadcastToBars(bool locked) {
  colorInfo_->SetLocked(locked);
  for (std::size_t i = 0; i < bars_.size(); ++i)
    if (bars_[i] && kinds_[i] == kVectorInfoKind) bars_[i]->SetLocked(locked);
}

void CChildFrame::UpdateLayoutIfDirty() {
  if (!m_bLayoutDirty) return;
  UpdateCaptions();
  m_bLayoutDirty = false;
}

void CChildFrame::UpdateCaptions() {
  IPattern* design = view_->pattern();
  DesignFacts facts;
  if (!readDesignFacts(design, &facts)) return;
  QString title;
  design->GetTitle(&title);
  title += QStringLiteral(".ziz");
  QString command = stringOf(kColorInfoCommand);
  command = command.mid(command.lastIndexOf(u'\n') + 1);
  colorInfo_->setWindowTitle(command + QStringLiteral(" - [") + title + u']');
  for (const auto& bar : bars_)
    if (bar) bar->setWindowTitle(withTitle(bar->windowTitle(), title));

  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  _EUnitMode mode = UnitMode_Metric;
  _ELengthUnit unit = LengthUnit_Pixel;
  int decimals = 2;
  if (settings) {
    settings->GetUnitMode(&mode);
    settings->GetUnit(&unit);
    settings->GetAfterComma(&decimals);
  }
  const int format = captionTipFormat(mode, unit);
  tip_ = format ? captionTipText(stringOf(format), mode, unit, decimals, facts) : QString();
}

}  // namespace veyra::app
