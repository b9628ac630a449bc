#pragma once
// The inside of a design window: the view with its rulers (a 17-pixel corner, the top and
// the left ruler, which follow the view's hints), the colour-information bar (control id 199, hosting the
// colour-information command's window) and the further docking bars the view opens (200 + index), whose placement is
// read from and stored in the settings, and the tooltip text of the title bar. Every child frame is in the process-wide
// list from construction to destruction.
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <vector>

namespace veyra::app {

class CDialogSizingBar;
class DesignView;
namespace rulers {
class CRulerView;
class CRulerCornerView;
}  // namespace rulers

class CChildFrame : public QMainWindow {
 public:
  static constexpr int kColorInfoBarId = 199;
  static constexpr int kFirstDockingBarId = 200;
  static constexpr int kVectorInfoKind = 1;

  explicit CChildFrame(DesignView* view, QWidget* parent = nullptr);
  ~CChildFrame() override;
  CChildFrame(const CChildFrame&) = delete;
  CChildFrame& operator=(const CChildFrame&) = delete;

  static const QList<CChildFrame*>& frames();

  DesignView* view() const { return view_; }

  // Rulers: hiding them while the view shows its grid changes nothing.
  void ShowRulers(bool show);
  bool rulersShown() const { return m_bRulersShown; }
  rulers::CRulerView* topRuler() const { return top_; }
  rulers::CRulerView* leftRuler() const { return left_; }
  rulers::CRulerCornerView* rulerCorner() const { return corner_; }

  CDialogSizingBar* colorInfoBar() const { return colorInfo_; }
  QWidget* GetColorInfoHostWindow() const { return colorInfoHost_; }
  void ShowColorInfoDockingWindow();
  void HideColorInfoDockingWindow();

  // A further docking bar (kind 1: vector information, placed as stored); its index, or -1.
  // Shown only when the design holds vector objects.
  int CreateDockingBar(int kind, QWidget* dialog, int dialogId, const QString& name, Qt::DockWidgetArea place);
  void ShowDockingBar(int index);
  void HideDockingBar(int index);
  CDialogSizingBar* dockingBar(int index) const;
  int dockingBarCount() const { return static_cast<int>(bars_.size()); }

  // Hands the design's lock state to the colour-information bar and the vector bars.
  void BroadcastToBars(bool locked);

  void SetLayoutDirty() { m_bLayoutDirty = true; }
  void UpdateLayoutIfDirty();
  // Bar captions " - [<title>.ziz]" and the title bar's tooltip text.
  void UpdateCaptions();
  const QString& captionTip() const { return tip_; }

  // The window goes: out of the list of child frames, the bars' placement into the settings.
  void DestroyWindow();
  // Told whenever a bar is shown or hidden; without a listener the main frame is (frame
  // message 1751).
  void setBarShowListener(std::function<void(bool)> listener) { barShown_ = std::move(listener); }

 protected:
  // The main frame's ruler switch (message 1224).
  bool event(QEvent* e) override;
  void fitColorInfoIntoWindow();

 private:
  static QList<CChildFrame*>& frameList();
  void buildClient();
  void createColorInfoBar();
  void placeFloating(CDialogSizingBar* bar, QPoint stored);
  void barShown(bool shown);
  void openAtContentHeight(CDialogSizingBar* bar);
  void fitToContent(CDialogSizingBar* bar);
  bool designHasVectorObjects() const;

  DesignView* view_;
  rulers::CRulerView* top_ = nullptr;
  rulers::CRulerView* left_ = nullptr;
  rulers::CRulerCornerView* corner_ = nullptr;
  CDialogSizingBar* colorInfo_ = nullptr;
  QWidget* colorInfoHost_ = nullptr;
  std::vector<QPointer<CDialogSizingBar>> bars_;
  std::vector<int> kinds_;
  bool m_bRulersShown = true;
  bool m_bRulersForGrid = false;  // shown by the grid lines' switch
  bool m_bLayoutDirty = true;
  QString tip_;
  std::function<void(bool)> barShown_;
};

}  // namespace veyra::app
