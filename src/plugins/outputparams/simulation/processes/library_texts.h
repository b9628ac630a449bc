#pragma once
// The numbered messages of the simulation process library and its tree, shown through the
// dialogs' user messages. Without a text manager nothing is shown, every question answers No and
// a custom message Cancel, so nothing is stored or removed unasked.
#include <QtGlobal>

#include "ui/dialogs/user_messages.h"

namespace veyra::outputparams {

namespace msg {
// Information.
inline constexpr int RemoveReadOnly = 8;
inline constexpr int SaveReadOnly = 9;
inline constexpr int CustomerExists = 35;
inline constexpr int ProcessExists = 36;
inline constexpr int NameTaken = 38;
inline constexpr int CustomerHasReadOnly = 39;
inline constexpr int NothingDeletable = 40;
inline constexpr int DeleteReadOnly = 52;
inline constexpr int RenameReadOnly = 53;
// Warnings.
inline constexpr int SelectCustomer = 40;
inline constexpr int NothingToPaste = 41;
inline constexpr int NotAvailable = 43;
inline constexpr int ImportFailed = 50;
// Questions.
inline constexpr int SaveChanges = 14;
inline constexpr int DeleteCustomer = 34;
inline constexpr int DeleteProcess = 36;
inline constexpr int DeleteCustomerWithCalibrations = 41;
// Ours, shared by the windows that load, edit and save one record of a shared store.
inline constexpr int ChangedElsewhere = 90;
inline constexpr int DeletedElsewhere = 91;
// Single texts.
inline constexpr int WarningTitle = 64;
inline constexpr int QuestionTitle = 66;
inline constexpr int NewCustomerName = 337;
inline constexpr int NewProcessName = 380;
inline constexpr int FileNotImported = 432;  // "%s": the file
inline constexpr int ReplaceProcess = 434;   // "%s": the process
}  // namespace msg

// A message box takes at most this much text.
inline constexpr qsizetype kMostMessageCharacters = 1024;

}  // namespace veyra::outputparams
