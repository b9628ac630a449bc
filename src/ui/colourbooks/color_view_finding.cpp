// The browser window's orders, searches and display options: the sort commands and the
// reload, find and find again, the nearest-neighbour commands and the five view options.
#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>

#include "browser_order.h"
#include "color_view_dialog.h"
#include "colourbook_names.h"
#include "find_dialog.h"
#include "framework/handler_catch.h"
#include "funclib/colour_conversion/colour_space.h"
#include "ui/controls/colour_blocks/tessaly_ctrl.h"

namespace veyra::swatchery {

namespace {

constexpr int kNothingFound = 24;

// 32795 to 32800 (and 32802 to 32807 alike): channel and direction of either method.
struct Neighbour {
  // The first pair serves stepToNeighbour(), which works on Lab values; the second serves
  // stepToNumberedNeighbour(), which works on numbered names.
  int channel, direction, field, numberedDirection;
};
constexpr Neighbour kNeighbours[6] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {2, 0, 2, 1},
                                      {2, 1, 2, 0}, {1, 0, 1, 0}, {1, 1, 1, 1}};

}  // namespace

void CColorViewDialog::sortBy(int order) {
  // Choosing the active order again switches it off: from 0, order 1 gives 1 and a second choice
  // gives 0. Order 2 chosen after 1 simply replaces it.
  sortOrder_ = sortOrder_ == order ? 0 : order;
  reloadColors();
}

void CColorViewDialog::reloadColors() {
  if (!colorSet_ || setName_.isEmpty()) return;
  // The grid's layout is read before the window is cleared and handed back when it is filled, so a
  // reload keeps rows and columns.
  short rows = 5, columns = 5;
  control_->GetRows(&rows);
  control_->GetColumns(&columns);
  const WaitCursor wait;
  // Copied before clear(), so the load does not depend on what clearing leaves in setName_.
  const QString name = setName_;
  clear();
  // A card's window (the clipboard's too) loads its card.
  const _EColorSetType type = clipboard_ ? ColorSetType_Card : setType_;
  int count = 0;
  QList<_structColor> colours;
  // Order 1 alone is sorted by the store. For any other order the colours arrive in sequence, and
  // the order is passed on to fillFromColorSet().
  VEYRA_CHECK(colorSet_->LoadColors(name, type, QStringLiteral("%"), &count, &colours,
                                    sortOrder_ == 1 ? ColorSetSortOrder_Color : ColorSetSortOrder_Sequence),
              colorSet_.Get());
  char readOnly = 0;
  VEYRA_CHECK(colorSet_->IsReadOnly(name, type, &readOnly), colorSet_.Get());
  fillFromColorSet(setType_, name, readOnly != 0, colours, unsigned(rows), unsigned(columns), sortOrder_);
}

void CColorViewDialog::jumpTo(long index) { control_->JumpToSel(index); }

// Searches from the grid's selection and returns the index found, or -1. An empty text returns -1
// without a message, a failed search reports it.
long CColorViewDialog::findColor(const QString& text, bool exact, bool backward) {
  if (text.isEmpty()) return -1;
  long selected = -1;
  control_->get_Sel(&selected);
  std::vector<QString> names;
  names.reserve(std::size_t(colours_.size()));
  // The names are listed in the order of colours_, so the position found is also the grid index to
  // jump to.
  for (const _structColor& c : colours_) names.push_back(c.bstrColorName);
  const long found = findColour(names, selected, text, exact, backward);
  if (found < 0) {
    showInformation(kNothingFound);
    return -1;
  }
  jumpTo(found);
  return found;
}

void CColorViewDialog::runFind() {
  if (!find_)
    find_ = std::make_unique<CColorBookFindDialog>(
        [this](const QString& text, bool exact) {
          // Shift is read when the search runs, not when the dialog opens, so each search can
          // choose its direction.
          return findColor(text, exact, QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
        },
        this);
  find_->run();
}

// Repeats the text and exactness kept by the find dialog. Before the first find there is no dialog
// and nothing happens.
void CColorViewDialog::findAgain(bool backward) {
  if (find_) findColor(find_->lastText(), find_->exact(), backward);
}

long CColorViewDialog::firstSelected() const {
  for (long i = 0; i < long(entries_.size()); ++i) {
    char selected = 0;
    control_->IsBlockSelected(i, &selected);
    if (selected) return i;
  }
  return -1;
}

// Steps from the first selected colour to its nearest neighbour in one Lab channel. With nothing
// selected it goes to the first colour.
void CColorViewDialog::stepToNeighbour(int channel, int direction) {
  if (entries_.empty()) return;
  const long s = firstSelected();
  if (s < 0) return jumpTo(0);
  // The Lab values are computed from the current colours on each call, so there is no cached list
  // to keep in step with edits.
  std::vector<std::array<float, 3>> labs;
  labs.reserve(std::size_t(colours_.size()));
  for (const _structColor& c : colours_) {
    const float xyz[3] = {float(c.dblX), float(c.dblY), float(c.dblZ)};
    std::array<float, 3> lab{};
    XYZToLab(xyz, lab.data());
    labs.push_back(lab);
  }
  const long target = nearestNeighbour(labs, s, channel, direction);
  // Getting the starting index back means there is no neighbour to go to, and the selection stays.
  if (target != s) jumpTo(target);
}

void CColorViewDialog::stepToNumberedNeighbour(int field, int direction) {
  if (entries_.empty()) return;
  const long s = firstSelected();
  if (s < 0) return jumpTo(0);
  std::vector<QString> names;
  for (const _structColor& c : colours_) names.push_back(c.bstrColorName);
  const long target = numberedNeighbour(names, s, field, direction);
  if (target != s) jumpTo(target);
}

bool CColorViewDialog::neighbourCommand(int id) {
  // Both id ranges map to 0 to 5: 32797 and 32804 each give 2. The id between them, 32801, gives 6
  // and is refused below.
  const int k = id >= 32802 && id <= 32807 ? id - 32802 : id - 32795;
  if (k < 0 || k > 5) return false;
  const Neighbour& n = kNeighbours[k];
  // The window's own name decides the method for all its colours: a numbered set name steps by the
  // numbers in the colour names, any other by Lab distance.
  if (numberedName(setName_))
    stepToNumberedNeighbour(n.field, n.numberedDirection);
  else
    stepToNeighbour(n.channel, n.direction);
  return true;
}

bool CColorViewDialog::option(int id) const {
  switch (id) {
    case 32777: return showText_;
    case 32786: return showLab_;
    case 32808: return showMonitor_;
    case 32809: return showPrinter_;
    case 32773: return showSlider_;
    default: return false;
  }
}

// Names and Lab values share the blocks' text: switching one on switches the other off in the
// window's state; only the toggled option goes to the grid.
void CColorViewDialog::toggleOption(int id) {
  switch (id) {
    case 32777:
      showText_ = !showText_;
      if (showText_) showLab_ = false;
      control_->ShowText(showText_);
      break;
    case 32786:
      showLab_ = !showLab_;
      if (showLab_) showText_ = false;
      control_->ShowLAB(showLab_);
      break;
    case 32808:
      showMonitor_ = !showMonitor_;
      control_->ShowMonitorable(showMonitor_);
      break;
    case 32809:
      showPrinter_ = !showPrinter_;
      control_->ShowPrintable(showPrinter_);
      break;
    case 32773:
      showSlider_ = !showSlider_;
      control_->ShowColorSlider(showSlider_);
      break;
    // An unknown id leaves before the commands are updated, since no state changed.
    default: return;
  }
  updateCommands();
}

}  // namespace veyra::swatchery
