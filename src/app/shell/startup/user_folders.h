#pragma once
// The user's folders the program writes from its start on: its settings, its log and work files,
// and its data (the system database). A home that takes no file (mounted read-only, another
// user's) is found before anything is written, and told in one sentence naming the folder.
#include <QString>

namespace veyra::app {

// The folders, made where missing.
QStringList userWriteFolders();

// "The folder F cannot be written (cause)." for the first of the folders that cannot be made
// or takes no file; empty when all take files.
QString userFolderFault();

}  // namespace veyra::app
