#pragma once
// The source rectangle and preview size of each design of a preview, by preview mode, from
// the preview window, the preview source and the designs' resolutions.
#include "framework/interfaces/cmd_types.h"

namespace veyra::commands {

// What one design's preview shows: the source rectangle (file pixels) and the preview size.
struct PreviewArea {
  int x = 0, y = 0;
  unsigned int width = 0, height = 0;
  unsigned int previewWidth = 0, previewHeight = 0;
};

// The design's geometry the preview areas are computed from.
struct PreviewDesign {
  double resX = 0, resY = 0;  // pixels per millimetre
  unsigned int width = 0, height = 0;
};

// The preview window and source of an open command.
struct PreviewGeometry {
  int windowWidth = 300, windowHeight = 300;
  int sourceWidth = 300, sourceHeight = 300;
  int x = 0, y = 0;
};

// The main design's area for the preview mode.
PreviewArea mainPreviewArea(_EPreviewMode mode, const PreviewGeometry& g, const PreviewDesign& d);
// An additional design's area, after the main design's area.
PreviewArea additionalPreviewArea(_EPreviewMode mode, const PreviewGeometry& g, const PreviewDesign& main,
                                  const PreviewArea& mainArea, const PreviewDesign& d);

}  // namespace veyra::commands
