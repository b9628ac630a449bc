#pragma once
// Everything known about one screen apart from its pixels, with its three stored forms
// (current, 3.00, legacy) and its two output parameter sets, components of their own that it
// creates with the design and writes behind its body.
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "document/designdata/output/output_param.h"
#include "document/designdata/output/output_param_record.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/screen_info_types.h"
#include "platform/com_ptr.h"
#include "platform/guid.h"
#include "tagfile/tag_file_object.h"

namespace veyra::designdata {

// What a new screen takes from its design, the settings and the output device in use.
struct ScreenSetup {
  IPattern* pattern = nullptr;  // the design the sets belong to; without one the record has none
  DesignGeometry design;
  int deviceType = TypeOfOutputDevice_NoneEndless;  // 0..2; 2 is kept as 1
  _EScreenType endlessScreenType = ScreenType_Flat, finiteScreenType = ScreenType_Flat;
  unsigned int endlessMesh = 0, finiteMesh = 0;
  QString backgroundName = QStringLiteral("Background");
};

struct PackageEntry {
  std::uint16_t package = 0, model = 0;
  friend bool operator==(const PackageEntry&, const PackageEntry&) = default;
};

// The colour simulation block of a screen.
struct ScreenSimulation {
  std::uint8_t status = 0;
  QString name, customer;
  double rasterAngle = 0, rasterSize = 0;
  _ERasterMode rasterMode = RasterMode_Magenta;
  double rasterLevel = 0;
  std::vector<std::uint16_t> graph;
  _ERasterGraphMode graphMode = RasterGraphMode_Normal;
  std::vector<std::uint16_t> splinePoints;  // pairs
  std::uint8_t rasterStatus = 0;
  std::int32_t randomLow = 127, randomHigh = 127;
  std::uint8_t contourStatus = 0;
  std::int32_t reserved = -1;
  double contourWidening = -1.0;
};

class CScreenInfoObserver;

// Whether the samples (three values each) are a tint curve a screen can keep: their number
// within IScreenTintCurve's bounds, every value finite and within 0..200.
bool tintCurveFits(const float* xyz, std::size_t samples);

class CScreenInfo : public CTagFileObject {
 public:
  static constexpr short kMainID = 17084;
  static constexpr short kSubID = 10;
  static constexpr short kVersion = 107;
  static constexpr short kLegacyVersion = 102;
  static constexpr int kNameUnits = 20, kProductionUnits = 32;
  static constexpr int kMaxShades = 4096;
  static constexpr std::uint16_t kNoModel = 0xFFFF;

  // model: the model carrying the screen in package 0; -1 or kNoModel (the interface's 16-bit
  // form of -1) for none, which leaves the record without package entries.
  CScreenInfo(const ScreenSetup& setup, unsigned short screen, unsigned short shades, int model);
  // The output parameter sets ask the record for its shades: it stays where it is.
  ~CScreenInfo() override;
  CScreenInfo(const CScreenInfo&) = delete;
  CScreenInfo& operator=(const CScreenInfo&) = delete;

  // --- numbering and names ---
  void SetScreenNr(unsigned short nr);
  void SetScreenNrOnly(unsigned short nr) { screen_ = nr; }
  unsigned short GetScreenNr() const { return screen_; }
  void SetName(const QString& name) { name_ = name; }
  const QString& GetName() const { return name_; }
  void MakeBackground();
  bool IsBackground() const { return background_; }

  // --- shades, protect and mark ---
  unsigned short GetNrOfShades() const { return shades_; }
  void SetNrOfShades(unsigned short n);
  void Protect(int shade, char flag);
  void Mark(int shade, char flag);
  char IsProtected(int shade) const;
  char IsMarked(int shade) const;
  // Whether anything changed; a size that does not fit the shades is error 5.
  bool SetProtect(char transparency, int size, const char* flags);
  bool SetMark(char transparency, int size, const char* flags);
  std::vector<char> GetProtect(char transparency) const;
  std::vector<char> GetMark(char transparency) const;
  bool HasProtectedShade() const;

  // --- packages ---
  std::uint16_t GetImageModelPosition(std::uint16_t package) const;
  void SetImageModelPosition(std::uint16_t package, std::uint16_t model);
  void AddScreenToPackage(std::uint16_t package, std::uint16_t model);
  void RemoveScreenFromPackage(std::uint16_t package);
  void ReplacePackageNr(std::uint16_t oldPackage, std::uint16_t newPackage);
  std::vector<std::uint16_t> GetInvolvedPackages() const;
  const std::vector<PackageEntry>& packages() const { return packages_; }
  void Set300Packages(std::vector<PackageEntry> entries) { packages300_ = std::move(entries); }

  // --- device, screen and the output parameter sets ---
  int GetTypeOfDevice() const { return device_; }
  // The set of the device in use (index = device type); null when the record has none.
  COutputParamRecord* current() const { return set(device_ == 0 ? 0 : 1); }
  // Throws 4260 when the record has no current set.
  COutputParamRecord& requireCurrent() const;
  // The set's values (index 0 non-endless, 1 endless); null when the record has none.
  COutputParamRecord* set(int index) const;
  // The set as the component it is; null when the record has none.
  IOutputParam* outputParam(int index) const;
  IOutputParam* currentOutputParam() const { return outputParam(device_ == 0 ? 0 : 1); }
  // The set with a reference added (null when missing); a null out pointer is error 7.
  void GetOutputParam(int index, IOutputParam** out) const;
  void SetOutputDefault();
  // Ends both sets (endless first); the owner calls it before it lets go of the record.
  void DestroyOutputParams();
  // The same on a failure path, where a set that refuses to end cannot be reported.
  void endSetsAfterFailure() noexcept;
  void SetScreenNrOfOutputParams(unsigned short nr);
  void SetScreen(_EScreenType type, unsigned int mesh);
  _EScreenType GetScreenType();
  unsigned int GetMesh();
  void SetProductionNameAndDevice(int device, const QString& customer, const QString& name);
  void SetTypeOfDevice(int device);
  // Only the device type (2 is kept as 1), as a calibration gives it.
  void SetTypeOfDeviceOnly(int device) { device_ = device ? 1 : 0; }

  // --- identification, base colour, legacy halftone table ---
  const GUID& GetScreenIdentification() const { return id_; }
  void ChangeScreenIdentification();
  void SetBaseColor(IBaseColor* c) { baseColor_ = c; }
  IBaseColor* GetBaseColor() const { return baseColor_.Get(); }
  // The tint curve (IScreenTintCurve): three XYZ values a sample, empty for none. Stored at the
  // end of the current form's body, only when there is one: older readers skip it by the
  // record's length, and a design without curves is written as before.
  void SetTintCurve(std::vector<float> xyz) { tintCurve_ = std::move(xyz); }
  const std::vector<float>& GetTintCurve() const { return tintCurve_; }
  // The legacy halftone entry of the shade; error 5 outside the table.
  std::uint16_t GetHalftoneValue(unsigned short shade) const;
  // Simulation graph: whether anything changed.
  bool SetSimRasterGraph(int size, const std::uint16_t* graph);

  // Plain values of the record.
  struct Values {
    QString productionCustomer, productionName, mismatchName;
    std::uint8_t selected = 1, ppApproved = 1, showProtect = 0, showMark = 0, wasRastered = 0;
    _EScreenType screenType = ScreenType_Flat;
    unsigned int mesh = 0;
    double openArea = 0;
    std::uint64_t nextOffset = 0;
    _ECMYKProperty cmyk = CMYKProperty_None;
    _EPPStatus ppStatus = PPStatus_Correct;
    _EProductionPreProcessing preProcessing = ProductionPreProcessing_None;
    bool stringConversionError = false;
  };
  Values& values() { return v_; }
  const Values& values() const { return v_; }
  ScreenSimulation& simulation() { return sim_; }
  const ScreenSimulation& simulation() const { return sim_; }
  double resX() const { return resX_; }

  // Installed by the owner: the production calibration check run after a load, and the
  // current set's graph from the bound calibration when the shades change.
  std::function<void(CScreenInfo&)> afterLoad, calibrateGraph;

  // --- stored forms ---
  std::uint64_t GetDeepSavedBytes() override;
  std::uint64_t GetDeepSavedBytes_3_00() override;
  void SaveAsTagObj(CBinFileArchiver* a) override;
  void LoadAsTagObj(CBinFileArchiver* a) override;
  void SaveAsTagObj_3_00(CBinFileArchiver* a) override;
  void ExtractAsTagXML(CXMLFileArchiver* a, unsigned short count, _XMLTagID* ids) override;
  std::uint64_t GetSavedBytes() override;
  std::uint64_t GetSavedBytes_3_00() override;
  // Writes the record's tag and then the tags of its stored output parameter sets.
  void SaveWithSets(CBinFileArchiver* a, _EVersionToSave v);

 private:
  bool legacyForm() const { return !(GetMainID() & kLength64Flag); }
  bool stored(int index) const;
  std::uint64_t setsBytes(bool form300);
  void placeSets(CBinFileArchiver* a, std::uint64_t body, bool form300);
  void saveSets(CBinFileArchiver* a, _EVersionToSave v);
  void saveFixed(CBinFileArchiver* a);
  void saveFlagsAndSimulation(CBinFileArchiver* a);
  void saveSimulation(CBinFileArchiver* a);
  void saveIdentification(CBinFileArchiver* a);
  void saveLegacy(CBinFileArchiver* a);
  void loadCurrent(CBinFileArchiver* a, std::uint64_t bodyEnd);
  void loadSimulation(CBinFileArchiver* a, std::uint64_t bodyEnd);
  void loadLegacy(CBinFileArchiver* a, std::uint64_t bodyEnd);
  void loadSets(CBinFileArchiver* a, bool deviceBelow2);
  void loadTintCurve(CBinFileArchiver* a, std::uint64_t bodyEnd);
  bool renewIdentification();
  void resizeFlags(std::size_t n);
  void createSets(IPattern* pattern);
  std::uint16_t legacyShadeCount() const;
  std::uint32_t legacyPreProcessingCode() const;

  ScreenSetup setup_;
  unsigned short screen_;
  unsigned short shades_;
  int device_ = 0;
  QString name_;
  std::vector<PackageEntry> packages_, packages300_;
  std::vector<char> protect_, mark_;
  std::uint32_t legacyCode_ = 1;
  std::vector<std::uint16_t> halftone_;  // legacy table; empty when never in the legacy form
  bool background_ = false;
  GUID id_{};
  ComPtr<IBaseColor> baseColor_;
  std::vector<float> tintCurve_;
  ComPtr<CScreenInfoObserver> observer_;
  std::array<ComPtr<COutputParam>, 2> sets_;
  // Offsets of the non-endless set, the endless set and its legacy copy.
  std::uint64_t offsets_[3] = {0, 0, 0};
  double resX_ = 0, resY_ = 0;
  Values v_;
  ScreenSimulation sim_;
};

// The ramp of a simulation graph: entry i = trunc(i x 4095 / (shades - 1)).
std::vector<std::uint16_t> simulationRamp(int shades);
// The stored level of the simulation and back.
std::uint16_t simulationLevelCode(double* level, int shades);
double simulationLevelFromCode(std::uint16_t code, int shades);
// A level as it will be stored: the level of its nearest code.
double simulationLevelOfCode(double level, int shades);

// A record made for the list but not in it yet. One that never gets there (a failed load or
// add) ends its sets as it goes: they observe the design, which would keep them otherwise.
class UnlistedScreen {
 public:
  explicit UnlistedScreen(std::unique_ptr<CScreenInfo> record) : record_(std::move(record)) {}
  UnlistedScreen(UnlistedScreen&&) = default;
  ~UnlistedScreen() {
    if (record_) record_->endSetsAfterFailure();
  }
  CScreenInfo* operator->() const { return record_.get(); }
  std::unique_ptr<CScreenInfo> list() { return std::move(record_); }

 private:
  std::unique_ptr<CScreenInfo> record_;
};

}  // namespace veyra::designdata
