#pragma once
// The texts of the printer dialogs, by their numbers.
#include <QString>

namespace veyra::print {

QString kestrumText(int id);

}  // namespace veyra::print
