/*
 * Builds a toolbar from a list of command ids and holds the zoom rules for an overview. A click
 * goes out through the run callback; enabled and checked states come in through the state
 * callback, read when the bar is shown and whenever a watched widget paints while the bar is
 * visible. The constructor watches nothing itself: a widget is watched once this bar is installed
 * as its event filter.
 */
#include "app/shell/dialogs/dialog_toolbar.h"

#include <QEvent>

#include "app/shell/frame/commands/command_icons.h"
#include "app/shell/frame/frame_dialogs.h"
#include "app/views/overview/overview_view.h"
#include "framework/handler_catch.h"

namespace veyra::app::shelldialogs {

// A command's text is "status text\ntooltip"; a text without a line feed has no tooltip.
QString toolTipOf(int command) {
  const QString text = shell::textOf(command);
  const qsizetype cut = text.indexOf(u'\n');
  // For "Zoom in\nEnlarge\nMore" the cut is 7 and the result is "Enlarge"; anything after a second
  // line feed is dropped.
  return cut < 0 ? QString() : text.mid(cut + 1).section(u'\n', 0, 0);
}

void zoomOverview(views::COverviewView* o, OverviewZoom zoom) {
  if (!o) return;
  switch (zoom) {
    case OverviewZoom::In: return o->ZoomIn();
    case OverviewZoom::Out: return o->ZoomOut();
    case OverviewZoom::ToFit: return o->ZoomToFit();
    case OverviewZoom::RealSize: return o->ZoomRealSize();
    case OverviewZoom::OneToOne: return o->ZoomOneToOne();
  }
}

bool zoomAllowed(const views::COverviewView* o, OverviewZoom zoom) {
  if (!o) return false;
  constexpr double kMost = views::COverviewView::kMaxZoom;
  // One axis at its limit is enough to refuse the step.
  if (zoom == OverviewZoom::In) return o->m_dbZoomX != kMost && o->zoomY() != kMost;
  if (zoom == OverviewZoom::Out) return o->m_dbZoomX != o->m_dbMinZoom && o->zoomY() != o->m_dbMinZoom;
  return true;
}

DialogToolBar::DialogToolBar(int id, std::initializer_list<int> commands, std::function<void(int)> run,
                             std::function<ToolState(int)> state, QWidget* parent)
    : QToolBar(parent), state_(std::move(state)) {
  setObjectName(QString::number(id));
  setMovable(false);
  setFloatable(false);
  setIconSize(QSize(16, 16));
  for (int command : commands) {
    if (command == 0) {
      addSeparator();
      continue;
    }
    const QString text = toolTipOf(command);
    QAction* a = addAction(shell::commandIcon(command), text.isEmpty() ? QString::number(command) : text);
    a->setObjectName(QString::number(command));
    a->setToolTip(text);
    // run is captured by value, because the constructor's parameter is gone by the time a button
    // is clicked.
    connect(a, &QAction::triggered, this,
            [run, command] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { run(command); }); });
    actions_[command] = a;
  }
}

QAction* DialogToolBar::action(int command) const {
  const auto it = actions_.find(command);
  return it == actions_.end() ? nullptr : it->second;
}

void DialogToolBar::refreshStates() {
  for (auto& [command, a] : actions_) {
    const ToolState s = state_(command);
    a->setEnabled(s.enabled);
    // A button that was checked once stays checkable, so it can be shown unchecked later.
    // setChecked emits toggled but not triggered, so a refresh does not run the command.
    a->setCheckable(s.checked || a->isCheckable());
    a->setChecked(s.checked);
  }
}

bool DialogToolBar::event(QEvent* e) {
  if (e->type() == QEvent::Show) refreshStates();
  return QToolBar::event(e);
}

bool DialogToolBar::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::Paint && isVisible()) refreshStates();
  return QToolBar::eventFilter(watched, e);
}

}  // namespace veyra::app::shelldialogs
