// The jobs of the output and simulation parameter dialogs: a screen's (or a package's)
// output, raster and simulation values.
#include "color_info_job_recorder.h"
#include "error_numbers.h"
#include "framework/veyra_exception.h"
#include "job_writer_p.h"

namespace veyra::colorinfo {
namespace {

// The values go out without names or tags, so their order and widths are the format: moving,
// adding or resizing one changes how the values after it are read.
void writeOutput(JobWriter& w, _ETypeOfOutputDevice device, const _SimpleBrevannicStruct& o) {
  for (const double v : {o.dbRepeatWidth, o.dbRepeatHeight, o.dbDrop, o.dbBeginAt}) w.f64(v);
  // The layout depends on the device: an endless-less device has two doubles here, the others a
  // single unsigned number. A reader can tell which because recordOutputParams writes the device
  // before this block.
  if (device == TypeOfOutputDevice_NoneEndless) {
    w.f64(o.dbHeight);
    w.f64(o.dbStartY);
  } else {
    w.u32(o.uiRepCircum);
  }
  for (const double v : {o.dbCircumference, o.dbWidth, o.dbStartX}) w.f64(v);
  w.i32(o.eOutputMode);
  for (const double v : {o.dbSpeed, o.dbFocus, o.dbPower, o.dbEngravingDepth, o.dbPulselength}) w.f64(v);
  w.i32(o.eEngravingMode);
  w.i32(o.ePrintMediumMode);
  w.f64(o.dbThickness);
  w.text(o.bstrPrintMaterial);
  w.i32(o.eProductionPreProcessing);
  for (const double v : {o.dbFlexoDepth, o.dbFlexoFirstStep, o.dbFlexoPlateau, o.dbFlexoAngle, o.dbFlexoDistortionX,
                         o.dbFlexoDistortionY})
    w.f64(v);
}

// The graph and the spline table vary in length. requireSplineTable must have passed both before
// this is called.
void writeRaster(JobWriter& w, const _SimpleRasterParameterStruct& r) {
  w.shorts(r.graph);
  w.i32(r.eRasterGraphMode);
  w.pointTable(r.splinePoints);
  w.i32(r.eRasterMode);
  w.i32(r.eRasterCorrection);
  for (const double v : {r.dbRasterSize, r.dbRasterAngle, r.dbRasterLevel, r.dbHRes, r.dbVRes}) w.f64(v);
  w.u8(static_cast<unsigned char>(r.boApproved));
  w.i32(r.eScreenType);
  w.u16(r.usMesh);
  w.text(r.bstrDotFilename);
  w.f64(r.dbFormFactor);
  w.f32(r.flMinDot);
  w.f32(r.flMaxDot);
}

// A spline table holds two values a point: an odd count has no point count that fits.
void requireSplineTable(const std::vector<unsigned short>& graph, const std::vector<unsigned short>& spline) {
  requireCount16(graph.size());
  // The spline table is counted in points, not values: 10 values are 5 points. The division drops
  // a remainder, 7 / 2 being 3, which is why the odd count is tested separately below.
  requireCount16(spline.size() / 2);
  if (spline.size() % 2)
    VEYRA_THROW_TEXT(err::BadJobArgument,
                     QStringLiteral("A spline table of %1 values has half a point.").arg(spline.size()));
}

}  // namespace

// Shared by jobs whose nr is a screen and jobs whose nr is a package; only the code tells them
// apart.
void CColorInfoJobRecorder::recordOutputParams(int code, unsigned short nr, unsigned char useProdCalib,
                                               const QString& customer, const QString& prodCalib,
                                               _ETypeOfOutputDevice device, const _SimpleBrevannicStruct& output,
                                               const _SimpleRasterParameterStruct& raster) {
  // Checked before record is called, so a table that does not fit throws before a value of the job
  // is written.
  requireSplineTable(raster.graph, raster.splinePoints);
  record(code, [&](JobWriter& w) {
    w.u16(nr);
    w.u8(useProdCalib);
    w.text(customer);
    w.text(prodCalib);
    w.i32(device);
    writeOutput(w, device, output);
    writeRaster(w, raster);
  });
}

// Works as recordOutputParams does, but the device is a text and does not change the layout.
void CColorInfoJobRecorder::recordSimulationParams(int code, unsigned short nr, const QString& customer,
                                                   const QString& simulation, const QString& device, double deviceRes,
                                                   int spotSizeFactor, const _SimpleSimulationParameterStruct& s) {
  requireSplineTable(s.graph, s.splinePoints);
  record(code, [&](JobWriter& w) {
    w.u16(nr);
    w.text(customer);
    w.text(simulation);
    w.text(device);
    w.f64(deviceRes);
    w.i32(spotSizeFactor);
    w.i32(s.eSimRasterMode);
    for (const double v : {s.dbSimRasterLevel, s.dbSimRasterLines, s.dbSimRasterAngle}) w.f64(v);
    w.shorts(s.graph);
    w.pointTable(s.splinePoints);
    // The graph mode follows both tables here, while writeRaster puts it between them. The two
    // orders are separate formats.
    w.i32(s.eSimRasterGraphMode);
    w.u8(static_cast<unsigned char>(s.boSimStructure));
    w.i32(s.inSimRandomLow);
    w.i32(s.inSimRandomHigh);
    w.u8(static_cast<unsigned char>(s.boSimContour));
    w.f64(s.dbSimContourValue);
  });
}

}  // namespace veyra::colorinfo
