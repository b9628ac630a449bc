#pragma once
// The numbered messages of the production calibration window, through the published text
// manager. Without one nothing is shown and every question answers No.
#include <QString>

namespace veyra::prodcalib {

namespace msg {
// Information.
inline constexpr int NothingSelected = 6;
inline constexpr int RemoveReadOnly = 8;
inline constexpr int SaveReadOnly = 9;
inline constexpr int CustomerExists = 35;
inline constexpr int CalibrationExists = 36;
inline constexpr int DeleteReadOnly = 52;
inline constexpr int RenameReadOnly = 53;
inline constexpr int EmptyName = 54;
inline constexpr int DeviceTypesDiffer = 62;
// Warnings.
inline constexpr int SelectCustomer = 40;
inline constexpr int NothingToPaste = 41;
inline constexpr int NoProfileDescription = 72;
// Errors.
inline constexpr int ProfileDoesNotConvert = 4602;
// Questions.
inline constexpr int DeleteCalibration = 8;
inline constexpr int SaveChanges = 14;
inline constexpr int DeleteCustomer = 34;
inline constexpr int DeleteCustomerWithSimulations = 40;
inline constexpr int RemoveFromBundle = 48;
// Single texts.
inline constexpr int NewCustomerName = 337;
inline constexpr int NewCalibrationName = 338;
inline constexpr int NewCMYKCalibrationName = 453;
}  // namespace msg

void tellInfo(int number);
void tellWarning(int number);
void tellError(int number);
// Question `number` (with text put into its "%s" when given), Yes and No; true for Yes.
bool askYes(int number, const QString& text = QString());
QString singleText(int number);

}  // namespace veyra::prodcalib
