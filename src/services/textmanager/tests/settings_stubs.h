#pragma once
// Moved to testsupport/settings_stubs.h; kept until every user includes it from there.
#include "testsupport/settings_stubs.h"
