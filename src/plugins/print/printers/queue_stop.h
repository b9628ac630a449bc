#pragma once
// Whether a CUPS queue is stopped (disabled: it takes jobs and holds them), and the reason its
// stopper gave. Qt tells such a queue only as neither idle nor printing.
#include <QString>

namespace veyra::print {

struct StoppedQueue {
  bool stopped = false;
  QString reason;
};

// Asks lpstat (in the C locale, whose words are read); a queue lpstat does not know, or an
// lpstat that does not answer within a few seconds, reads as not stopped.
StoppedQueue stoppedQueue(const QString& queue);

}  // namespace veyra::print
