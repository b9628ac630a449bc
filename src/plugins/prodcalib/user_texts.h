#pragma once
// The numbered messages of the production calibration window, shown through the dialogs' user
// messages. Without a text manager nothing is shown and every question answers No.
#include "ui/dialogs/user_messages.h"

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
inline constexpr int ImportDone = 46;
// Warnings.
inline constexpr int FileMissing = 3;
inline constexpr int ToneFallsBack = 10;
inline constexpr int SolidLighterThanPaper = 62;
// Ours: 42 of the shared table is the calibration selection's "choose a calibration".
inline constexpr int NoCalibrationToMeasure = 90;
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
// Ours, shared by the windows that load, edit and save one record of a shared store.
inline constexpr int ChangedElsewhere = 90;
inline constexpr int DeletedElsewhere = 91;
// Single texts.
inline constexpr int NewCustomerName = 337;
inline constexpr int NewCalibrationName = 338;
inline constexpr int NewCMYKCalibrationName = 453;
inline constexpr int WarningTitle = 64;
inline constexpr int QuestionTitle = 66;
inline constexpr int OverwriteCalibration = 431;  // "%s": the calibration
inline constexpr int FileNotImported = 432;       // "%s": the file
inline constexpr int PatchesRemoved = 474;        // "%s": the removed device values
}  // namespace msg

}  // namespace veyra::prodcalib
