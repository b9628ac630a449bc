// The item menus' tables and rules: the entries as the resources list them, then enabling,
// checks, texts and pruning from the facts the page gathered.
#include <QAction>
#include <QMenu>

#include "dialog_texts_p.h"
#include "package_item_menus_p.h"

namespace veyra::colorinfo::menus {

namespace {

// Text number of the CMYK submenu in both tables. It names a title, not a command.
constexpr int kCmykMenuText = 32793;

// The page computes the CMYK property from the distance to first, so the five ids must stay an
// unbroken run in this order, for both menus.
std::vector<Entry> cmykSubmenu(int first, int profile) {
  return {{first}, {first + 1}, {first + 2}, {first + 3}, {first + 4}, {0}, {profile}};
}

// An id is the command number the page handles, the number of its text and the key that find looks
// for; {0} stands for a separator.
const std::vector<Entry> kPictureTable = {{32810}, {0}, {32812}, {32813}, {0}, {32811}};
const std::vector<Entry> kBackgroundTable = {{32846}, {32845}, {0},     {32844}, {32842}, {32843},
                                             {32841}, {0},     {32847}, {0},     {32848}};
const std::vector<Entry> kScreenTable = {{32775},
                                         {32776},
                                         {0},
                                         {32777},
                                         {32778},
                                         {0},
                                         {32779},
                                         {32798},
                                         {32799},
                                         {32800},
                                         {0},
                                         {32781},
                                         {32782},
                                         {32783},
                                         {32784},
                                         {32785},
                                         {32786},
                                         {0},
                                         {kCmykMenuText, cmykSubmenu(ids::kFirstCmyk, ids::kProfile.screen)},
                                         {0},
                                         {32795},
                                         {32796},
                                         {32797},
                                         {0},
                                         {32801},
                                         {32794},
                                         {0},
                                         {32802},
                                         {32803},
                                         {0},
                                         {32804}};
// Entries such as 32781 to 32786 have no place in this menu, and a rule that names one of them
// finds nothing here.
const std::vector<Entry> kColourTable = {{33000},
                                         {33001},
                                         {0},
                                         {33002},
                                         {33003},
                                         {0},
                                         {kCmykMenuText, cmykSubmenu(ids::kFirstCmykColour, ids::kProfile.colour)},
                                         {0},
                                         {33011},
                                         {33012},
                                         {33013},
                                         {0},
                                         {33014},
                                         {33010},
                                         {0},
                                         {33015},
                                         {0},
                                         {33016}};
// table returns a reference, so an unknown menu number needs an empty table that outlives the
// call.
const std::vector<Entry> kNone;

void fill(QMenu& menu, const std::vector<Entry>& entries) {
  for (const Entry& e : entries) {
    if (e.id == 0) {
      menu.addSeparator();
    } else if (!e.submenu.empty()) {
      QMenu* sub = menu.addMenu(texts::module(e.id));
      sub->setObjectName(QString::number(e.id));
      // The negative number keeps a title from being found as a command, since find is asked for
      // positive ids: the CMYK title holds -32793.
      sub->menuAction()->setData(-e.id);
      fill(*sub, e.submenu);
    } else {
      QAction* a = menu.addAction(texts::module(e.id));
      a->setData(e.id);
      a->setObjectName(QString::number(e.id));
    }
  }
}

// Each entry of the menu and of its submenus.
template <class Visit>
void forEachAction(QMenu& menu, Visit&& visit) {
  // Visits a submenu's title and then its entries. The same visitor is handed down, so what it
  // gathers, such as the match in find, carries over.
  for (QAction* a : menu.actions()) {
    visit(a);
    if (QMenu* sub = a->menu()) forEachAction(*sub, visit);
  }
}

// Submenu titles are greyed too, so enabling an entry inside a submenu again is not enough to
// reach it.
void grayAll(QMenu& menu) {
  forEachAction(menu, [](QAction* a) {
    if (!a->isSeparator()) a->setEnabled(false);
  });
}

// The id a twin has in the menu being shown. It can be 0 for an entry without a colour
// counterpart, and the setters ignore 0.
int idIn(const ScreenFacts& f, Twin t) { return f.screenDisplayMode ? t.screen : t.colour; }

// Remove all: what the empty list area and the blotch allow (pictures of the package count).
bool removeAllOnEmpty(const ScreenFacts& f) {
  // Package 0 without a picture and with screen 0 current is refused, whatever its count.
  if (!(f.pictures > 0 || f.currentScreen != 0 || f.packageNr != 0)) return false;
  const unsigned short n = f.screensInPackage;
  // With pictures, package 0 needs 3 screens and another package 2; without them the limits are 4
  // and 3. Three screens in package 0 thus allow remove all beside a picture and refuse it without
  // one.
  if (f.pictures > 0) return !((f.packageNr == 0 && n < 3) || (f.packageNr != 0 && n <= 1));
  return !((f.packageNr == 0 && n <= 3) || (f.packageNr != 0 && n <= 2));
}

void emptyOrBlotchRules(QMenu& menu, const ScreenFacts& f) {
  // Greys the whole menu and then opens single entries; in the reverse order they would be greyed
  // again.
  grayAll(menu);
  setEnabled(menu, idIn(f, ids::kSelectMessage), true);
  setEnabled(menu, idIn(f, ids::kRemoveAll), removeAllOnEmpty(f));
  if (!f.blotch) return;
  setEnabled(menu, idIn(f, ids::kRemove), true);
  setEnabled(menu, idIn(f, ids::kProperties), true);
  setEnabled(menu, idIn(f, ids::kExchange), true);
}

// Remove and remove all of an ordinary screen that is not a background screen.
void removeRules(QMenu& menu, const ScreenFacts& f) {
  const int remove = idIn(f, ids::kRemove), removeAll = idIn(f, ids::kRemoveAll);
  const unsigned short n = f.screensInPackage;
  const bool mainPackage = f.packageNr == 0;
  // Beside a picture, remove stays available whatever the count. Remove all needs 3 screens in
  // package 0; in another package a count of 1 greys it in the screen displays' menu, while the
  // colour rows' menu sets no limit.
  if (f.pictureItem) {
    if (f.screenDisplayMode) {
      if ((mainPackage && n <= 2) || (!mainPackage && n == 1)) setEnabled(menu, removeAll, false);
    } else if (!(n > 2 || !mainPackage)) {
      setEnabled(menu, removeAll, false);
    }
    setEnabled(menu, remove, true);
    if (f.pictureEditOn) setEnabled(menu, idIn(f, ids::kExchange), false);
    return;
  }
  // In the screen displays' menu just package 0 has a minimum, 3 screens. In the colour rows' menu
  // the minimum holds for all packages: 3 with a background screen, 2 without.
  const bool tooFew = f.screenDisplayMode ? mainPackage && n <= 2 : n < (f.hasBackgroundScreen ? 3 : 2);
  if (tooFew) {
    setEnabled(menu, remove, false);
    setEnabled(menu, removeAll, false);
    return;
  }
  setEnabled(menu, remove, true);
  // Remove all needs 4 screens in package 0 and 3 elsewhere, so package 0 with 3 screens keeps
  // remove and loses remove all. This function does not enable remove all; ordinaryRules decides
  // its first state before the call.
  if ((mainPackage && n <= 3) || (!mainPackage && n < 3)) setEnabled(menu, removeAll, false);
}

// Later steps override earlier ones. The block for virtual screens has to stay below the lines
// that enable duplicate and the tone curve, or both would be opened again for a virtual screen.
void ordinaryRules(QMenu& menu, const ScreenFacts& f, QString (*text)(int)) {
  setChecked(menu, idIn(f, ids::kShowProtect), f.showProtect);
  setChecked(menu, idIn(f, ids::kShowMark), f.showMark);
  setChecked(menu, idIn(f, ids::kCompress), f.compressed);
  // The text names the opposite of the present state, just as compressSelected records the
  // opposite of the context screen's.
  setText(menu, idIn(f, ids::kCompressAll), text(f.compressed ? kExpandAllText : kCompressAllText));
  setEnabled(menu, idIn(f, ids::kRemoveAll),
             (f.pictures > 0 || f.currentScreen != 0 || f.packageNr != 0) && !f.background);
  if (f.background) {
    for (Twin t : {ids::kCompress, ids::kCompressAll, ids::kDuplicate, ids::kRemove, ids::kOutput, ids::kConvert,
                   ids::kExchange, ids::kSimulation, ids::kInvert})
      setEnabled(menu, idIn(f, t), false);
    for (QAction* sub : submenus(menu)) sub->setEnabled(false);
  } else {
    setEnabled(menu, idIn(f, ids::kDuplicate), true);
    setEnabled(menu, idIn(f, ids::kConvert), true);
    removeRules(menu, f);
  }
  if (!f.contextCmyk) setEnabled(menu, idIn(f, ids::kCmykNone), false);
  if (!f.anyCmyk) setEnabled(menu, idIn(f, ids::kProfile), false);
  const bool twoShades = f.shades == 2;
  setEnabled(menu, ids::kEnlarged.screen, !twoShades);
  setEnabled(menu, ids::kToneCurve.screen, !twoShades);
  // The three masks greyed here are those that record job 45 with false as last argument; the
  // other three stay as they are.
  if (twoShades)
    for (int id = ids::kFirstQuickMask; id < ids::kFirstQuickMask + 3; ++id) setEnabled(menu, id, false);
  setText(menu, ids::kConvert.screen, text(twoShades ? kFromTwoShadesText : kToTwoShadesText));
  // The front submenu greyed in this block is the CMYK one, the single submenu of the screen
  // table.
  if (f.isVirtual) {
    setEnabled(menu, idIn(f, ids::kShowProtect), false);
    setEnabled(menu, idIn(f, ids::kDuplicate), false);
    if (f.screenDisplayMode) {
      setEnabled(menu, ids::kToneCurve.screen, false);
      if (const std::vector<QAction*> subs = submenus(menu); !subs.empty()) subs.front()->setEnabled(false);
      if (twoShades) setEnabled(menu, ids::kInvert.screen, false);
    }
  }
  // Properties are open to background, two-shade and virtual screens alike.
  setEnabled(menu, idIn(f, ids::kProperties), true);
}

// Why the screen's tool windows and its conversion are greyed, in the order the rules grey them.
QString greyReason(int id, const ScreenFacts& f) {
  if (id == ids::kConvert.screen)
    return QStringLiteral(
        "Not available: converting a screen between halftone and two shades is not part of this "
        "system.");
  // The first cause that applies gives the text: a virtual screen with two shades is reported as
  // having two shades. The final text is left for an entry greyed by none of the causes above it.
  if (!f.editEnabled) return QStringLiteral("Greyed: the colour information does not change the design now.");
  if (f.contextScreen < 0) return QStringLiteral("Greyed: no screen is under the pointer.");
  if (f.blotch) return QStringLiteral("Greyed: the blotch has no shades of its own.");
  if (f.background) return QStringLiteral("Greyed: not for the background screen.");
  if (f.shades == 2) return QStringLiteral("Greyed: the screen has two shades only.");
  if (f.isVirtual) return QStringLiteral("Greyed: a virtual screen has no tone curve of its own.");
  return QStringLiteral("Greyed: its window cannot be opened here.");
}

// A greyed entry says why in its tip and its status text (the page's menus show both).
void giveReasons(QMenu& menu, const ScreenFacts& f) {
  // Has to run after the last enabling and removing, because the tip follows the final state.
  // Entries missing from the menu are passed over; an enabled one gets its own text as tip and an
  // empty status text.
  for (const int id : {ids::kEnlarged.screen, ids::kToneCurve.screen, ids::kConvert.screen}) {
    QAction* a = find(menu, id);
    if (!a) continue;
    const QString reason = a->isEnabled() ? QString() : greyReason(id, f);
    a->setToolTip(reason.isEmpty() ? a->text() : reason);
    a->setStatusTip(reason);
  }
  // A QMenu does not show the tool tips of its actions unless this is set.
  menu.setToolTipsVisible(true);
}

}  // namespace

const std::vector<Entry>& table(int menu) {
  switch (menu) {
    case kPictureMenu: return kPictureTable;
    case kBackgroundMenu: return kBackgroundTable;
    case kScreenMenu: return kScreenTable;
    case kColourMenu: return kColourTable;
    default: return kNone;
  }
}

// Makes the entries in their plain state; checks, greying and pruning follow from the apply
// functions. An unknown resource number gives an empty menu.
void build(QMenu& menu, int resource, QWidget*) {
  menu.setObjectName(QString::number(resource));
  fill(menu, table(resource));
}

// The first match wins, and submenus are searched too. A separator carries no data and would read
// as 0, so separators are left out.
QAction* find(QMenu& menu, int id) {
  QAction* found = nullptr;
  forEachAction(menu, [&](QAction* a) {
    if (!found && !a->isSeparator() && a->data().toInt() == id) found = a;
  });
  return found;
}

// Title actions of the top level, in the order of the table; submenus inside submenus are not
// listed.
std::vector<QAction*> submenus(QMenu& menu) {
  std::vector<QAction*> out;
  for (QAction* a : menu.actions())
    if (a->menu()) out.push_back(a);
  return out;
}

// An id of 0 or one that is not in the menu is ignored, which lets the same rules run over both
// menus.
void setEnabled(QMenu& menu, int id, bool on) {
  if (QAction* a = id ? find(menu, id) : nullptr) a->setEnabled(on);
}

void setChecked(QMenu& menu, int id, bool on) {
  if (QAction* a = id ? find(menu, id) : nullptr) {
    // Only a checkable action can be checked, so this comes first. An entry passed with false
    // becomes checkable as well and shows unchecked.
    a->setCheckable(true);
    a->setChecked(on);
  }
}

void setText(QMenu& menu, int id, const QString& text) {
  // An empty text leaves the entry with the one it has.
  if (QAction* a = id ? find(menu, id) : nullptr; a && !text.isEmpty()) a->setText(text);
}

void remove(QMenu& menu, int id) {
  if (QAction* a = id ? find(menu, id) : nullptr) {
    // removeAction takes the entry out of the menu without freeing it, hence the delete. A pointer
    // obtained from find earlier is invalid after this.
    menu.removeAction(a);
    delete a;
  }
}

void removeSubmenus(QMenu& menu) {
  for (QAction* a : submenus(menu)) {
    menu.removeAction(a);
    // The title action belongs to its QMenu and is destroyed with it, so it is not deleted
    // separately.
    delete a->menu();
  }
}

// Separator, A, separator, separator, B, separator becomes A, separator, B. The loop walks a copy
// of the action list, so it can delete as it goes; it drops leading and repeated separators, which
// leaves at most one at the end for the last step.
void pruneSeparators(QMenu& menu) {
  bool lastWasSeparator = true;  // none first
  for (QAction* a : menu.actions()) {
    if (a->isSeparator() && lastWasSeparator) {
      menu.removeAction(a);
      delete a;
      continue;
    }
    lastWasSeparator = a->isSeparator();
  }
  const QList<QAction*> left = menu.actions();
  if (!left.isEmpty() && left.back()->isSeparator()) {
    QAction* last = left.back();
    menu.removeAction(last);
    delete last;
  }
}

void applyScreenRules(QMenu& menu, const ScreenFacts& f, QString (*text)(int)) {
  // One set of rules is chosen by the state of the page and the context item. The steps after it
  // grey or remove further entries but enable none, so they have to come later.
  if (!f.editEnabled) {
    grayAll(menu);
  } else if (f.contextScreen < 0 || f.blotch) {
    emptyOrBlotchRules(menu, f);
  } else {
    ordinaryRules(menu, f, text);
  }
  // Entries whose commands have no window behind them end grayed; the tone curve and the
  // enlarged screen follow their own rules while their windows can be opened. The output and
  // simulation parameters (32802, 32803, 33015) have their windows: they keep the rules above
  // (grayed for a background screen, the blotch and the empty area).
  for (int id : {32794, 32795, 32800, 33010, 33011}) setEnabled(menu, id, false);
  // A missing window can grey its entry, but an existing one does not enable it: a two-shade
  // screen keeps both entries greyed.
  if (!f.toneCurveWindow) setEnabled(menu, ids::kToneCurve.screen, false);
  if (!f.enlargedWindow) setEnabled(menu, ids::kEnlarged.screen, false);
  // With several screens selected, these entries are taken out instead of greyed. The list holds
  // ids of both menus, and those of the other menu are simply not found.
  if (f.selected > 1) {
    for (int id : {32778, 32779, 32795, 32797, 32798, 32799, 32801, 32802, 32803, 32804, 33003, 33011, 33013, 33014,
                   33015, 33016})
      remove(menu, id);
    removeSubmenus(menu);
  }
  giveReasons(menu, f);
  // Comes last because the removals leave separators side by side: the two around the CMYK submenu
  // meet once it is gone.
  pruneSeparators(menu);
}

void applyPictureRules(QMenu& menu, const PictureFacts& f) {
  if (!f.editEnabled) return grayAll(menu);
  // Package 0 without screens keeps its picture. With one screen the picture may go unless that
  // screen is the background; with 2 or more, and in other packages, it may go.
  bool removable = f.screensInPackage != 0 || f.packageNr != 0;
  if (f.packageNr == 0 && f.screensInPackage == 1) removable = !f.screenZeroIsBackground;
  setEnabled(menu, 32810, removable);
  setChecked(menu, 32812, f.compressed);
}

void applyBackgroundRules(QMenu& menu, const BackgroundFacts& f, QString (*text)(int)) {
  // The show protect entry belongs to the screen displays; in the other mode it is removed, not
  // greyed.
  if (f.screenDisplayMode)
    setChecked(menu, 32846, f.showProtect);
  else
    remove(menu, 32846);
  setChecked(menu, 32845, f.showMark);
  // Below 1 there is no structure to remove, load or compress. 32843, which takes one from a file,
  // is left available.
  if (f.structurePackage < 1) {
    setEnabled(menu, 32841, false);
    setEnabled(menu, 32842, false);
    setEnabled(menu, 32844, false);
    setChecked(menu, 32844, false);
  } else {
    // Offers the opposite of the present state, as the command passes the opposite of the loaded
    // flag.
    setText(menu, 32842, text(f.structureLoaded ? kUnloadStructureText : kLoadStructureText));
    for (int id : {32841, 32842, 32844}) setEnabled(menu, id, true);
    setChecked(menu, 32844, f.structureCompressed);
  }
  pruneSeparators(menu);
}

}  // namespace veyra::colorinfo::menus
