#pragma once
// Which single text names a colour: white, black, three greys, or a hue band in a dark,
// plain or light shade.
namespace veyra::textmanager {

// rgb is 0x00BBGGRR.
int colorNameText(unsigned long rgb);

}  // namespace veyra::textmanager
