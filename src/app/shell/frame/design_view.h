#pragma once
// What the main frame asks of a design view. The design views derive from it; until they
// exist, the frame's tests use a small view of their own.
#include <QWidget>

struct IPattern;
struct IVeyraView;

namespace veyra::shell {

class CommandTarget;

class CVeyraView : public QWidget {
 public:
  using QWidget::QWidget;

  // The view's IVeyraView sub-object (no reference for the caller).
  virtual IVeyraView* veyraView() = 0;
  // The design of the view's document (no reference), null without a document.
  virtual IPattern* pattern() = 0;
  // The document's stop on the road of a command, or null.
  virtual CommandTarget* documentTarget() { return nullptr; }

  virtual bool PrepareForCommand(int moduleNr, int startMode) {
    (void)moduleNr;
    (void)startMode;
    return true;
  }
  virtual bool IsInitialized() { return false; }
  virtual bool IsDesignReady() { return false; }
  virtual bool CanCopySelection() { return false; }
  // A view busy with its own work (rendering, a data check) takes no ruler switch.
  virtual bool IsBusy() { return false; }
  // The general settings changed (the setup sheet's Apply).
  virtual void ReloadGeneralSettings() {}
  // The display settings changed: read them again and redraw.
  virtual void ApplyDisplaySettings() { update(); }
  virtual void PasteIntoDesign() {}
  // The frame has just filled the drop-down list of the design's done (or undone) commands.
  virtual void commandListShown(bool done) { (void)done; }
  // View message 0x50B: refresh the vector-information window.
  virtual void RefreshVectorInfo() {}
  // Command 35005: the view's magnifier, when it has one, follows the cursor or stops.
  virtual void ToggleMagnifierFollow() {}
  // The selection options: the user chose a combination mode, or asked to grow or shrink the
  // selection by *amount (read when the call runs; negative shrinks).
  virtual void OnSelectionModeChanged() {}
  virtual void OnGrowShrink(int* amount) { (void)amount; }

  // Colour-information flags; the frame reads and writes them.
  bool colorInfoEnabled = false;
  bool colorInfoShown = false;
  bool printPreviewColorInfoShown = false;
};

}  // namespace veyra::shell
