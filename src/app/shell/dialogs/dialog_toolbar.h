#pragma once
// The toolbar of an overview window: buttons of fixed commands with their pictures and
// tooltips, whose enabled and checked states the window's own rules set before each paint.
#include <QToolBar>
#include <functional>
#include <map>

namespace veyra::views {
class COverviewView;
}

namespace veyra::app::shelldialogs {

// The zoom buttons both overview windows have, on their overview (none: nothing happens).
enum class OverviewZoom { In, Out, ToFit, RealSize, OneToOne };
void zoomOverview(views::COverviewView* overview, OverviewZoom zoom);
// Zooming in stops at 32, zooming out at the overview's smallest zoom.
bool zoomAllowed(const views::COverviewView* overview, OverviewZoom zoom);

// The tooltip of a command: the part of its text after the first line feed.
QString toolTipOf(int command);

struct ToolState {
  bool enabled = true;
  bool checked = false;
};

class DialogToolBar : public QToolBar {
 public:
  // run handles a button's command; state answers its state (a separator is id 0).
  DialogToolBar(int id, std::initializer_list<int> commands, std::function<void(int)> run,
                std::function<ToolState(int)> state, QWidget* parent);
  // The button of a command, or null.
  QAction* action(int command) const;
  // Every button's state read again; also before each paint of a widget it watches.
  void refreshStates();

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  std::map<int, QAction*> actions_;
  std::function<ToolState(int)> state_;
};

}  // namespace veyra::app::shelldialogs
