#pragma once
// The enumerations of the view contract: how a zoom is anchored, what the zoom boxes show
// and the shape the selection tool draws. The preview ones live with the command types.

enum _EZooming : int {
  Zooming_Cursor = 0,
  Zooming_Origin = 1,
  Zooming_Center = 2,
};

enum _EZoomMode : int {
  ZoomMode_Zoom = 0,
  ZoomMode_Repeat = 1,
  ZoomMode_RealSize = 2,
};

enum _EPolyHdlMode : int {
  PolyHdlMode_Polygon = 0,
  PolyHdlMode_Rect = 1,
  PolyHdlMode_Circle = 2,
  PolyHdlMode_Line = 3,
  PolyHdlMode_CLine = 4,
};
