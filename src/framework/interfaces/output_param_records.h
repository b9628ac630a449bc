#pragma once
// The output, raster and simulation values of one screen as the output and simulation
// parameter dialogs hand them to the colour-information command. Plain values: the texts
// and the graph tables travel with the record (a null text is an empty one).
#include <QString>
#include <vector>

#include "framework/interfaces/output_modes.h"
#include "framework/interfaces/output_param_reg.h"
#include "framework/interfaces/screen_info_types.h"

struct _SimpleBrevannicStruct {
  double dbRepeatWidth = 0, dbRepeatHeight = 0, dbDrop = 0, dbCircumference = 0, dbDrumLength = 0;
  double dbWidth = 0, dbHeight = 0, dbStartX = 0, dbStartY = 0;
  double dbSpeed = 0, dbFocus = 0, dbPower = 0, dbPulselength = 0;
  unsigned int uiRepCircum = 0;
  _EOutputMode eOutputMode = OutputMode_Zylindrisch;
  _EEngravingMode eEngravingMode = EngravingMode_Digital;
  QString bstrPrintMaterial;
  double dbThickness = 0, dbInitialEnergy = 0;
  _EPrintMedium ePrintMediumMode = PrintMedium_Screen;
  double dbFlexoDepth = 0, dbFlexoFirstStep = 0, dbFlexoPlateau = 0, dbFlexoAngle = 0;
  double dbFlexoDistortionX = 0, dbFlexoDistortionY = 0, dbBeginAt = 0;
  _EProductionPreProcessing eProductionPreProcessing = ProductionPreProcessing_None;
  char boMaterialCalibrationExists = 0;
  double dbEngravingDepth = 0;
};

struct _SimpleRasterParameterStruct {
  std::vector<unsigned short> graph;  // usGraphSize values, the first is 0
  _ERasterGraphMode eRasterGraphMode = RasterGraphMode_Normal;
  std::vector<unsigned short> splinePoints;  // two values a point (usNrOfSplinePoints points)
  _ERasterMode eRasterMode = RasterMode_2Level;
  _ERasterCorr eRasterCorrection = RasterCorr_None;
  double dbRasterSize = 0, dbRasterAngle = 0, dbRasterLevel = 0, dbHRes = 0, dbVRes = 0;
  char boApproved = 0;
  _EScreenType eScreenType = ScreenType_Flat;
  unsigned short usMesh = 0;
  double dbFormFactor = 0;
  QString bstrDotFilename;
  float flMinDot = 0, flMaxDot = 0;
};

struct _SimpleSimulationParameterStruct {
  std::vector<unsigned short> graph;         // usSimGraphSize values, 0 to 4095
  std::vector<unsigned short> splinePoints;  // two values a point (usNrOfSimSplinePoints points)
  _ERasterGraphMode eSimRasterGraphMode = RasterGraphMode_Normal;
  _ERasterMode eSimRasterMode = RasterMode_2Level;
  double dbSimRasterLevel = 0, dbSimRasterLines = 0, dbSimRasterAngle = 0;
  char boSimStructure = 0, boSimContour = 0;
  int inSimRandomLow = 0, inSimRandomHigh = 0;
  double dbSimContourValue = 0;

  bool operator==(const _SimpleSimulationParameterStruct&) const = default;
};
