#pragma once
// The Ravelin archive reader: a colour-indexed picture, a grey or a two-level separation in
// a fixed layout with run-length coded lines found through a line offset table, so that
// lines may be asked in any order. Grey and indexed lines are stored mirrored.
#include <span>

#include "framework/interfaces/line_copier.h"
#include "framework/interfaces/line_data.h"
#include "platform/com_ptr.h"
#include "ravelin_reader.h"

namespace veyra::import {

// The runs of a grey or indexed line (0xFA v: v to the end; 0xFD v lo hi and 0xFE v n: that
// many of v; any other byte itself) into line, each run cut at its end; answers the pixels
// written. An operator without its operands ends the line.
std::size_t decodeRavelinRuns(std::span<const std::uint8_t> bytes, std::span<std::uint8_t> line);
// The packed bits of a two-level line (0x00 n and 0xFF n: n bytes of it; any other byte
// itself); more packed bytes than packed holds is error 4164 naming the file.
void decodeRavelinPacked(std::span<const std::uint8_t> bytes, std::span<std::uint8_t> packed, const QString& file);

class CImportFilterRavelinArchive : public CImportFilterRavelin {
 public:
  CImportFilterRavelinArchive(CImportFilter& owner, const QString& path);
  ~CImportFilterRavelinArchive() override;

 protected:
  void OnReadImportHeader() override;
  void OnPreImportLines() override;
  void OnImportLine(unsigned int line, ILineData* data, unsigned int subThread, unsigned int turn, short screen,
                    char* compressError) override;
  void OnCreationMode(_EHalftoneMode* halftone, _ECompressMode* compress, char* isVirtual) override;
  _ECompressMode GetScreenCompressMode(unsigned short) override { return CompressMode_Compressed; }
  void LoadLabColorList() override;
  void LoadOverview() override;
  void TransferRemarks() override;
  void FillGreyTable(std::vector<std::uint16_t>& table) override;
  void FillCalibratedGreyTable(std::vector<std::uint16_t>& table) override;

 private:
  void fillDocumentHeader();
  void readOffsets();
  void createLineTools();
  // Reads the stored bytes of the line into compressed_ and answers their count.
  std::size_t readStoredLine(unsigned int line);
  void decodeInto(std::uint8_t* pixels, std::size_t count, unsigned bytesPerPixel);

  CRavelinArchiveHeader archive_;
  CRavelinArchiveIndex index_;
  std::vector<std::uint64_t> offsets_;  // width + 1
  ComPtr<ILineData> temporary_;
  ComPtr<ILineFlipper> flipper_;
  std::vector<std::uint8_t> compressed_, packed_, values_;
};

std::unique_ptr<CImportFilterBase> makeRavelinArchiveReader(CImportFilter& owner, const QString& path,
                                                            const _structImportParameters& record);

}  // namespace veyra::import
