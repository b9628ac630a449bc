#pragma once
// The process-wide services the design readers need, published for the run when the
// process has none: the observer service, with which design objects register, and the text
// manager, from which they take default names; and the colour conversions new colours need.
namespace veyra::desktop {

class ReaderServices {
 public:
  ReaderServices();
  ~ReaderServices();
  ReaderServices(const ReaderServices&) = delete;
  ReaderServices& operator=(const ReaderServices&) = delete;

 private:
  bool ownObserver_ = false, ownTexts_ = false, ownColour_ = false;
};

}  // namespace veyra::desktop
