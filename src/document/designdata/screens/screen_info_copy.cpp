// Copying the screens of one header into another, through the destination's interfaces.
#include <cstring>

#include "document/designdata/error_numbers.h"
#include "document/designdata/screens/screen_info_header.h"
#include "platform/class_table.h"

namespace veyra::designdata {

// Here to and dst are two interfaces of one destination. AddScreen has to come first, as the
// setters after it address the new screen by i. That number fits only while the destination holds
// exactly i screens, which is why CopyTo goes through them in ascending order.
void CScreenInfoHeader::copyScreen(unsigned short i, IScreenInfoHeader* to, IScreenInfo* dst) {
  CScreenInfo& s = *screens_[i];
  const CScreenInfo::Values& v = s.values();
  const ScreenSimulation& m = s.simulation();
  auto check = [&](HRESULT hr) { VEYRA_CHECK(hr, dst); };
  VEYRA_CHECK(to->AddScreen(s.GetNrOfShades(), s.GetImageModelPosition(0)), to);
  const unsigned short packages = nrOfPackages();
  // Package 0 went in with AddScreen, so the loop starts at 1. Packages in which the screen has no
  // model are passed over.
  for (unsigned short p = 1; p < packages; ++p)
    if (s.GetImageModelPosition(p) != CScreenInfo::kNoModel)
      check(dst->AddScreenToPackage(i, p, s.GetImageModelPosition(p)));
  check(dst->SetName(i, s.GetName()));
  check(dst->SetProductionNameAndDevice(i, _ETypeOfOutputDevice(s.GetTypeOfDevice()), v.productionCustomer,
                                        v.productionName));
  check(dst->SelectForPrinting(i, char(v.selected)));
  check(dst->SetPPApproved(i, char(v.ppApproved)));
  check(dst->SetTypeOfDevice(i, _ETypeOfOutputDevice(s.GetTypeOfDevice())));
  check(dst->SetScreen(i, v.screenType, v.mesh));
  check(dst->SetMeshlow(i, v.openArea));
  check(dst->SetBaseColor(i, s.GetBaseColor()));
  std::vector<char> protect = s.GetProtect(1), mark = s.GetMark(1);
  check(dst->SetProtect(i, 1, int(protect.size()), protect.data()));
  check(dst->SetMark(i, 1, int(mark.size()), mark.data(), 0));
  // The same k picks the kind on both sides: 1 for the endless parameters, 0 for the others. A
  // kind that either side lacks is skipped without an error.
  for (int k = 1; k >= 0; --k) {
    ComPtr<IOutputParam> into;
    check(k ? dst->GetEndless(i, into.ReleaseAndGetAddressOf())
            : dst->GetNoneEndless(i, into.ReleaseAndGetAddressOf()));
    if (IOutputParam* from = s.outputParam(k); from && into) VEYRA_CHECK(from->CopyTo(into.Get()), from);
  }
  check(dst->SetShowProtect(i, char(v.showProtect)));
  check(dst->SetShowMark(i, char(v.showMark), 0));
  check(dst->SetSimulationStatus(i, char(m.status)));
  check(dst->SetSimulationName(i, m.customer, m.name));
  check(dst->SetRasterSimulationParameter(i, char(m.rasterStatus), m.rasterAngle, m.rasterSize, m.rasterMode,
                                          m.rasterLevel, m.randomLow, m.randomHigh));
  check(dst->SetSimRasterGraphMode(i, m.graphMode));
  std::vector<std::uint16_t> graph = m.graph, spline = m.splinePoints;
  check(dst->SetSimRasterGraph(i, int(graph.size()), graph.data()));
  // The spline is a flat list with two values to a point, so 6 values are passed as 3 points.
  check(dst->SetSimSplinePointsForRaster(i, std::uint16_t(spline.size() / 2), spline.data()));
  check(dst->SetContourSimulationParameter(i, char(m.contourStatus), m.contourWidening));
  check(dst->SetCMYKProperty(i, v.cmyk, 0, 1));
  check(dst->SetProductionPreProcessing(i, v.preProcessing));
  // A destination without tint curves shows the screen as its colour spread by its value.
  ComPtr<IScreenTintCurve> tints;
  // Three floats make one entry of the curve, so 12 floats are passed with a count of 4. An empty
  // curve is not sent at all.
  if (const std::vector<float>& curve = s.GetTintCurve();
      !curve.empty() && SUCCEEDED(queryInterface(dst, &tints)) && tints)
    check(tints->SetTintCurve(i, static_cast<unsigned short>(curve.size() / 3), curve.data()));
}

// The destination is expected empty: its screens are then addressed by the same numbers.
HRESULT CScreenInfoHeader::CopyTo(IScreenInfoHeader* to) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(to);
  ComPtr<IScreenInfo> dst;
  VEYRA_CHECK(queryInterface(to, &dst), to);
  char ok = 0;
  // A driver setting that differs from the destination's earlier one is reported through ok and
  // does not stop the copy; only a failed HRESULT does.
  VEYRA_CHECK(to->SetPrinterDriverName(printerDriver_, simulationResolution_, spotSizeFactor_, &ok), to);
  for (unsigned short i = 0; i < n_; ++i) copyScreen(i, to, dst.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Creates a new header, ties it to the given pattern and colour information through Create, then
// fills it with CopyTo. The out pointer stays null until all of this has succeeded; on a throw the
// ComPtr releases the half-filled copy.
HRESULT CScreenInfoHeader::Clone(IScreenInfoHeader** out, IPattern* pattern, IColorInfo* colorInfo) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  *out = nullptr;
  HRESULT hr = S_OK;
  ComPtr<IScreenInfoHeader> copy = createInstance<IScreenInfoHeader>(CLSID_ScreenInfoHeader, &hr);
  if (!copy) VEYRA_THROW(CVeyraException::Unexpected);
  ComPtr<IVeyraCreate> create;
  VEYRA_CHECK(queryInterface(copy.Get(), &create), copy.Get());
  // The layout must match what Create reads: the pattern pointer first and the colour information
  // right behind it, 16 bytes with 8-byte pointers.
  unsigned char info[sizeof pattern + sizeof colorInfo];
  std::memcpy(info, &pattern, sizeof pattern);
  std::memcpy(info + sizeof pattern, &colorInfo, sizeof colorInfo);
  VEYRA_CHECK(create->Create(info, sizeof info), create.Get());
  VEYRA_CHECK(CopyTo(copy.Get()), static_cast<IScreenInfoHeader*>(this));
  *out = copy.Detach();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::designdata
