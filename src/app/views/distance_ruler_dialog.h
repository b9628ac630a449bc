#pragma once
// The distance ruler window: the small floating window that shows, while the user measures
// in a view, the horizontal and vertical distance between the two ends of the measuring
// line, their straight distance and the direction angle in the user's length unit. Its
// measure sink is what the view hands to the measure handler.
//
// UI thread only.
#include <QPoint>
#include <QString>
#include <QWidget>

#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/input_handlers.h"
#include "platform/com_object.h"

struct IUnitProxy;

namespace veyra::views {

class CDistanceRulerDialog : public QWidget {
 public:
  // The design's resolution in pixels per millimetre; the window is a tool window of parent.
  CDistanceRulerDialog(double resX, double resY, QWidget* parent = nullptr);
  ~CDistanceRulerDialog() override;

  // Lives as long as the window; not counted.
  IMeasureHandlerSink* measureSink() { return &sink_; }

  // What the window shows (millimetres, degrees).
  bool measuring() const { return m_boMeasuring; }
  double dx() const { return m_dbDx; }
  double dy() const { return m_dbDy; }
  double distance() const { return m_dbDistance; }
  double angle() const { return m_dbAngle; }
  _ELengthUnit lengthUnit() const { return m_inLengthUnit; }
  // The four value texts as painted, in the row order.
  QStringList valueTexts() const;

  // The design's resolution changed: the next distances are measured with it.
  void setResolution(double resX, double resY) {
    if (resX > 0) m_dbResX = resX;
    if (resY > 0) m_dbResY = resY;
  }
  // The unit proxy's unit changed (also read once at creation).
  void OnUnitChanged();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  class Sink : public ComEmbedded<Sink, IMeasureHandlerSink> {
   public:
    explicit Sink(CDistanceRulerDialog& owner) : owner_(owner) {}
    HRESULT OnMeasureChanged(ICoordPair* u_pIStart, ICoordPair* u_pIEnd) override;
    HRESULT OnMeasureFinished(ICoordPair* u_pIStart, ICoordPair* u_pIEnd) override;
    HRESULT OnMeasureAborted() override;

   private:
    CDistanceRulerDialog& owner_;
  };

  // Reads the two ends and computes what the window shows. Throws CVeyraException.
  void measure(ICoordPair* start, ICoordPair* end);
  void showWithoutActivating();

  IUnitProxy* unitProxy_ = nullptr;  // a child QObject of the window, which owns it
  _ELengthUnit m_inLengthUnit = LengthUnit_mm;
  QString m_bstrUnitText;
  bool m_boMeasuring = false;
  double m_dbDx = 0, m_dbDy = 0, m_dbDistance = 0;
  double m_dbResX, m_dbResY;
  double m_dbAngle = 0;
  QPoint m_ptGrab;
  Sink sink_{*this};
};

}  // namespace veyra::views
