#pragma once
// The image collections of the customisation (toolbar resources 189 and 260): images a user's
// button can take beside its command's own, of the commands of the windows, tools and dialogs
// (189) and of the vector objects' context menu (260), which have no button on the fixed bars.
#include <QImage>
#include <vector>

namespace veyra::shell {

struct CollectionImage {
  int collection;  // its toolbar resource
  int command;
  QImage image;  // 16 x 15
};

// Both collections in their resources' order, 189 first.
const std::vector<CollectionImage>& collectionImages();

}  // namespace veyra::shell
