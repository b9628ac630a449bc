#pragma once
// The parameter set of a function command as the host's parameter storage keeps it: the
// destination path first, then the derived set's own values, read back in the order they
// were written. The set is a member of its plug-in and does not hold a reference to it.
//
//   class CSharpenParameter final : public veyra::CParameter {
//     using CParameter::CParameter;
//     void SaveValues() override { plugIn().Fire_SaveLong(plugIn().ownHandle(), radius); }
//     void LoadValues() override { radius = plugIn().Fire_LoadLong(plugIn().ownHandle()); }
//    public:
//     int radius = 1;
//   };
namespace veyra {

class CPlugInImpl;

class CParameter {
 public:
  explicit CParameter(CPlugInImpl& plugIn) : plugIn_(plugIn) {}
  virtual ~CParameter() = default;
  CParameter(const CParameter&) = delete;
  CParameter& operator=(const CParameter&) = delete;

  // Saves the plug-in's destination path (its explicit one, else the default), then the
  // values. Failures raise CVeyraException (out of memory 1, anything else 3); when the
  // path cannot be saved, no value is.
  void SaveParameters();
  // Reads the path back into the plug-in as its explicit destination path (an empty one
  // leaves the default), then the values.
  void LoadParameters();

 protected:
  virtual void SaveValues() = 0;
  virtual void LoadValues() = 0;
  CPlugInImpl& plugIn() const { return plugIn_; }

 private:
  CPlugInImpl& plugIn_;
};

}  // namespace veyra
