#pragma once
// The colour-information command's job recorder. Each edit in the command's dialogs becomes
// one job, written from position 0 of the in-memory archive "ColorInfoJobs": the job code,
// its arguments, then the trailer of the dialogs' state (job_trailer.h). The archive is not
// shortened first: a shorter job leaves the tail of the previous one after its trailer,
// which the reader never reaches. The command replays the job from the archive it borrows
// (archive()); as its parameter set the recorder stores the archive's bytes and the job code.
//
// Arguments are checked before the first byte is written: a null or foreign tag object, a
// missing design or polygon is error 7, a list longer than its count field error 6, and the
// archive and the job code stay as they were. All values go little-endian through the
// archiver's typed calls. A null string is written as count 0, so it reads back empty.
//
// No lock of its own: the dialogs record on the user-interface thread, and the command holds
// its object lock where the worker reads the archive.
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "framework/interfaces/output_device_type.h"
#include "framework/interfaces/output_param_records.h"
#include "job_trailer.h"
#include "platform/com_ptr.h"
#include "plugins/base/parameter.h"

class CBinFileArchiver;
struct ICoordPolygon;
struct IPattern;
struct ITagObject;

namespace veyra::colorinfo {

class JobWriter;

class CColorInfoJobRecorder final : public CParameter {
 public:
  CColorInfoJobRecorder(CPlugInImpl& plugIn, ColorInfoJobSource& command);
  ~CColorInfoJobRecorder() override;

  int jobCode() const { return jobCode_; }
  // Whether a loaded job rewrites pixels; once set, it stays set.
  bool isPixelJob() const { return pixelJob_; }
  CBinFileArchiver& archive() const { return *archive_; }

  // Overwrites the code at the head of the archive only; the stored code, the arguments
  // and the trailer stay.
  void WriteJobCode(int code);

  // Tag objects (base colours and other design data) are written as their own records.
  void RecordJob1(const QString& a1, unsigned short a2, int a3, IUnknown* a4, int a5, bool a6, bool a7,
                  unsigned char a8, unsigned short a9, unsigned char a10);
  void RecordJob2(IUnknown* a1);
  void RecordJob3(unsigned short a1, unsigned short a2) { recordU16Pair(3, a1, a2); }
  void RecordJob4(unsigned short a1, const std::vector<int>& a2);
  void RecordJob5(unsigned short a1, short a2);
  void RecordJob6() { recordEmpty(6); }
  void RecordJob7(unsigned short a1, unsigned short a2, IUnknown* a3, unsigned char a4, unsigned short a5);
  void RecordJob9(unsigned short a1) { recordU16(9, a1); }
  void RecordJob10(const QString& a1, unsigned short a2);
  void RecordJob11(unsigned short a1) { recordU16(11, a1); }
  void RecordJob12(unsigned short a1) { recordU16(12, a1); }
  void RecordJob14(unsigned short a1) { recordU16(14, a1); }
  void RecordJob15(unsigned short a1) { recordU16(15, a1); }
  void RecordJob16(unsigned short a1) { recordU16(16, a1); }
  void RecordJob17(unsigned short a1, unsigned short a2) { recordU16Pair(17, a1, a2); }
  void RecordJob18(unsigned short a1, unsigned short a2) { recordU16Pair(18, a1, a2); }
  void RecordJob19(unsigned short a1, unsigned short a2) { recordU16Pair(19, a1, a2); }
  void RecordJob20(unsigned short a1, unsigned short a2, unsigned char a3, unsigned short a4);
  // The pairs run over the second list; the first must be at least as long.
  void RecordJob21(unsigned short a1, unsigned char a2, const std::vector<int>& first, const std::vector<int>& second);
  void RecordJob22(unsigned short a1, unsigned char a2, unsigned short a3);
  void RecordJob26(unsigned short a1, const QString& a2) { recordU16Text(26, a1, a2); }
  void RecordJob27(unsigned short a1, const QString& a2) { recordU16Text(27, a1, a2); }
  void RecordJob29(unsigned int flags, unsigned short a2, unsigned short a3, IUnknown* a4, const QString& a5,
                   unsigned char a6, unsigned short a7, unsigned char a8, unsigned short a9, unsigned short a10);
  void RecordJob30(unsigned int flags, unsigned short a2, const QString& a3, unsigned char a4, unsigned short a5);
  void RecordJob31(unsigned int flags, unsigned short a2, const QString& a3, unsigned char a4);
  // The value table's count is its size.
  void RecordJob32(unsigned short a1, unsigned short a2, const std::vector<unsigned short>& values, unsigned short a5) {
    recordValueTable(32, a1, a2, values, a5);
  }
  void RecordJob33(unsigned short a1, unsigned short a2, short a3);
  void RecordJob34(unsigned short a1) { recordU16(34, a1); }
  void RecordJob35(unsigned short a1, unsigned short a2, unsigned short a3);
  void RecordJob36(unsigned short a2, const std::vector<int>& a3, unsigned short a7);
  // Output parameters of one screen (37) or of every screen of a package (38).
  void RecordJob37(unsigned short screen, unsigned char useProdCalib, const QString& customer, const QString& prodCalib,
                   _ETypeOfOutputDevice device, const _SimpleBrevannicStruct& output,
                   const _SimpleRasterParameterStruct& raster) {
    recordOutputParams(37, screen, useProdCalib, customer, prodCalib, device, output, raster);
  }
  void RecordJob38(unsigned short package, unsigned char useProdCalib, const QString& customer,
                   const QString& prodCalib, _ETypeOfOutputDevice device, const _SimpleBrevannicStruct& output,
                   const _SimpleRasterParameterStruct& raster) {
    recordOutputParams(38, package, useProdCalib, customer, prodCalib, device, output, raster);
  }
  void RecordJob39() { recordEmpty(39); }
  void RecordJob40(unsigned short a1, unsigned short a2) { recordU16Pair(40, a1, a2); }
  void RecordJob41(unsigned short a1, unsigned short a2, IUnknown* a3, unsigned short a4, unsigned short a5,
                   IUnknown* a6);
  void RecordJob42(short a1, short a2);
  // a1's path (its name) is written after a2.
  void RecordJob43(IPattern* a1, const QString& a2, unsigned short a3);
  // The polygon is written for every selection mode but 4, which needs none.
  void RecordJob44(ICoordPolygon* a1, int mode, int value);
  void RecordJob45(unsigned short a1, unsigned short a2, int a3, bool a4);
  void RecordJob46(unsigned int a1, unsigned int a2, unsigned char a3, int a4, int a5, int a6);
  void RecordJob47() { recordEmpty(47); }
  void RecordJob48(unsigned short a1, unsigned short a2, const std::vector<unsigned short>& values, unsigned short a5) {
    recordValueTable(48, a1, a2, values, a5);
  }
  // Followed by the pixel width of design 1.
  void RecordJob49(short a1, unsigned char a2, unsigned short a3);
  void RecordJob50() { recordEmpty(50); }
  void RecordJob51(bool a1);
  // Simulation parameters of one screen (52) or of every screen of a package (53).
  void RecordJob52(unsigned short screen, const QString& customer, const QString& simulation, const QString& device,
                   double deviceRes, int spotSizeFactor, const _SimpleSimulationParameterStruct& sim) {
    recordSimulationParams(52, screen, customer, simulation, device, deviceRes, spotSizeFactor, sim);
  }
  void RecordJob53(unsigned short package, const QString& customer, const QString& simulation, const QString& device,
                   double deviceRes, int spotSizeFactor, const _SimpleSimulationParameterStruct& sim) {
    recordSimulationParams(53, package, customer, simulation, device, deviceRes, spotSizeFactor, sim);
  }
  void RecordJob54(unsigned short a1, int a2);
  void RecordJob55(const QString& a1);
  void RecordJob56(unsigned short a1) { recordU16(56, a1); }
  void RecordJob57(IPattern* a1, unsigned short a2, unsigned short a3, short a4);
  void RecordJob58(int a1);

 private:
  using Arguments = std::function<void(JobWriter&)>;

  // Archive record: the destination path (base), the archive's bytes, the job code.
  void SaveValues() override;
  void LoadValues() override;

  // Writes code, arguments and trailer from position 0. With an end offset, its 8 bytes
  // follow the code and are filled with the trailer's position.
  void record(int code, const Arguments& arguments, bool withEndOffset = false);
  void writeTrailer(JobWriter& w);
  void fillArchive(const char* bytes, std::uint64_t size);

  void recordEmpty(int code);
  void recordU16(int code, unsigned short a1);
  void recordU16Pair(int code, unsigned short a1, unsigned short a2);
  void recordU16Text(int code, unsigned short a1, const QString& a2);
  void recordValueTable(int code, unsigned short a1, unsigned short a2, const std::vector<unsigned short>& values,
                        unsigned short a5);
  void recordOutputParams(int code, unsigned short nr, unsigned char useProdCalib, const QString& customer,
                          const QString& prodCalib, _ETypeOfOutputDevice device, const _SimpleBrevannicStruct& output,
                          const _SimpleRasterParameterStruct& raster);
  void recordSimulationParams(int code, unsigned short nr, const QString& customer, const QString& simulation,
                              const QString& device, double deviceRes, int spotSizeFactor,
                              const _SimpleSimulationParameterStruct& sim);

  ColorInfoJobSource& command_;
  int jobCode_ = 0;
  bool pixelJob_ = false;
  ComPtr<CBinFileArchiver> archive_;
};

}  // namespace veyra::colorinfo
