#pragma once
// The thumbnail of a stored picture: the design's part of the square, cut from its top-left
// corner by the design's aspect, area-averaged to fit a size and never enlarged.
#include <QImage>
#include <QSize>

#include "desktop/design_facts.h"

namespace veyra::desktop {

// The design's part of the square, as the save placed it there. Throws CVeyraException
// (5195) when the design's size in millimetres gives no aspect.
QSize pictureSize(unsigned int edge, const DesignSize& size);

// The size w x h takes to fit into size x size, never larger than it is.
QSize fittedSize(QSize picture, int size);

// Area averaging: every pixel of the result is the mean of the source area it covers,
// partly covered pixels by their share.
QImage areaAverage(const QImage& source, QSize target);

// The design's part, its top line first, fitted to the requested size.
QImage thumbnailOf(const StoredPicture& picture, const DesignSize& size, int requested);

}  // namespace veyra::desktop
