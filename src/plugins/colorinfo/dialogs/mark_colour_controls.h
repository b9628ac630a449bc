#pragma once
// The design's mark colour in a colour field and its opacity on a slider (0 to 255), as the
// package page's mark colour panel and protect-and-mark window show them: a move of the slider
// sets the field's opacity and is reported, and so is a colour chosen in the field. The controls
// are the parent's children; they change nothing of the design themselves.
#include <functional>

class QWidget;
struct IGlideryCtrl;
struct IPattern;
struct ISingleColor;

namespace veyra::colorinfo {

class MarkColourControls {
 public:
  struct Reports {
    std::function<void(unsigned int)> opacity, colour;
  };
  // The field and the slider made in parent, named fieldId and sliderId.
  MarkColourControls(QWidget& parent, int fieldId, int sliderId, Reports reports);
  // Lets the field's colour source go while the field is still there.
  ~MarkColourControls();
  MarkColourControls(const MarkColourControls&) = delete;
  MarkColourControls& operator=(const MarkColourControls&) = delete;

  QWidget* field() const;
  QWidget* slider() const;
  IGlideryCtrl* sliderControl() const { return slider_; }
  // The design's mark colour shown in the field; nothing without a design.
  void showMarkColourOf(IPattern* design);
  void setOpacity(unsigned char opacity);

 private:
  ISingleColor* field_ = nullptr;  // owned by their Qt parent
  IGlideryCtrl* slider_ = nullptr;
  Reports reports_;
};

}  // namespace veyra::colorinfo
