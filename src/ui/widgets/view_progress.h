#pragma once
// The progress of a long command the view runs on the user-interface thread: an entry of the
// progress manager for the view, its frames, and the user's wish to stop (the progress
// display's abort button, or Escape or Break pressed since Begin). Ends with the object.
#include <QObject>
#include <QString>
#include <memory>

#include "framework/interfaces/progress.h"
#include "platform/com_ptr.h"
#include "ui/widgets/local_channel_hold.h"

struct IVeyraView;

namespace veyra::widgets {

// The property (true) of a widget that takes the mouse while such a progress runs, with all it
// holds, as the status bar's buttons do: the status bar's task mark and the task list it opens.
inline constexpr char kTakesMouseDuringProgress[] = "veyraTakesMouseDuringProgress";

class ViewProgress {
 public:
  ViewProgress();
  ~ViewProgress();
  ViewProgress(const ViewProgress&) = delete;
  ViewProgress& operator=(const ViewProgress&) = delete;

  // Starts the entry for the view under a new command id, which it returns (kNoCmdID without
  // a command manager: the command then runs without a display; the manager's first id is 0,
  // so the first command of a run had shown none); name is the entry's in the task list.
  unsigned int Begin(IVeyraView* view, const QString& name = {});
  // The part of the display the next percentages fill.
  void SetFrame(unsigned int start, unsigned int end);
  // Reports a percentage of the frame and lets the display draw; true when the user asked to
  // stop since Begin or the last true answer. A window closed from its close box or a drop
  // meanwhile (or still waiting at End) is refused and the user told (information 69, in a box
  // that holds no work); from Begin to End a second start's file waits in its socket.
  bool Update(unsigned int percent);
  void End();

 private:
  class KeyWatch;
  void handleEvents();  // the display drawn, the refusals told
  ComPtr<IProgress> progress_;
  unsigned int id_ = 0;
  bool running_ = false;
  bool keyAbort_ = false;
  bool refused_ = false;  // a close or a drop came while the display drew
  bool managerStopSeen_ = false;
  KeyWatch* keys_;
  std::unique_ptr<LocalChannelHold> channels_;
};

}  // namespace veyra::widgets
