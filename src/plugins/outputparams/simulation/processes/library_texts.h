#pragma once
// The numbered messages of the simulation process library and its tree, through the published
// text manager. Without one nothing is shown, every question answers No and a custom message
// Cancel, so nothing is stored or removed unasked.
#include <QString>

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
// Single texts.
inline constexpr int WarningTitle = 64;
inline constexpr int QuestionTitle = 66;
inline constexpr int NewCustomerName = 337;
inline constexpr int NewProcessName = 380;
inline constexpr int FileNotImported = 432;  // "%s": the file
inline constexpr int ReplaceProcess = 434;   // "%s": the process
}  // namespace msg

void tellInfo(int number);
void tellWarning(int number);
// Question `number` (with text in its "%s" when given), Yes and No; true for Yes.
bool askYes(int number, const QString& text = QString());
QString singleText(int number);
// Single text `number` with its "%s" filled, at most 1024 characters.
QString singleText(int number, const QString& fill);
// The custom message with single text `title` as its title; its answer (IDCANCEL without a
// text manager).
int askCustom(int title, const QString& text, unsigned int type);

}  // namespace veyra::outputparams
