#pragma once
// The kind of output device a design is prepared for; stored in settings, output parameters
// and CAM device records, so its values never change.

enum _ETypeOfOutputDevice : int {
  TypeOfOutputDevice_NoneEndless = 0,
  TypeOfOutputDevice_Endless = 1,
  TypeOfOutputDevice_Both = 2
};
