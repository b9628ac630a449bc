#pragma once
// A function plug-in's toolbar bitmap and texts, kept in its Qt resources under a folder
// named by its module number (resource paths are process-wide, the number is unique):
//   :/veyra/modules/<module number>/<bitmap id>.png     a PNG with alpha
//   :/veyra/modules/<module number>/strings_<lang>.txt  "<id>\t<text>" a line, UTF-8, for the
//                                                       primary language id <lang> (decimal)
//   :/veyra/modules/<module number>/strings.txt         the same in English, for every other
//                                                       language and every id a table lacks
#include <QImage>
#include <QString>
#include <optional>
#include <span>

namespace veyra::plugin {

// The toolbar bitmap; a null image when the resource is missing or unreadable.
QImage loadModuleBitmap(int moduleNr, int bitmapId);

// The text with this id in the language's table, else in the English one; nothing when
// neither has it.
std::optional<QString> loadModuleString(int moduleNr, int stringId, unsigned short language);

// The user's language, the settings store's; 0 (the English table) without a store.
unsigned short userLanguage();
// The text with this id in the user's language, as loadModuleString finds it.
std::optional<QString> loadModuleText(int moduleNr, int stringId);

// One text of a module's description and where it goes.
struct ModuleText {
  int id;
  QString* out;
};
// The description's texts in the user's language, in order; an id of 0 gives an empty text
// where zeroIsNone. The index of the first text that is missing (its out empty, the texts
// after it untouched), -1 when every one was found.
int loadModuleTexts(int moduleNr, std::span<const ModuleText> texts, bool zeroIsNone);

}  // namespace veyra::plugin
