// The front end's own texts for the operator.
#include "colour/spectro/spectro_photometer_p.h"

namespace veyra::spectro {

QString moduleText(int id) {
  switch (id) {
    case kTextWhiteTileDue: return QStringLiteral("Place the white tile on the measuring port and calibrate.");
    case kTextBlackTrapDue: return QStringLiteral("Place the black trap on the measuring port and calibrate.");
    case kTextReady: return QStringLiteral("Ready to measure.");
    default: return QString();
  }
}

}  // namespace veyra::spectro
