#pragma once
// What the thumbnailer reads of a design file: its raw data, its image type where the
// file tells one, and its stored picture.
#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "desktop/design_kind.h"

namespace veyra::desktop {

// The design's image type codes (the colour mode's values); 0 when the file tells none.
enum ImageType : int {
  ImageType_Separations = 1,
  ImageType_Design = 2,
  ImageType_DesignAndSeparations = 3,
  ImageType_Scene = 4
};

// Inches in one millimetre, for the sizes shown in inches.
inline constexpr double kInchPerMm = 0.03937007874015748;

struct DesignSize {
  unsigned int widthPx = 0, heightPx = 0;
  int dropPx = 0;
  double widthMm = 0, heightMm = 0, dropMm = 0, resX = 0, resY = 0;
};

// The stored picture: an edge x edge square of 0x00RRGGBB pixels, the design's picture in
// its top-left corner.
struct StoredPicture {
  unsigned int edge = 0;
  std::vector<std::uint32_t> pixels;
};

struct DesignFacts {
  DesignKind kind = DesignKind::None;
  DesignSize size;
  int imageType = 0;
  std::optional<StoredPicture> picture;  // none when the file holds no valid one
  // The first generation's picture as its reader makes it, top row first (no square).
  QImage overview;
  // Order, design, customer, date, remarks and comment; empty without comments.
  std::array<QString, 6> comments;
};

// Reads the design without denying other openers anything. Throws CVeyraException.
DesignFacts readDesign(const QString& path, DesignKind kind, bool withPicture);

}  // namespace veyra::desktop
