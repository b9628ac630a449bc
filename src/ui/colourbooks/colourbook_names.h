#pragma once
// What the colour-book windows share: the shown and stored names of books, the rule for a
// typed book name, and the conversion between the database's colours and the grid's entries.
#include <QList>
#include <QString>

#include "framework/interfaces/color_set.h"
#include "framework/interfaces/tessaly_ctrl.h"
#include "platform/com_ptr.h"
#include "ui/widgets/wait_cursor.h"

class QWidget;

namespace veyra::swatchery {

// The card that holds the colour clipboard.
inline constexpr char16_t kClipboardCard[] = u"Clipboard";

// The long names of four PANTONE books that are stored under short ones; any other name is
// shown as stored.
QString toShownColorBookName(const QString& stored);
QString toStoredColorBookName(const QString& shown);

// The special characters a typed book name may hold (besides letters, digits and blanks).
inline constexpr char kAllowedSpecials[] = "_-+/#.,";
// Not empty and none of the forbidden characters (quotes, %, ?, brackets, ~, `, !, @, $, ^,
// &, *, parentheses, =, braces, |, ;, <, >, :, \).
bool isValidColorBookName(const QString& name);
// The name-rule box (text 63 as title, text 216 naming the allowed specials, stop icon).
void showNameRule();

// A grid entry of a colour: kind 15, names cut to their fields, X, Y, Z, properties and id.
ColorEntry toEntry(const _structColor& c);
// And back: type 0, colour reference 0.
_structColor fromEntry(const ColorEntry& e);

// The process-wide colour-set database; throws while none is published.
ComPtr<IColorSet> publishedColorSet();
// The file dialog of the colour-book imports (open) and exports: the data directory, the
// module's title and filter; the paths joined by "|", empty after Cancel.
QString chooseColorBookFiles(bool open, const QString& defaultExtension);

using widgets::WaitCursor;

// The application's main window, the parent of the colour-book windows; null without one.
QWidget* mainWindow();

// The text manager's single text n (empty without one).
QString singleText(int n);
// The text manager's question n with the button mode; its answer (6 Yes, 7 No), 7 without a
// text manager.
int askQuestion(int n, unsigned buttons);
void showWarning(int n);
void showInformation(int n);
// A box of title and text (the standard message-box style bits); its answer.
int askCustom(const QString& title, const QString& text, unsigned style);

}  // namespace veyra::swatchery
