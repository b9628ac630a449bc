#pragma once
// The rendering intent of display transforms, as the colour conversion was initialised.
namespace cromvik {
int displayIntent();
void setDisplayIntent(int intent);
}  // namespace cromvik
