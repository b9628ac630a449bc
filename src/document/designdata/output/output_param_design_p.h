#pragma once
// What an output parameter set reads of its design and of the device settings.
#include "document/designdata/output/output_param_record.h"
#include "framework/interfaces/pattern.h"

namespace veyra::designdata {

// The raw data's size in millimetres, drop and resolutions. No design: error 7.
DesignGeometry designGeometry(IPattern* pattern);
// The kind's settings group of the settings store.
OutputSettings outputSettings(OutputKind kind);
// The screen's number of shades, as the design's screen information gives it.
unsigned short screenShades(IPattern* pattern, unsigned short screen);
// Whether the design has a colour information.
bool hasColorInfo(IPattern* pattern);

}  // namespace veyra::designdata
