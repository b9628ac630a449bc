/*
 * Links the scopes of a thread through t_scope and outer_ and lets the static calls work on the
 * innermost one, so the loading code needs no scope handed to it.
 */
#include "colour_book_reach.h"

#include "platform/log_hook.h"

namespace veyra::designdata {

namespace {
thread_local ColourBookReach* t_scope = nullptr;
}  // namespace

// Scopes can nest, and must end in the reverse order of their start.
ColourBookReach::ColourBookReach() : outer_(t_scope) { t_scope = this; }

ColourBookReach::~ColourBookReach() { t_scope = outer_; }

ColourBookReach::Book ColourBookReach::known(const QString& book) {
  if (!t_scope) return Book::Unknown;
  const auto it = t_scope->books_.find(book);
  return it == t_scope->books_.end() ? Book::Unknown : it->second;
}

void ColourBookReach::listed(const QString& book) {
  if (t_scope) t_scope->books_[book] = Book::Listed;
}

void ColourBookReach::unreachable(const QString& book, const QString& colour, const QString& reason) {
  if (t_scope) {
    // A book not met before is added as Unknown, the enum's zero value, so its first failure goes
    // on to the log.
    Book& known = t_scope->books_[book];
    if (known == Book::Unreachable) return;
    known = Book::Unreachable;
  }
  VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: The colour book \"%1\" could not be consulted for the colour "
                                              "\"%2\" (%3); its colours keep their stored values.")
                                   .arg(book, colour, reason));
}

}  // namespace veyra::designdata
