#pragma once
// The parameter record the rasterise (4167) and flexo pre-processing (4144) commands are
// started with: the customer and the calibration of the command line, empty when not given.
// In memory only; the texts belong to the caller and live until the start returns.
struct _structBackgroundJobParameters {
  const char16_t* pwszCustomer = u"";
  const char16_t* pwszCalibration = u"";
};
