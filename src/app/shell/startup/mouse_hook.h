#pragma once
// The mouse hook: components ask for it to be installed and removed, and for block
// recording to start and end, with the events 1784 to 1787 posted to this object. The hook
// is an application event filter on the user-interface thread, which sees every mouse
// event of the program; while a block is recorded it keeps the positions of the presses.
#include <QEvent>
#include <QObject>
#include <QPoint>
#include <vector>

namespace veyra::app {

enum class MouseHookRequest : int {
  Install = 1784,
  Remove = 1785,
  StartBlockRecording = 1786,
  EndBlockRecording = 1787,
};

inline QEvent::Type mouseHookEventType(MouseHookRequest r) { return static_cast<QEvent::Type>(static_cast<int>(r)); }

class MouseHook : public QObject {
 public:
  MouseHook();
  ~MouseHook() override;

  bool installed() const { return installed_; }
  bool recording() const { return recording_; }
  const std::vector<QPoint>& recordedPresses() const { return presses_; }

  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void install();
  void remove();

  bool installed_ = false;
  bool recording_ = false;
  std::vector<QPoint> presses_;
};

}  // namespace veyra::app
