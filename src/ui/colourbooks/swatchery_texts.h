#pragma once
// The colour-book windows' own strings (their module's string resources, kept apart from the
// text manager's numbered texts, whose numbers are another table): window titles, the file
// dialogs' titles and filters, and the texts of the menu and toolbar commands.
#include <QString>

namespace veyra::swatchery {

enum ResourceString : int {
  ColorBookTitle = 32880,  // the window text before a book's name
  ColorCountText = 32881,  // the count goes in two characters before its end
  ImportTitle = 32882,
  ImportFilter = 32883,
  ClipboardTitle = 32884,
  SearchResultTitle = 32885,
  DropNameTitle = 32886,      // the name asked for a dropped colour
  DropNameText = 32887,       // its name is missing or not allowed
  DropNameTakenText = 32888,  // the book has a colour of that name
  ExportBooksTitle = 32889,
  ExportBooksFilter = 32890,
};

QString resourceString(int id);
// A command's menu text; its tooltip is the part after the first line feed.
QString commandText(int id);
QString commandToolTip(int id);

}  // namespace veyra::swatchery
