#pragma once
// The user's angle convention. The settings store keeps it; the angle conversions take it:
// 1 keeps user and system angles alike (counter-clockwise from east), any other value is
// the compass convention (user = (90 - system) mod 360).
enum _EAngleMode : int { AngleMode_North_CW = 0, AngleMode_East_CCW = 1 };
