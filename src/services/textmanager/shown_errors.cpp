/*
 * Keeps a chain of nested watches per thread, innermost first, so one noted error reaches them
 * all; watches must end in reverse order of their making.
 */
#include "services/textmanager/shown_errors.h"

namespace veyra::textmanager {

namespace {
thread_local ShownErrorWatch* t_innermost = nullptr;
}

ShownErrorWatch::ShownErrorWatch() : outer_(t_innermost) { t_innermost = this; }

ShownErrorWatch::~ShownErrorWatch() { t_innermost = outer_; }

void ShownErrorWatch::note(const QString& text) {
  const QString line = text.simplified();
  for (ShownErrorWatch* w = t_innermost; w; w = w->outer_) w->errors_ << line;
}

}  // namespace veyra::textmanager
