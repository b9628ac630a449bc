/*
 * Copies identifiers field by field between Qt's QUuid and the platform's GUID, which leaves both
 * the random generation and the text format to Qt.
 */
#include "guid_util_p.h"

#include <QUuid>

namespace veyra::pattern {

std::optional<GUID> newGuid() {
  const QUuid u = QUuid::createUuid();
  if (u.isNull()) return std::nullopt;
  GUID g;
  g.Data1 = u.data1;
  g.Data2 = u.data2;
  g.Data3 = u.data3;
  for (int i = 0; i < 8; ++i) g.Data4[std::size_t(i)] = u.data4[i];
  return g;
}

QString guidText(const GUID& g) {
  const QUuid u(g.Data1, g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5],
                g.Data4[6], g.Data4[7]);
  return u.toString(QUuid::WithoutBraces);
}

}  // namespace veyra::pattern
