// The names the Test sheet's lists show, in the order of the board's enumerations, and the
// meanings of the status bits (bit k counted from 1 at the least significant bit).
#pragma once

#include <QStringList>
#include <utility>
#include <vector>

namespace engraver_board::setup {

QStringList deviceTypeNames();
QStringList analogOutputNames();   // id = index + 1
QStringList analogInputNames();    // id = index + 20
QStringList digitalOutputNames();  // id = index + 1
QStringList digitalInputNames();   // id = index + 41
QStringList amuModeNames();
QStringList simmerModeNames();
QStringList prescalerNames();
const std::vector<std::pair<int, const char*>>& deviceStatusBits();
const std::vector<std::pair<int, const char*>>& channelStatusBits();

}  // namespace engraver_board::setup
