/*
 * Looks up texts by number from two separate sources, a fixed table compiled in here and the text
 * manager, which is fetched anew on each call.
 */
#include "ulvaran_texts.h"

#include "framework/interfaces/text_manager.h"
#include "platform/com_ptr.h"
#include "services/service_registry/service_registry.h"

namespace veyra::print {

QString EngineText(int id) {
  switch (id) {
    case kTextSequence: return QStringLiteral("Sequence:");
    case kTextUser: return QStringLiteral("User:");
    case kTextCalibration: return QStringLiteral("Calibration");
    case kTextComputer: return QStringLiteral("Computer:");
    default: return {};
  }
}

QString ManagerText(int id) {
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf());
  QString text;
  // GetString's result code is dropped, so a caller sees only the text.
  if (texts) (void)texts->GetString(id, &text);
  return text;
}

}  // namespace veyra::print
