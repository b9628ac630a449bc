#pragma once
// Calibrating the spectrophotometer from its picture in the status bar: the front end's steps
// with their operator texts, until the instrument is calibrated or the operator cancels.
struct ISpectroPhotoMeter;

namespace veyra::shell {

// Runs the steps, each on a worker while the window keeps painting, and shows the operator
// texts ("Click OK and measure black trap." …) and the outcome through the text manager; true
// when the instrument says it is calibrated at the end.
bool calibrateSpectrophotometer(ISpectroPhotoMeter* spectro);

}  // namespace veyra::shell
