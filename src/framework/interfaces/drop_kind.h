#pragma once
// How the repeat continues beyond the tile.

// A fixed underlying type: callers may pass any value, which counts as no drop.
enum _EDropKind : int {
  DropKind_None = 0,
  // Each repeat column to the right of the tile is shifted down by the drop, which is
  // measured along the height.
  DropKind_Side = 1,
  // Each repeat row below the tile is shifted right by the drop, which is measured along
  // the width.
  DropKind_Head = 2,
};
