#pragma once
// The kind of output device a design is prepared for; stored in settings, output parameters
// and CAM device records, so its values never change.
#include <array>

enum _ETypeOfOutputDevice : int {
  TypeOfOutputDevice_NoneEndless = 0,
  TypeOfOutputDevice_Endless = 1,
  TypeOfOutputDevice_Both = 2
};

// The output-device kind table: the machine groups of the substitute devices, by row (row 0
// the generic device, 1 endless, 2 finite). The database's conversion removes these groups
// from its own list, and a substitute device takes its kind from its row.
inline constexpr std::array<const char*, 17> kOutputDeviceKinds = {
    "Generic", "Endless",  "Finite", "KAP51xx", "KAP61xx", "ROV51xx", "ROV61xx", "DM51xx", "TUL61xx",
    "NIV61xx", "NIV61xxM", "sorTUL", "PANDEL",  "finKAP",  "midKAP",  "GHR7262", "ORIVANE"};
