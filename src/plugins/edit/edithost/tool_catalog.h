#pragma once
// The edit plug-ins the module manager registered (the vector tools and the annotations), with
// what their module descriptions say, in their tool bar order.
#include <QImage>
#include <QString>
#include <vector>

#include "platform/guid.h"

namespace veyra::edithost {

struct EditTool {
  CLSID clsid{};
  int moduleNr = 0;
  int sequence = 0;
  QString menuName;
  QString toolTip;
  QImage icon;
};

// A tool whose object cannot be made or described is left out, with a log line.
std::vector<EditTool> EditToolCatalog();

}  // namespace veyra::edithost
