#pragma once
// The contents the status indicators show, their tooltips, and the text numbers of the
// progress display and the document counter.
#include <QPixmap>
#include <QString>

class QWidget;

namespace veyra::shell {

namespace pane {
inline constexpr int Task = 0;
inline constexpr int Progress = 1;
inline constexpr int Percent = 2;
inline constexpr int Remaining = 3;  // also the document counter
inline constexpr int Model = 4;
inline constexpr int Lock = 5;
inline constexpr int PositionX = 6;
inline constexpr int PositionY = 7;
inline constexpr int Spectro = 8;
inline constexpr int Trash = 9;  // the process-wide trash bin
}  // namespace pane

// Picture names of the indicators (the pane's "content").
inline constexpr const char* kFullModel = "FULLMODEL";
inline constexpr const char* kPartModel = "PARTMODEL";
inline constexpr const char* kPatternLocked = "PATTERNLOCKED";
inline constexpr const char* kSpectroActive = "LUMETRAACTIVE";
inline constexpr const char* kSpectroInactive = "LUMETRADEACTIVE";
inline constexpr const char* kSpectroUncalibrated = "LUMETRAUNCALIBRATED";  // ours: connected, not calibrated
inline constexpr const char* kPatternUnlocked = "PATTERNUNLOCKED";

namespace text {
inline constexpr int TimeRemaining = 61467;    // followed by the progress's remaining time
inline constexpr int DocumentCounter = 61468;  // window %d of %d
}  // namespace text

inline constexpr int kRemainingPaneWidth = 110;
inline constexpr int kRemainingPaneWidthInProgress = 180;
inline constexpr int kTaskPaneWidth = 30;

// The tooltip of a pane showing content (a picture name, empty for none); pane 0 has one
// only while an animation runs in it.
QString paneToolTip(int index, const QString& content, bool animating = false);
// A drawn indicator picture, 14 pixels square.
QPixmap indicatorPicture(const QString& name);
// Publishes the trash of a frame's status bar as the process-wide trash, and withdraws it
// again when the frame goes (only its own: a second frame's is not touched).
void publishTrash(QWidget* frame);
void withdrawTrash(const QWidget* frame);

}  // namespace veyra::shell
