#pragma once
// Shape, density profile and sort order of paint cursors, shared by the paint-cursor
// manager, the cursor creator and the predefined cursor store.

enum _EBodyType : int { BodyType_Box = 0, BodyType_Ellipse = 1 };
enum _ESoftType : int {
  SoftType_Linear = 0,
  SoftType_Sphere = 1,
  SoftType_SphereInvers = 2,
  SoftType_Cosinus = 3,
  SoftType_SoftCurve = 4
};
enum _ESortCursor : int { SortCursor_BySize = 0, SortCursor_ByType = 1, SortCursor_ByGraduation = 2 };
