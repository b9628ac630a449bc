#pragma once
// How a screen is output: the raster path of an engraver, the medium, the tone curve's form
// and the engraving kind. Stored as these values.

enum _EOutputMode : int {
  OutputMode_Zylindrisch = 0,
  OutputMode_Spiral = 1,
  OutputMode_Combined = 2,
  OutputMode_ZylindrischInvers = 3,
  OutputMode_SpiralInvers = 4,
  OutputMode_CombinedInvers = 5,
  OutputMode_Last = 6,
};
enum _EPrintMedium : int {
  PrintMedium_Screen = 0,
  PrintMedium_Sleeve = 1,
  PrintMedium_SleeveOnPlate = 2,
  PrintMedium_Other = 3,
};
enum _ERasterGraphMode : int { RasterGraphMode_Normal = 0, RasterGraphMode_Spline = 1 };
enum _EEngravingMode : int { EngravingMode_Digital = 0, EngravingMode_Analog = 1 };
