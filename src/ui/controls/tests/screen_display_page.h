#pragma once
// The gallery's second window: three screen displays on a test design, two in the special
// layout and one in the normal layout, every event printed.
#include <QWidget>
#include <functional>

#include "platform/com_ptr.h"

struct IPattern;

namespace veyra::controls::gallery {

class ScreenDisplayPage : public QWidget {
 public:
  // say prints one line.
  explicit ScreenDisplayPage(std::function<void(const QString&)> say);
  ~ScreenDisplayPage() override;
  // The places the test points at, printed as "place NAME x y" (window coordinates).
  void tellPlaces() const;

 private:
  std::function<void(const QString&)> say_;
  ComPtr<IPattern> design_;
  QString folder_;
  QWidget* a_ = nullptr;
  QWidget* b_ = nullptr;
  QWidget* n_ = nullptr;
};

}  // namespace veyra::controls::gallery
