#pragma once
// A menu of colour swatches, each 150 x 30 with its text in black or white, whichever reads
// on the colour; the id of the chosen item comes back as the triggered action's data.
#include <QMenu>
#include <vector>

#include "platform/sys_colors.h"

namespace veyra::widgets {

class CVeyraColorMenu : public QMenu {
 public:
  explicit CVeyraColorMenu(QWidget* parent = nullptr) : QMenu(parent) {}

  void AppendColorMenuItem(unsigned int id, COLORREF colour, const QString& text);
  void InsertColorMenuItem(unsigned int position, unsigned int id, COLORREF colour, const QString& text);
  // The text of the first item of that id; empty for an id of no item.
  QString textOf(unsigned int id) const;

 private:
  QStringList texts_;
  std::vector<unsigned int> ids_;
};

// Whether white text reads on the colour (30 R + 59 G + 11 B at most 12800), else black.
bool whiteTextOn(COLORREF colour);

}  // namespace veyra::widgets
