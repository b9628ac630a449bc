/*
 * Looks up the dialog's own texts by number in one constant table, where a command's menu label
 * and its tool tip share an entry, split by a line feed.
 */
#include "merivel_texts.h"

#include <QHash>

namespace veyra::print::printer_calibration {

namespace {

const QHash<int, const char*>& texts() {
  // Built on the first call and shared afterwards; the values are string literals, so the table
  // owns no text.
  static const QHash<int, const char*> table = {
      {100, "&File"},
      {17012, "Printer calibration"},
      {21121, "Additional information"},
      {21119, "Printer name:"},
      {21120, "Media:"},
      {21122, "Description:"},
      {9006, "Print calibration pages"},
      {9007, "Pages"},
      {21185, "&All pages"},
      {21186, "Pa&ges:"},
      {32799, "&New\nNew calibration"},
      {32800, "&Open...\nOpen a printer profile or an 8-ink measurement file"},
      {32801, "&Save\nSave the calibration"},
      {32797, "Save &As...\nSave the calibration as a new printer profile"},
      {32776, "&Import measurements...\nImport measured values from a text file at the selected patch"},
      {32807, "&Print...\nPrint the calibration pages"},
      {32803, "Additional &information...\nPrinter name, media and description of the profile"},
      {32802, "&Close\nClose the printer calibration"},
      {kTextBadPageList,
       "The page list is not valid. Type pages from 1 to 11, ranges with \"-\", separated by \";\" (for example "
       "1-3;5)."},
  };
  return table;
}

}  // namespace

// A number without an entry gives the number itself in brackets: 5 reads "[5]", so a missing text
// shows in the window.
QString MerivelText(int id) {
  const char* t = texts().value(id, nullptr);
  return t ? QString::fromUtf8(t) : QStringLiteral("[%1]").arg(id);
}

}  // namespace veyra::print::printer_calibration
