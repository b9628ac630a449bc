#pragma once
// Calibrating the spectrophotometer from its picture in the status bar: the front end's steps
// with their operator texts, until the instrument is calibrated or the operator cancels.
#include <QString>

struct ISpectroPhotoMeter;

namespace veyra::shell {

// Runs the steps, each on a worker while the window keeps painting, and shows the operator
// texts ("Click OK and measure black trap." …) and the outcome through the text manager; true
// when the instrument says it is calibrated at the end.
bool calibrateSpectrophotometer(ISpectroPhotoMeter* spectro);
// A text in the instrument's box of the text manager; the answer (Cancel without one).
int tellSpectrophotometer(const QString& text, unsigned int type);

}  // namespace veyra::shell
