#pragma once
// What the colour books could tell about the colours of one load. A colour whose book cannot
// be consulted (no colour-book database installed, its database not answering, the book not
// in it) keeps what was stored; the designer is told once per book while a load is in scope.
#include <QString>
#include <map>

namespace veyra::designdata {

class ColourBookReach {
 public:
  enum class Book { Unknown, Listed, Unreachable };

  // Installs this scope for the loads on the calling thread until it ends.
  ColourBookReach();
  ~ColourBookReach();
  ColourBookReach(const ColourBookReach&) = delete;
  ColourBookReach& operator=(const ColourBookReach&) = delete;

  // What the scope on this thread learned of the book; Unknown without a scope.
  static Book known(const QString& book);
  static void listed(const QString& book);
  // Tells that the book could not be consulted for the colour, once per book in a scope
  // and at every call without one.
  static void unreachable(const QString& book, const QString& colour, const QString& reason);

 private:
  std::map<QString, Book> books_;
  ColourBookReach* outer_;
};

}  // namespace veyra::designdata
