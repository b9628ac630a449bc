#pragma once
// The display as the desktop gives it, for the general settings: the monitors with their
// geometry and resolution from Qt's screens, and each monitor's ICC profile: the X11
// `_ICC_PROFILE` atoms of its screen's root window (`_ICC_PROFILE` for the first monitor of
// that screen, `_ICC_PROFILE_1` … for the next), else the profile colord assigns to the
// monitor where colord runs, else none (the settings then take their own fallback).
//
// Qt's screens are read on the user-interface thread; the probe the settings call answers a
// copy of the last reading on any thread, and the reading follows screens that come, go or
// change.
#include <QString>
#include <vector>

#include "settings/display_info.h"

namespace veyra::app {

// Reads the display and installs the probe; a second call reads it again.
void installDisplayProbe();
// Removes the probe (the settings return to the unknown display).
void removeDisplayProbe();

// One reading of the display, on the user-interface thread (also what the tests check).
settings::DisplayInfo readDisplay();

// The profile bytes of an atom's value, when they are an ICC profile (its header's signature
// and size); empty otherwise.
QByteArray iccProfileBytes(const QByteArray& value);

// The file a monitor's profile from the window system is kept in (the settings name profiles
// by path): the cache folder's "Weftorane/display/monitor-N.icc", rewritten only when the
// bytes differ; empty when it cannot be written.
QString keepMonitorProfile(int monitor, const QByteArray& bytes);

}  // namespace veyra::app
