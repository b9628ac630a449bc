#pragma once
// The frame's selection-option window as the frame and the design views see it: the options
// the selection tools read when they select, and the states the views set on it.
namespace veyra::shell {

class SelectionOptions {
 public:
  virtual void SetResolution(double pixelsPerMm) = 0;
  virtual void Enable(bool enable) = 0;
  virtual void LockEdit(bool lock) = 0;
  virtual void EnableForTool(bool tool) = 0;
  // Shows a mode on the buttons (the keys held) without changing the chosen one.
  virtual void SetMode(int mode) = 0;
  // The combination mode the user chose, 0 to 3.
  virtual int mode() const = 0;
  // Design pixels; 0 while the value option is off.
  virtual int GetValue() = 0;
  virtual int GetSliderValue() const = 0;
  virtual int GetAmount() const = 0;
  virtual bool IsChecked() = 0;

 protected:
  ~SelectionOptions() = default;
};

}  // namespace veyra::shell
