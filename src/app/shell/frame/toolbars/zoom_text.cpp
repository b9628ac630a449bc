/*
 * Converts between a zoom factor and the percent text of the zoom box. Reading checks the
 * characters first and the number second; a refusal returns at once with info set, while zoom and
 * shown keep their defaults.
 */
#include "zoom_text.h"

#include <cmath>

namespace veyra::shell {

QString zoomText(double zoom, bool viewList) {
  const double percent = zoom * 100;
  const int rounded = static_cast<int>(percent + 0.5);
  const QString number = viewList && rounded != percent ? QString::asprintf("%.1f", percent) : QString::number(rounded);
  return number + u'%';
}

ZoomInput readZoomInput(const QString& typed, bool fractional) {
  ZoomInput in;
  QString text = typed;
  if (text.endsWith(u'%')) text.remove(u'%');
  for (const QChar c : text) {
    if (c.isDigit() && c.unicode() < 128) continue;
    if (c == u'.' && fractional) continue;
    in.info = 1;
    return in;
  }
  // The number at the start with its fraction, in the C locale.
  const qsizetype secondDot = text.indexOf(u'.', text.indexOf(u'.') + 1);
  bool ok = false;
  // "12.5.7" has its second dot at index 4, so "12.5" is read.
  const double number = QStringView(text).left(secondDot < 0 ? text.size() : secondDot).toDouble(&ok);
  if (!ok || number * 0.01 == 0) {
    in.info = 2;
    return in;
  }
  in.zoom = number * 0.01;
  in.shown = text + u'%';
  return in;
}

}  // namespace veyra::shell
