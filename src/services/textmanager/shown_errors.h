#pragma once
// The errors the text manager shows to the user while a watch lives on the thread that made
// it: a piece of work done for someone else (a second start's file) tells them what the user
// was told, in the same words.
#include <QString>
#include <QStringList>

namespace veyra::textmanager {

class ShownErrorWatch {
 public:
  ShownErrorWatch();
  ~ShownErrorWatch();
  ShownErrorWatch(const ShownErrorWatch&) = delete;
  ShownErrorWatch& operator=(const ShownErrorWatch&) = delete;

  // Each error shown so far as the box said it (its number in it), line feeds as blanks.
  const QStringList& errors() const { return errors_; }

  // Called as an error is shown: every watch of this thread notes it.
  static void note(const QString& text);

 private:
  QStringList errors_;
  ShownErrorWatch* outer_;
};

}  // namespace veyra::textmanager
