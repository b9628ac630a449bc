#pragma once
// The item menus of a package page as tables of entries (ids, separators, submenus), and the
// rules that enable, check, relabel and prune the screen menus from what the page knows of the
// screen under the menu. The rules work on a built QMenu, so the tests see what users see.
#include <QString>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace veyra::colorinfo::menus {

// Menu resources and the entries whose state the rules set.
inline constexpr int kPictureMenu = 6095, kBackgroundMenu = 11144, kScreenMenu = 6094, kColourMenu = 11143;
// Text manager singles the menus take their changing texts from.
inline constexpr int kFromTwoShadesText = 138, kToTwoShadesText = 139, kCompressAllText = 248, kExpandAllText = 249;
inline constexpr int kLoadStructureText = 335, kUnloadStructureText = 350;

// An entry of a menu table: a command id, a separator (0), or a submenu (its table).
struct Entry {
  int id = 0;
  std::vector<Entry> submenu = {};
};

const std::vector<Entry>& table(int menu);
// The menu built from its table, texts from the module's strings by command id, every entry
// enabled and unchecked as the resource has them; actions carry their ids as data and names.
void build(QMenu& menu, int resource, QWidget* parent);
QAction* find(QMenu& menu, int id);
// The submenus' own actions, in table order.
std::vector<QAction*> submenus(QMenu& menu);
void setEnabled(QMenu& menu, int id, bool on);
void setChecked(QMenu& menu, int id, bool on);
void setText(QMenu& menu, int id, const QString& text);
void remove(QMenu& menu, int id);
// Removes every submenu, then separators left doubled, first or last.
void removeSubmenus(QMenu& menu);
void pruneSeparators(QMenu& menu);

// The ids of one screen command in the engraving menu and in the colour menu (0: not there).
struct Twin {
  int screen, colour;
};
namespace ids {
inline constexpr Twin kShowProtect{32775, 33000}, kShowMark{32776, 33001}, kCompress{32777, 33002},
    kCompressAll{32778, 33003}, kEnlarged{32779, 0}, kCmykNone{32791, 33008}, kProfile{32792, 33009},
    kSelectMessage{32794, 33010}, kDuplicate{32795, 33011}, kRemove{32796, 33012}, kRemoveAll{32797, 33013},
    kToneCurve{32798, 0}, kInvert{32799, 0}, kConvert{32800, 0}, kExchange{32801, 33014}, kOutput{32802, 0},
    kSimulation{32803, 33015}, kProperties{32804, 33016};
inline constexpr int kFirstQuickMask = 32781, kFirstCmyk = 32787, kFirstCmykColour = 33004;
}  // namespace ids

// What the screen menus' rules read of the page and of the screen under the menu.
struct ScreenFacts {
  bool editEnabled = true;
  bool screenDisplayMode = true;
  short contextScreen = 0;  // -1: the empty part of the list
  bool blotch = false, background = false, isVirtual = false;
  unsigned short shades = 4;
  bool showProtect = false, showMark = false, compressed = false;
  bool pictureItem = false, pictureEditOn = false;
  unsigned short pictures = 0;
  unsigned short packageNr = 0, screensInPackage = 0;
  bool hasBackgroundScreen = false;
  short currentScreen = 0;
  bool contextCmyk = false, anyCmyk = false;
  std::size_t selected = 1;
  // The tool windows the page can open (the enlarged screen and the tone curve).
  bool enlargedWindow = false, toneCurveWindow = false;
};
// Texts come through `text` (a text manager single by number).
void applyScreenRules(QMenu& menu, const ScreenFacts& f, QString (*text)(int));

struct PictureFacts {
  bool editEnabled = true;
  unsigned short packageNr = 0, screensInPackage = 0;
  bool screenZeroIsBackground = false, compressed = false;
};
void applyPictureRules(QMenu& menu, const PictureFacts& f);

struct BackgroundFacts {
  bool screenDisplayMode = true, showProtect = false, showMark = false;
  short structurePackage = -1;
  bool structureLoaded = false, structureCompressed = false;
};
void applyBackgroundRules(QMenu& menu, const BackgroundFacts& f, QString (*text)(int));

}  // namespace veyra::colorinfo::menus
