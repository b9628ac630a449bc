#pragma once
// Pixel types of models, lines and areas, and the layouts of caller pixel buffers.

enum _EPixmapType : int {
  PixmapType_None = 0,
  PixmapType_L08Compressed = 1,
  PixmapType_L08Expanded = 2,
  PixmapType_L12Compressed = 3,
  PixmapType_L12Expanded = 4,
  PixmapType_TrCCompressed = 5,
  PixmapType_TrCExpanded = 6,
};

// Bytes per pixel of a pixel type; 0 for anything unknown.
constexpr int bytesPerPixelOf(_EPixmapType t) {
  switch (t) {
    case PixmapType_L08Compressed:
    case PixmapType_L08Expanded: return 1;
    case PixmapType_L12Compressed:
    case PixmapType_L12Expanded: return 2;
    case PixmapType_TrCCompressed:
    case PixmapType_TrCExpanded: return 4;
    default: return 0;
  }
}

// Element (c, r) of a buffer of bufWidth x bufHeight elements; row 0 is the bottom row.
enum _EBufferMode : int {
  BufferMode_VertLines_OrgLB = 0,   // c * bufHeight + r
  BufferMode_HorizLines_OrgLB = 1,  // r * bufWidth + c
  BufferMode_VertLines_OrgLT = 2,   // c * bufHeight + (bufHeight - 1 - r)
  BufferMode_HorizLines_OrgLT = 3,  // (bufHeight - 1 - r) * bufWidth + c
};
