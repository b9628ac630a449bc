#pragma once
// References of CMYK bundles to their channel calibrations.
#include <QString>

#include "record_set_p.h"

namespace veyra::calibration {

// The four channels' column pairs (customer, calibration), cyan, magenta, yellow, black.
struct ChannelColumns {
  const char* customer;
  const char* calibration;
};
inline constexpr ChannelColumns kChannels[] = {{"cmyk_c_customer", "cmyk_c_calib"},
                                               {"cmyk_m_customer", "cmyk_m_calib"},
                                               {"cmyk_y_customer", "cmyk_y_calib"},
                                               {"cmyk_k_customer", "cmyk_k_calib"}};

// Sets every channel of every CMYK calibration that names (customer, calibration), compared
// exactly, to one blank in both columns; a null calibration stands for all of the customer's.
void detachFromBundles(RecordSet& rs, const QString& customer, const QString& calibration);

}  // namespace veyra::calibration
