/*
 * Gives the colour-book windows their texts by number from one built-in table. A lookup turns the
 * UTF-8 literal into a new QString, and an unknown number gives a null QString, not an error. The
 * two command functions share that lookup and split its result at the first line feed: menu text
 * before it, tooltip after it. A command's two texts therefore sit in one entry and are edited
 * together.
 */
#include "swatchery_texts.h"

#include <map>

namespace veyra::swatchery {

namespace {

// The map is built on the first call and then shared, so no other file's static initialisation can
// reach it too early. A key may stand here once: std::map keeps a single entry for equal keys and
// drops the other without a word. The names from the header are plain int enumerators, so they mix
// with the bare numbers.
const std::map<int, const char*>& strings() {
  static const std::map<int, const char*> table = {
      {ColorBookTitle, "Colour book - "},
      {ColorCountText, "(Colours:  )"},
      {ImportTitle, "Import colour books"},
      // Filters: description and pattern lines, as the file dialog takes them.
      {ImportFilter,
       "Colour books (*.xml *.txt *.cat)\n*.xml;*.txt;*.cat\nXML colour books (*.xml)\n*.xml\n"
       "Text colour books (*.txt *.cat)\n*.txt;*.cat\n"},
      {ClipboardTitle, "Colour clipboard"},
      {SearchResultTitle, "Colours found"},
      {DropNameTitle, "Name of the dropped colour"},
      {DropNameText, "The dropped colour has no name this book allows. Give it a name:"},
      {DropNameTakenText, "The book already holds a colour of that name. Give it another name:"},
      // The edit panel's captions: Lab, LCh, RGB.
      {32860, "L:"},
      {32861, "a:"},
      {32862, "b:"},
      {32863, "L:"},
      {32864, "C:"},
      {32865, "h:"},
      {32866, "R:"},
      {32867, "G:"},
      {32868, "B:"},
      {ExportBooksTitle, "Export colour books"},
      {ExportBooksFilter, "XML colour books (*.xml)\n*.xml\n"},
      // Commands: the menu text, a line feed, the tooltip.
      {32768, "&New colour book...\nNew colour book"},
      {32782, "&Open colour book...\nOpen another colour book in this window"},
      {32784, "Save &as...\nSave the colour book under a new name"},
      {32783, "&Import...\nImport colour books"},
      {32810, "&Export as XML...\nExport the colour book as XML"},
      {32775, "&Print...\nPrint the colours"},
      {32781, "&Close\nClose the window"},
      {32774, "&Edit colour...\nEdit a colour"},
      {32776, "Copy selected to the colour &clipboard\nCopy the selected colours to the colour clipboard"},
      {32769, "Copy all to the colour c&lipboard\nCopy all colours to the colour clipboard"},
      {32791, "Copy selected into another &book...\nCopy the selected colours into another colour book"},
      {32792, "Copy all into another b&ook...\nCopy all colours into another colour book"},
      {32785, "&Delete selected\nDelete the selected colours"},
      {32780, "Delete &all\nDelete all colours"},
      {32801, "&Find...\tCtrl+F\nFind a colour by name"},
      {32802, "Nearest by &lightness\nStep to the nearest colour by lightness"},
      {32803, "Nearest by red-&green\nStep to the nearest colour on the red-green axis"},
      {32804, "Nearest by &yellow-blue\nStep to the nearest colour on the yellow-blue axis"},
      {32805, "Lighter\nStep to the next lighter colour"},
      {32806, "Redder\nStep to the next redder colour"},
      {32807, "Yellower\nStep to the next yellower colour"},
      {32777, "Colour &names\nShow the colour names"},
      {32786, "&Lab values\nShow the Lab values"},
      {32808, "Mark &monitor gamut\nMark the colours inside the monitor's gamut"},
      {32809, "Mark &printer gamut\nMark the colours inside the printer's gamut"},
      {32773, "Colour &slider\nShow the colour slider"},
      {32778, "&Rows and columns...\nSet the rows and columns of the grid"},
      {32779, "By &sequence\nSort by sequence"},
      {32788, "By &lightness\nSort by lightness"},
      {32789, "By &chroma\nSort by chroma"},
      {32790, "By &hue\nSort by hue"},
      {32795, "Nearest by lightness\nStep to the nearest colour by lightness"},
      {32796, "Nearest by red-green\nStep to the nearest colour on the red-green axis"},
      {32797, "Nearest by yellow-blue\nStep to the nearest colour on the yellow-blue axis"},
      {32798, "Lighter\nStep to the next lighter colour"},
      {32799, "Redder\nStep to the next redder colour"},
      {32800, "Yellower\nStep to the next yellower colour"},
      {32853, "Copy to the colour &clipboard\nCopy the selected colours to the colour clipboard"},
      {32793, "Copy into another &book...\nCopy the selected colours into another colour book"},
      {32854, "&Delete\nDelete the selected colours"},
      {32855, "&Edit...\nEdit the selected colour"},
  };
  return table;
}

}  // namespace

// Callers can't tell a missing number from an empty text by an error; they get a null string,
// which also passes through commandText and commandToolTip unharmed.
QString resourceString(int id) {
  const auto it = strings().find(id);
  return it == strings().end() ? QString() : QString::fromUtf8(it->second);
}

// A tab stays in the result: 32801 gives "&Find...\tCtrl+F", whose part after the tab Qt menus
// show in the shortcut column. A text without a line feed comes back whole.
QString commandText(int id) { return resourceString(id).section(u'\n', 0, 0); }

QString commandToolTip(int id) {
  const QString s = resourceString(id);
  const qsizetype at = s.indexOf(u'\n');
  // The test for a missing line feed matters: indexOf gives -1 then, and mid(0) would return the
  // menu text as its own tooltip. For "&Close\nClose the window" the feed is at 6, so mid(7) gives
  // "Close the window".
  return at < 0 ? QString() : s.mid(at + 1);
}

}  // namespace veyra::swatchery
