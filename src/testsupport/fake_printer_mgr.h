#pragma once
// A fake of the application's printer manager: a list of printers (profile path, Lab or
// not), the last used one, and observers that hear of changes as the real manager tells
// them (ObserverEvent_LastUsedPrinterChanged, ObserverEvent_PrinterProfileChanged).
#include <QString>

#include <algorithm>
#include <vector>

#include "framework/interfaces/observer.h"
#include "framework/interfaces/printer_mgr.h"
#include "platform/com_object.h"
#include "services/service_registry/process_values.h"

namespace veyra::test {

// A printer that draws on the test's paint device, or a file printer with a page size,
// resolution and output name. The active profile is the ICC path unless set.
class FakePrinter : public ComObject<FakePrinter, IPrinter> {
 public:
  FakePrinter(QString path, bool lab) : path(std::move(path)), lab(lab) {}
  HRESULT GetPaintDevice(QPaintDevice** out) override {
    *out = device;
    return device ? S_OK : E_FAIL;
  }
  HRESULT IsFilePrinter(char* out) override {
    *out = filePrinter ? 1 : 0;
    return S_OK;
  }
  HRESULT GetResolutionDbDPI(double* x, double* y) override {
    *x = dpiX;
    *y = dpiY;
    return S_OK;
  }
  HRESULT IsLab(char* out) override {
    *out = lab ? 1 : 0;
    return S_OK;
  }
  HRESULT GetFilePixel(unsigned int* w, unsigned int* h) override {
    *w = pageWidth;
    *h = pageHeight;
    return S_OK;
  }
  HRESULT GetName(QString* out) override {
    *out = name;
    return S_OK;
  }
  HRESULT GetUseICC(char* out) override {
    *out = useICC ? 1 : 0;
    return S_OK;
  }
  HRESULT SetUseICC(char on) override {
    useICC = on != 0;
    return S_OK;
  }
  HRESULT SetICMProfile(const QString& p) override {
    path = p;
    return S_OK;
  }
  HRESULT GetPaperName(unsigned int, QString* out) override {
    *out = paperName;
    return S_OK;
  }
  HRESULT GetICMPath(QString* out) override {
    *out = path;
    return S_OK;
  }
  HRESULT GetActiveICMProfilePath(QString* out, char* own) override {
    *out = activeProfile.isNull() ? path : activeProfile;
    *own = ownProfile ? 1 : 0;
    return S_OK;
  }
  HRESULT GetDevModeRemote(QByteArray* out) override {
    *out = devMode;
    return S_OK;
  }
  QString path;
  QString name;
  bool lab = false;
  bool useICC = true;
  QByteArray devMode;
  QPaintDevice* device = nullptr;
  bool filePrinter = false;
  double dpiX = 254, dpiY = 254;
  unsigned int pageWidth = 0, pageHeight = 0;
  QString paperName;
  QString activeProfile;
  bool ownProfile = false;
};

class FakePrinterMgr : public ComObject<FakePrinterMgr, IPrinterMgr, IObserving> {
 public:
  // Printer number n is the n-th added.
  int addPrinter(const QString& profile, bool lab = false) {
    printers_.push_back(makeComObject<FakePrinter>(profile, lab));
    return int(printers_.size()) - 1;
  }
  void setLastUsed(int n) {
    lastUsed_ = n;
    InformObservers(ObserverEvent_LastUsedPrinterChanged, nullptr, 0);
  }
  void setProfile(int n, const QString& profile) {
    printers_.at(std::size_t(n))->path = profile;
    InformObservers(ObserverEvent_PrinterProfileChanged, nullptr, 0);
  }
  std::size_t observerCount() const { return sinks_.size(); }
  FakePrinter& printer(int n) { return *printers_.at(std::size_t(n)).Get(); }

  HRESULT LoadInstalledPrinters(unsigned int* out) override { return GetNrOfPrinters(out); }
  HRESULT GetNrOfPrinters(unsigned int* out) override {
    *out = unsigned(printers_.size());
    return S_OK;
  }
  HRESULT SetLastUsedPrinter(int n) override {
    setLastUsed(n);
    return S_OK;
  }
  HRESULT GetLastUsedPrinter(int* out) override {
    *out = lastUsed_;
    return S_OK;
  }
  HRESULT GetPrinterObj(unsigned int n, IPrinter** out) override {
    *out = nullptr;
    if (std::size_t(n) >= printers_.size()) return E_INVALIDARG;
    *out = ComPtr<IPrinter>(printers_[std::size_t(n)].Get()).Detach();
    return S_OK;
  }

  // Sinks are held without a reference, as the observer service holds them.
  HRESULT AddObserver(IObserverSink* sink) override {
    if (std::find(sinks_.begin(), sinks_.end(), sink) != sinks_.end()) return E_FAIL;
    sinks_.push_back(sink);
    return S_OK;
  }
  HRESULT RemoveObserver(IObserverSink* sink) override {
    const auto it = std::find(sinks_.begin(), sinks_.end(), sink);
    if (it == sinks_.end()) return E_FAIL;
    sinks_.erase(it);
    return S_OK;
  }
  HRESULT InformObservers(_EObserverEvent reason, unsigned char* data, int size) override {
    const std::vector<IObserverSink*> sinks = sinks_;
    for (IObserverSink* s : sinks) s->InformedAction(0, reason, data, size);
    return S_OK;
  }
  HRESULT EnableObserver() override { return S_OK; }
  HRESULT DisableObserver() override { return S_OK; }
  HRESULT ActivateArming() override { return S_OK; }
  HRESULT Disarm(_EObserverEvent, char*, int) override { return S_OK; }
  HRESULT RemoveAllObservers() override {
    sinks_.clear();
    return S_OK;
  }
  HRESULT TryRemoveObserver(IObserverSink* sink) override {
    RemoveObserver(sink);
    return S_OK;
  }
  HRESULT CopyObservers(IUnknown*) override { return E_NOTIMPL; }

 private:
  std::vector<ComPtr<FakePrinter>> printers_;
  std::vector<IObserverSink*> sinks_;
  int lastUsed_ = -1;
};

// Publishes a fake application interface on this thread whose printer manager is mgr;
// install accessor() as the application's printer-manager accessor. Undone at the end.
class FakeAppPrinters {
 public:
  explicit FakeAppPrinters(FakePrinterMgr* mgr) {
    current() = mgr;
    DllSetVeyraAppItf(reinterpret_cast<CVeyraAppItf*>(&current()));
  }
  ~FakeAppPrinters() {
    DllSetVeyraAppItf(nullptr);
    current() = nullptr;
  }
  FakeAppPrinters(const FakeAppPrinters&) = delete;
  FakeAppPrinters& operator=(const FakeAppPrinters&) = delete;
  static IPrinterMgr* accessor(CVeyraAppItf*) { return current(); }

 private:
  static FakePrinterMgr*& current() {
    static FakePrinterMgr* mgr = nullptr;
    return mgr;
  }
};

}  // namespace veyra::test
