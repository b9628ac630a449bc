// The status bar: ten fixed-width panes in their order, the progress control and its abort
// button in pane 1, the spectrophotometer picture in pane 8, the trash bin in pane 9.
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "app/shell/frame/frame_dialogs.h"
#include "app/shell/frame/frame_ids.h"
#include "app/shell/frame/main_frame.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/spectro_photometer.h"
#include "platform/com_ptr.h"
#include "services/service_registry/service_registry.h"
#include "status_panes.h"
#include "task_list.h"
#include "ui/widgets/veyra_trash.h"
#include "ui/widgets/view_progress.h"

namespace veyra::shell {
namespace {

constexpr int kProgressRightGap = 107;  // the progress control ends this far left of the pane's right edge
constexpr int kAbortRightGap = 2;
constexpr int kSpectroFollowMs = 500;

// Pane 1: the progress control on the left, the abort button at the right, both hidden
// until a progress runs.
class ProgressPane : public QWidget {
 public:
  ProgressPane(QProgressBar* progress, QPushButton* abort) : progress_(progress), abort_(abort) {
    progress_->setParent(this);
    abort_->setParent(this);
    progress_->hide();
    abort_->hide();
    abort_->installEventFilter(this);
  }

 protected:
  // The progress control leaves room for the abort button only while the button shows.
  void resizeEvent(QResizeEvent*) override { layOut(); }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent) layOut();
    return false;
  }

 private:
  void layOut() {
    const int gap = abort_->isVisibleTo(this) ? kProgressRightGap : 0;
    progress_->setGeometry(0, 0, std::max(0, width() - gap), height());
    abort_->setGeometry(width() - kAbortRightGap - kAbortButtonWidth, 0, kAbortButtonWidth, height());
  }

  QProgressBar* progress_;
  QPushButton* abort_;
};

}  // namespace

namespace {

// A left button released over a pane (the frame's WM_LBUTTONUP over it).
class PaneClick : public QObject {
 public:
  PaneClick(QWidget* pane, std::function<void()> clicked) : QObject(pane), clicked_(std::move(clicked)) {
    pane->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton &&
        static_cast<QWidget*>(watched)->rect().contains(static_cast<QMouseEvent*>(e)->position().toPoint()))
      handlerGuard(VEYRA_SOURCE_FILE, __LINE__, clicked_);
    return QObject::eventFilter(watched, e);
  }

 private:
  std::function<void()> clicked_;
};

}  // namespace

void CMainFrame::OnTaskPaneClicked() {
  RefreshTaskAnimation();
  if (!taskList_) {
    taskList_ = new CTaskListDialog(progressQuery_.Get(), this);
    taskList_->setProperty(widgets::kTakesMouseDuringProgress, true);
  }
  taskList_->refresh();
  taskList_->show();
  taskList_->raise();
}

// The instrument is published, opened, lost and calibrated on other threads: its picture asks
// its cached state (which never waits for the instrument) twice a second.
void CMainFrame::followSpectrophotometer(QWidget* pane) {
  auto* timer = new QTimer(pane);
  connect(timer, &QTimer::timeout, this, [this] {
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [this] {
      ComPtr<ISpectroPhotoMeter> spectro;
      DllGetLumetra(spectro.ReleaseAndGetAddressOf());
      SetSpectroIndicator(spectro != nullptr);
    });
  });
  timer->start(kSpectroFollowMs);
}

bool CMainFrame::InitStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setMinimumHeight(kStatusBarMinHeight);

  progress_ = new QProgressBar;
  progress_->setObjectName(QString::number(kProgressControlId));
  progress_->setTextVisible(false);
  abort_ = new QPushButton(textOf(text::AbortButton));
  abort_->setObjectName(QString::number(kProgressAbortId));
  connect(abort_, &QPushButton::clicked, this,
          [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [this] { OnProgressAbort(); }); });
  for (std::size_t i = 0; i < kPanes.size(); ++i) {
    const Pane& spec = kPanes[i];
    QWidget* pane = nullptr;
    if (i == kProgressPane) {
      pane = new ProgressPane(progress_, abort_);
      pane->setMinimumWidth(spec.width);
    } else {
      auto* label = i == pane::Trash ? new widgets::CVeyraTrash : new QLabel;
      label->setFrameStyle(spec.style == PaneStyle::Normal ? QFrame::StyledPanel | QFrame::Sunken : QFrame::NoFrame);
      label->setAlignment(Qt::AlignCenter);
      label->setFixedWidth(spec.width);
      label->setEnabled(spec.style != PaneStyle::DisabledNoBorders);
      if (i == kSpectroPane) label->setPixmap(indicatorPicture(QString::fromLatin1(kSpectroInactive)));
      label->setToolTip(paneToolTip(int(i), {}));
      if (i == pane::Task) {
        new PaneClick(label, [this] { OnTaskPaneClicked(); });
        // A command that runs on this thread holds back the mouse, but not from the task mark.
        label->setProperty(widgets::kTakesMouseDuringProgress, true);
      }
      if (i == kSpectroPane) {
        new PaneClick(label, [this] { OnSpectroPaneClicked(); });
        followSpectrophotometer(label);
      }
      pane = label;
    }
    pane->setObjectName(QStringLiteral("pane%1").arg(i));
    pane->setProperty("indicatorId", spec.id);
    bar->addWidget(pane, spec.style == PaneStyle::StretchNoBorders ? 1 : 0);
  }
  publishTrash(this);
  return true;
}

}  // namespace veyra::shell
