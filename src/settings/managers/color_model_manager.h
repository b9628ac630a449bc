#pragma once
// The colour model in which colour fields show their values, for the whole process. It is
// read from the settings store when the manager is first used; a change is stored and
// announced (ObserverEvent_ColorModelChanged) so that every field follows at once.
// The getter is safe on any thread; the setter belongs to the UI thread.
#include <atomic>

#include "framework/interfaces/general_settings.h"
#include "framework/observer_impl.h"

class GColorModelManager : public CObserverEmbedded<GColorModelManager> {
 public:
  // The instance, created on first use. Throws CVeyraException when the settings fail.
  static GColorModelManager* Instance();
  // Deletes the instance if there is one; always true.
  static bool DestroyInstance();

  _EColorModel GetColorModel() const { return model_.load(std::memory_order_relaxed); }
  // An unchanged model does nothing. Without a settings store it changes in memory only.
  void SetColorModel(_EColorModel u_eColorModel);

  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }

 protected:
  GColorModelManager();
  ~GColorModelManager() override;

 private:
  static std::atomic<GColorModelManager*> tpInstance;
  std::atomic<_EColorModel> model_{ColorModel_LAB};
};
