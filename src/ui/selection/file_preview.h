#pragma once
// What the open dialog reads of a selected file for its pages and its OK button: a design
// opened quickly in the pattern apartment and destroyed again, any other file through the
// import filter the module manager names for its extension; and the check of designs against
// the requirements of the selection dialog.
#include <QImage>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

#include "platform/com_ptr.h"

struct IPattern;

namespace veyra::selection {

// The edge of the preview picture.
inline constexpr int kPreviewEdge = 150;

struct Requirements {
  bool mustHaveDesign = false;
  unsigned int minScreens = 0;
  std::uint64_t maxSquareSize = 0;  // pixels; 0 means no limit
  bool any() const { return mustHaveDesign || minScreens != 0 || maxSquareSize != 0; }
};

struct DesignSizes {
  double widthMm = 0, heightMm = 0, dropMm = 0, resX = 0, resY = 0;  // resolutions in pixels per mm
};

struct DesignCheck {
  DesignSizes sizes;
  bool hasPicture = false;  // package 0 has a picture
  unsigned int screens = 0;
};

// 0 when the design meets them, else the message of the first one it fails (62579 too
// large, 62580 no picture, 62581 too few screens).
int failedRequirement(const Requirements& r, const DesignCheck& design);

// What the details, info and preview pages show of one file.
struct FilePreview {
  DesignSizes sizes;
  int kind = 0;                     // the kind text's number (design kind or colour mode)
  std::array<QString, 6> comments;  // remarks, customer, date, design, order, chart remarks
  QImage picture;                   // null without one
  int message = 0;                  // shown over the picture when not 0
  bool usable = true;               // the OK button may be enabled
};

// Makes the design object a preview opens (the pattern apartment's design by default).
using DesignMaker = std::function<ComPtr<IPattern>()>;
DesignMaker standardDesignMaker();

// A ".ziz" design read and checked; throws CVeyraException when it cannot be opened.
FilePreview previewOfDesign(const QString& path, const Requirements& r, const DesignMaker& make);
// Any other file through its import filter; an unknown extension gives zeros and kind 0.
FilePreview previewOfImport(const QString& path);

// Whether every existing ".ziz" among the names meets the requirements; with no requirement
// set no design is opened. Throws CVeyraException when a design cannot be opened.
bool designsMeet(const QStringList& names, const Requirements& r, const DesignMaker& make);

// A picture of w x h 0x00RRGGBB pixels, scaled to fit the preview when larger.
QImage previewPicture(const std::uint32_t* pixels, unsigned int width, unsigned int height);

}  // namespace veyra::selection
