#pragma once
// Up to five value series (indicators) plotted as lines over time on a grid with a value
// scale, a legend whose entries hide a series (click) or bring it to the top (hover), and a
// scroll bar that follows the newest values unless the user drags it. Coupled graphs scroll
// together with the one they are hooked to.
//
//   auto* graph = new CHistoryGraphCtrl(parent);
//   const int load = graph->AddIndicator({"Load", 0x0000FF});
//   graph->AddData(load, 42);
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <vector>

#include "platform/sys_colors.h"

class QScrollBar;

namespace veyra::widgets {

struct HISTORYGRAPHINFO {
  QString name;
  COLORREF colour;
};

class CHistoryGraphCtrl : public QWidget {
 public:
  static constexpr int kMaxIndicators = 5;
  static constexpr int kScrollBarId = 101;
  static constexpr COLORREF kHighlight = 0x007B02;

  explicit CHistoryGraphCtrl(QWidget* parent = nullptr);
  ~CHistoryGraphCtrl() override;

  // The new indicator's index; -1, and nothing added, beyond five.
  int AddIndicator(const HISTORYGRAPHINFO& info);
  // Ignored for an index without an indicator.
  void AddData(int index, int value);
  // The values of an indicator (std::out_of_range for another index).
  const std::vector<int>& operator[](int index) const { return series_.at(size_t(index)); }

  void SetDataRange(int min, int max) {
    dataMin_ = min;
    repainted(dataMax_, max);
  }
  // Pixels between two values and between grid lines; values below 1 are refused.
  void SetSpace(int space);
  void SetGridSize(int size);
  void SetBackgroundColor(COLORREF colour) { repainted(backColour_, colour); }
  void SetGridColor(COLORREF colour) { repainted(gridColour_, colour); }
  void SetScalaColor(COLORREF colour) { repainted(scaleColour_, colour); }
  void SetBreakLineSpace(int space) { breakLineSpace_ = space; }
  void SetLegendHeight(int height);
  // Takes effect at the next size change.
  void SetLeftLegend(bool left);
  void ShowScroller(bool show);
  // The other graph follows this one's scrolling and hides its own scroll bar.
  void AddScrollHook(CHistoryGraphCtrl* other);

  bool IsFollowingNewest() const { return followNewest_; }
  int GetScrollPos() const { return scrollPos_; }
  bool IsHidden(int index) const { return index >= 0 && index < kMaxIndicators && hidden_[size_t(index)]; }
  bool IsHighlighted(int index) const { return index >= 0 && index < kMaxIndicators && highlighted_[size_t(index)]; }
  QRect GetGraphArea() const { return graphArea_; }
  QRect GetLegendArea() const { return legendArea_; }
  QRect GetLegendEntry(int index) const { return entries_.at(size_t(index)); }

 protected:
  int GetVirtualViewWidth() const;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  template <class T>
  void repainted(T& member, T value) {
    member = value;
    update();
  }
  void layoutAreas();
  void updateScrollRange();
  void paintGraph(QPainter& painter);
  void paintScale(QPainter& painter, int width, int height);
  void paintSeries(QPainter& painter, int index, COLORREF colour, int width, int height);
  void paintLegend(QPainter& painter);
  // Drag (track) or any other scroll action; the coupled graphs take the result.
  void scrolled(bool tracking, int position);
  void followInAll();
  int entryAt(const QPoint& pos) const;
  int longestSeries() const;

  QScrollBar* scrollBar_;
  QRect graphArea_, legendArea_;
  std::array<QRect, kMaxIndicators> entries_{};
  bool scrollerShown_ = true;
  int dataMin_ = 0, dataMax_ = 100;
  int space_ = 5;
  int gridSize_ = 5;
  int scrollPos_ = 0;
  int scrollOffset_ = 0;
  int page_ = 0;
  int legendSize_ = 100;
  int breakLineSpace_ = 0;
  bool followNewest_ = true;
  bool leftLegend_ = false;
  bool userScrolling_ = false;
  std::array<bool, kMaxIndicators> hidden_{};
  std::array<bool, kMaxIndicators> highlighted_{};
  COLORREF gridColour_ = 0x008000;
  COLORREF backColour_ = 0;
  COLORREF scaleColour_ = 0x00FFFF;
  std::vector<std::vector<int>> series_;
  std::vector<HISTORYGRAPHINFO> indicators_;
  std::vector<QPointer<CHistoryGraphCtrl>> hooks_;
};

}  // namespace veyra::widgets
