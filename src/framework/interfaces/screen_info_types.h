#pragma once
// Enumerations and records of the screen information that stored files and callers share.
#include <QString>
#include "framework/interfaces/output_modes.h"
#include "framework/interfaces/output_param_reg.h"

#include "platform/unknown.h"

enum _EPPStatus : int {
  PPStatus_Correct = 0,
  PPStatus_NotFound = 1,
  PPStatus_DataMismatch = 2,
  PPStatus_DeviceMismatch = 3,
};

enum _ECMYKProperty : int {
  CMYKProperty_None = 0,
  CMYKProperty_Cyan = 1,
  CMYKProperty_Magenta = 2,
  CMYKProperty_Yellow = 3,
  CMYKProperty_Black = 4,
};

enum _EProductionPreProcessing : int {
  ProductionPreProcessing_None = 0,
  ProductionPreProcessing_Rasterize = 1,
  ProductionPreProcessing_DotGenerate = 2,
  ProductionPreProcessing_Rasterize_DotGenerate = 3,
};

// One screen whose production calibration does not hold; the caller frees the strings.
struct _WrongPP {
  _EPPStatus ePPStatus;
  unsigned short usScreenNr;
  QString bstrScreenName;
  QString bstrCustomer;
  QString bstrPPName;
};
