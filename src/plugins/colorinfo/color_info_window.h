#pragma once
// The command's window, as the command sees it. The window lives in the dialog library that the
// plug-in links (dialogs/); the command's own library holds no widgets, so the plug-in installs
// the window's maker while it loads. Without one the command's dialog jobs fail with 4571.
#include <memory>

class QWidget;
struct IPattern;

namespace veyra::colorinfo {

class CColorInfoModifier;

class ColorInfoWindow {
 public:
  virtual ~ColorInfoWindow() = default;
  // Attaches the design (engraving: the engraving view, else the colorway view).
  virtual void Attach(IPattern* design, bool engraving) = 0;
  // Shown without taking the focus from the view.
  virtual void Show() = 0;
  virtual bool IsShown() const = 0;
  // Lets go of the controls and the design, and with removeCommandObserver stops observing the
  // command; the window then goes.
  virtual void Close(bool removeCommandObserver) = 0;
  // After a job run ended (the command's ThreadTerminated).
  virtual void RefreshCurrentPackage() = 0;
  virtual void UpdatePackageSelection() = 0;
  // The value pick's target: the current package and its page's current screen, while the page
  // is shown and a screen is current.
  virtual bool PickTarget(unsigned short* package, short* screen) const = 0;
  // The values picked in the view (none: the pick ended) for the current package item.
  virtual void SetControlColor(const unsigned short* values, int count) = 0;
  virtual QWidget* widget() = 0;
};

// dialogMode: 0 docked in parent, 1 the add-colour-information window, 2 the print preview's.
// Throws CVeyraException when the window cannot be made.
using ColorInfoWindowMaker = std::unique_ptr<ColorInfoWindow> (*)(CColorInfoModifier& command, int dialogMode,
                                                                  QWidget* parent);
void SetColorInfoWindowMaker(ColorInfoWindowMaker maker);
ColorInfoWindowMaker GetColorInfoWindowMaker();

}  // namespace veyra::colorinfo
