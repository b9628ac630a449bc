#pragma once
// Error numbers of the screening engine, the relief and the overprint simulation.
namespace veyra::screening::err {
inline constexpr int LinesOutOfRange = 5;  // a texture line range beyond its area
inline constexpr int AreaNotSquare = 6;    // the texture transform needs square areas of even side
inline constexpr int SimulationFactoryFailed = 20;
inline constexpr int SimulationOverlayFailed = 21;
inline constexpr int SimulationFailed = 22;
inline constexpr int OverlayFailed = 23;
inline constexpr int HalftoneFailed = 24;
inline constexpr int PixelTypeRefused = 4330;
inline constexpr int TextureVariantRefused = 4331;  // a pixel type the texture analysis has no variant for
inline constexpr int NoDotFile = 4550;
inline constexpr int RasterPeriodTooLarge = 4701;
inline constexpr int DotDesignWithoutScreen = 4703;
inline constexpr int DotDesignTooLarge = 4704;
}  // namespace veyra::screening::err
