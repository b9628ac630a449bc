/*
 * Keeps one recorded job as bytes in a memory archive that stays open as long as the recorder.
 * Each job method passes its code and a function that writes its arguments to record, which adds
 * the command's trailer behind them. SaveValues hands the finished bytes and the job code to the
 * plug-in's storage events, and LoadValues brings them back into the same archive. The order of
 * the writes is the record's layout, so changing it makes stored records unreadable to code that
 * expects the old order.
 */
#include "color_info_job_recorder.h"

#include <QtEndian>
#include <limits>
#include <memory>

#include "dialog_state_p.h"
#include "error_numbers.h"
#include "framework/interfaces/tag_object.h"
#include "job_writer_p.h"
#include "platform/memory.h"
#include "plugins/base/plugin_impl.h"
#include "tagfile/bin_archiver.h"

namespace veyra::colorinfo {
namespace {

// The loaded job code c and the flags at byte 4 of the loaded bytes decide.
bool rewritesPixels(int code, const char* bytes, std::uint64_t size) {
  // Codes 20 to 22 count whatever their arguments are; 29 and 30 depend on one flag bit each, a
  // different one for each code.
  if (code >= 20 && code <= 22) return true;
  // The flags take bytes 4 to 7, so a shorter record has none to test.
  if ((code != 29 && code != 30) || size < 8) return false;
  const quint32 flags = qFromLittleEndian<quint32>(bytes + 4);
  return (code == 30 && (flags & 0x10)) || (code == 29 && (flags & 0x100));
}

}  // namespace

CColorInfoJobRecorder::CColorInfoJobRecorder(CPlugInImpl& plugIn, ColorInfoJobSource& command)
    : CParameter(plugIn), command_(command) {
  archive_ = ComPtr<CBinFileArchiver>(static_cast<CBinFileArchiver*>(CArchiver::CreateArchiver(ArchiverType_Binary)));
  // Opened once here; recording, saving and loading all work on this one file.
  archive_->Open(QStringLiteral("ColorInfoJobs"), FileService_Memory, CFile::modeCreate);
}

CColorInfoJobRecorder::~CColorInfoJobRecorder() {
  // An exception that left a destructor would end the program.
  try {
    archive_->Close();
  } catch (...) {  // nothing of a memory file can be lost here
  }
}

// Replaces the code at the head of the bytes and leaves the rest. jobCode_ keeps its value, so
// SaveValues still stores the former code as the long.
void CColorInfoJobRecorder::WriteJobCode(int code) {
  archive_->Seek(0, 0);
  archive_->SaveValue(code);
}

// Writes the code, the arguments and the trailer, in that order. The arguments function runs
// before record returns, which is why the callers may capture their parameters by reference.
void CColorInfoJobRecorder::record(int code, const Arguments& arguments, bool withEndOffset) {
  jobCode_ = code;
  JobWriter w(*archive_);
  w.seek(0);
  w.i32(code);
  if (withEndOffset) {
    const std::uint64_t at = w.position();
    // Holds the place of the end offset, which is known only after the arguments are written. The
    // field starts at byte 4, right behind the code, and the arguments follow at byte 12.
    w.u64(0);
    arguments(w);
    const std::uint64_t end = w.position();
    w.seek(at);
    w.u64(end);
    // Back behind the arguments, or the trailer would overwrite them.
    w.seek(end);
  } else {
    arguments(w);
  }
  writeTrailer(w);
}

void CColorInfoJobRecorder::writeTrailer(JobWriter& w) {
  // Collected while recording, so the record holds the command's state of this moment and not that
  // of a later save.
  const JobTrailer t = command_.CollectJobTrailer();
  for (unsigned int i = 0; i < dialogstate::kBuffers; ++i) {
    const std::vector<unsigned char> buffer = dialogstate::Pack(t, i);
    // The size goes ahead of each buffer, so an empty one still leaves a 0 and the buffers after
    // it can be found.
    w.i32(static_cast<int>(buffer.size()));
    w.bytes(buffer.data(), static_cast<unsigned int>(buffer.size()));
  }
}

// The bytes are copied out: the archive keeps its block whatever the storage does.
void CColorInfoJobRecorder::SaveValues() {
  const std::uint64_t length = archive_->GetLength();
  // The save event takes the length as an unsigned int; a longer record would be cut by the cast.
  if (length > std::numeric_limits<unsigned int>::max())
    VEYRA_THROW_TEXT(err::BadJobArgument, QStringLiteral("The recorded job is larger than 4 GB."));
  std::vector<char> bytes(static_cast<std::size_t>(length));
  archive_->Seek(0, 0);
  // A short read throws before either event is fired, so no half record reaches the storage.
  if (archive_->LoadBuffer(bytes.data(), static_cast<UINT>(length)) != length) VEYRA_THROW(CVeyraException::Unexpected);
  plugIn().Fire_SaveBuffer(plugIn().ownHandle(), bytes.data(), static_cast<unsigned int>(length));
  // The long goes after the buffer, and LoadValues asks for the two in the same order.
  plugIn().Fire_SaveLong(plugIn().ownHandle(), jobCode_);
}

void CColorInfoJobRecorder::LoadValues() {
  char* raw = nullptr;
  unsigned int size = 0;
  plugIn().Fire_LoadBuffer(plugIn().ownHandle(), &raw, &size);
  // Takes over the loaded block at once, so that it is freed also when one of the checks below
  // throws.
  const std::unique_ptr<char, TaskMemFree> bytes(raw);
  if (size && !bytes) VEYRA_THROW(CVeyraException::NullPointer);
  const int code = plugIn().Fire_LoadLong(plugIn().ownHandle());
  fillArchive(bytes.get(), size);  // a damaged record stops here, before the pixel rule
  // Here the stored long decides, not the code at the head of the bytes. An empty record is
  // skipped even if its long is 20, 21 or 22.
  if (size && rewritesPixels(code, bytes.get(), size)) pixelJob_ = true;
}

// The job code is the one at the head of the bytes (the stored long can differ after
// WriteJobCode). An empty record is a command that recorded nothing; one too short for its
// job code is damaged and loads as no job.
void CColorInfoJobRecorder::fillArchive(const char* bytes, std::uint64_t size) {
  archive_->Seek(0, 0);
  // Drops the previous job entirely, otherwise a shorter record would keep the old tail behind it.
  archive_->SetLength(0);
  if (size == 0) {
    jobCode_ = 0;
    return;
  }
  if (size < sizeof(int)) {
    // Set before the throw, so that a caller who catches it finds no job instead of the previous
    // code.
    jobCode_ = 0;
    VEYRA_THROW_TEXT(err::BadJobArgument,
                     QStringLiteral("The recorded colour information job is cut short (%1 bytes).").arg(size));
  }
  archive_->SaveBuffer(bytes, static_cast<UINT>(size));
  archive_->Seek(0, 0);
  archive_->LoadValue(jobCode_);
  // Rewound once more, as reading the code moved the position past it.
  archive_->Seek(0, 0);
}

// --- the jobs ---------------------------------------------------------------------------

void CColorInfoJobRecorder::recordEmpty(int code) {
  // A job without arguments: the trailer follows the code directly.
  record(code, [](JobWriter&) {});
}

void CColorInfoJobRecorder::recordU16(int code, unsigned short a1) {
  record(code, [&](JobWriter& w) { w.u16(a1); });
}

void CColorInfoJobRecorder::recordU16Pair(int code, unsigned short a1, unsigned short a2) {
  record(code, [&](JobWriter& w) {
    w.u16(a1);
    w.u16(a2);
  });
}

void CColorInfoJobRecorder::recordU16Text(int code, unsigned short a1, const QString& a2) {
  record(code, [&](JobWriter& w) {
    w.u16(a1);
    w.text(a2);
  });
}

void CColorInfoJobRecorder::RecordJob1(const QString& a1, unsigned short a2, int a3, IUnknown* a4, int a5, bool a6,
                                       bool a7, unsigned char a8, unsigned short a9, unsigned char a10) {
  // Fetched before record starts: if this throws, the archive still holds the previous job
  // untouched. The other jobs that take an object do the same.
  const ComPtr<ITagObject> colour = requireTagObject(a4);
  record(1, [&](JobWriter& w) {
    w.u16(a2);
    w.i32(a3);
    w.i32(a5);
    w.boolean(a6);
    w.boolean(a7);
    // The length in UTF-16 units stands apart from its text, which follows after the fixed-size
    // values; "abc" gives 3 here.
    w.u32(static_cast<unsigned int>(a1.size()));
    w.u8(a8);
    w.u16(a9);
    w.u8(a10);
    w.units(a1);
    w.tag(colour.Get(), false);
  });
}

void CColorInfoJobRecorder::RecordJob2(IUnknown* a1) {
  const ComPtr<ITagObject> colour = requireTagObject(a1);
  record(2, [&](JobWriter& w) { w.tag(colour.Get(), false); });
}

void CColorInfoJobRecorder::RecordJob4(unsigned short a1, const std::vector<int>& a2) {
  record(4, [&](JobWriter& w) {
    w.u16(a1);
    w.ints(a2);
  });
}

void CColorInfoJobRecorder::RecordJob5(unsigned short a1, short a2) {
  record(5, [&](JobWriter& w) {
    w.u16(a1);
    w.i16(a2);
  });
}

void CColorInfoJobRecorder::RecordJob7(unsigned short a1, unsigned short a2, IUnknown* a3, unsigned char a4,
                                       unsigned short a5) {
  const ComPtr<ITagObject> colour = requireTagObject(a3);
  record(7, [&](JobWriter& w) {
    w.u16(a1);
    w.u16(a2);
    w.u8(a4);
    w.u16(a5);
    w.tag(colour.Get(), false);
  });
}

void CColorInfoJobRecorder::RecordJob10(const QString& a1, unsigned short a2) {
  record(10, [&](JobWriter& w) {
    // The number goes ahead of the text although the parameters come the other way round. The
    // writes set the layout, not the signature.
    w.u16(a2);
    w.text(a1);
  });
}

void CColorInfoJobRecorder::RecordJob20(unsigned short a1, unsigned short a2, unsigned char a3, unsigned short a4) {
  record(20, [&](JobWriter& w) {
    w.u16(a1);
    w.u16(a2);
    w.u8(a3);
    w.u16(a4);
  });
}

void CColorInfoJobRecorder::RecordJob21(unsigned short a1, unsigned char a2, const std::vector<int>& first,
                                        const std::vector<int>& second) {
  // The second list sets the count, so the first must be at least as long. The count is written as
  // an int, hence the upper limit.
  if (first.size() < second.size() || second.size() > std::size_t(std::numeric_limits<int>::max()))
    VEYRA_THROW_TEXT(err::BadJobArgument, QStringLiteral("The two lists of a value change differ in length."));
  record(21, [&](JobWriter& w) {
    w.u16(a1);
    w.u8(a2);
    w.i32(static_cast<int>(second.size()));
    // Written as pairs: {1, 2} and {7, 8} become 2, 1, 7, 2, 8.
    for (std::size_t i = 0; i < second.size(); ++i) {
      w.i32(first[i]);
      w.i32(second[i]);
    }
  });
}

void CColorInfoJobRecorder::RecordJob22(unsigned short a1, unsigned char a2, unsigned short a3) {
  record(22, [&](JobWriter& w) {
    w.u16(a1);
    w.u8(a2);
    w.u16(a3);
  });
}

void CColorInfoJobRecorder::RecordJob29(unsigned int flags, unsigned short a2, unsigned short a3, IUnknown* a4,
                                        const QString& a5, unsigned char a6, unsigned short a7, unsigned char a8,
                                        unsigned short a9, unsigned short a10) {
  const ComPtr<ITagObject> object = requireTagObject(a4);
  record(29, [&](JobWriter& w) {
    // The flags must stay first, directly behind the code, because rewritesPixels reads them at
    // byte 4 after loading.
    w.u32(flags);
    w.u16(a2);
    w.u16(a3);
    w.tag(object.Get(), true);
    w.text(a5);
    w.u8(a6);
    w.u16(a7);
    w.u8(a8);
    w.u16(a9);
    w.u16(a10);
  });
}

void CColorInfoJobRecorder::RecordJob30(unsigned int flags, unsigned short a2, const QString& a3, unsigned char a4,
                                        unsigned short a5) {
  record(30, [&](JobWriter& w) {
    // First for the same reason as in job 29.
    w.u32(flags);
    w.u16(a2);
    w.text(a3);
    w.u8(a4);
    w.u16(a5);
  });
}

void CColorInfoJobRecorder::RecordJob31(unsigned int flags, unsigned short a2, const QString& a3, unsigned char a4) {
  record(31, [&](JobWriter& w) {
    w.u32(flags);
    w.u16(a2);
    w.text(a3);
    w.u8(a4);
  });
}

void CColorInfoJobRecorder::recordValueTable(int code, unsigned short a1, unsigned short a2,
                                             const std::vector<unsigned short>& values, unsigned short a5) {
  // Checked before record touches the archive, so a refused table leaves the previous job in
  // place.
  requireCount16(values.size());
  record(code, [&](JobWriter& w) {
    w.u16(a1);
    w.u16(a2);
    // The last parameter is written ahead of the values, which keeps the fixed-size part together
    // at the front.
    w.u16(a5);
    w.shorts(values);
  });
}

void CColorInfoJobRecorder::RecordJob33(unsigned short a1, unsigned short a2, short a3) {
  record(33, [&](JobWriter& w) {
    w.u16(a1);
    w.u16(a2);
    w.i16(a3);
  });
}

void CColorInfoJobRecorder::RecordJob35(unsigned short a1, unsigned short a2, unsigned short a3) {
  record(35, [&](JobWriter& w) {
    w.u16(a1);
    w.u16(a2);
    w.u16(a3);
  });
}

void CColorInfoJobRecorder::RecordJob36(unsigned short a2, const std::vector<int>& a3, unsigned short a7) {
  record(36, [&](JobWriter& w) {
    w.u16(a2);
    // As in the value table, the single number precedes the list.
    w.u16(a7);
    w.ints(a3);
  });
}

void CColorInfoJobRecorder::RecordJob41(unsigned short a1, unsigned short a2, IUnknown* a3, unsigned short a4,
                                        unsigned short a5, IUnknown* a6) {
  // Both objects are fetched before the first write; a bad second one cannot leave half a job
  // behind.
  const ComPtr<ITagObject> firstObject = requireTagObject(a3);
  const ComPtr<ITagObject> secondObject = requireTagObject(a6);
  record(41, [&](JobWriter& w) {
    w.u16(a1);
    w.u16(a2);
    w.tag(firstObject.Get(), true);
    w.u16(a4);
    w.u16(a5);
    w.tag(secondObject.Get(), true);
  });
}

void CColorInfoJobRecorder::RecordJob42(short a1, short a2) {
  record(42, [&](JobWriter& w) {
    w.i16(a1);
    w.i16(a2);
  });
}

void CColorInfoJobRecorder::RecordJob43(IPattern* a1, const QString& a2, unsigned short a3) {
  // The record names the design by its path and does not contain it, so the design must have one.
  const QString path = requireDesignPath(a1);
  record(43, [&](JobWriter& w) {
    w.text(a2);
    w.text(path);
    w.u16(a3);
  });
}

void CColorInfoJobRecorder::RecordJob44(ICoordPolygon* a1, int mode, int value) {
  constexpr int kWithoutPolygon = 4;
  // In mode 4 the polygon is neither read nor written, and a1 may be null. Whoever reads the
  // record has to look at the mode first to know whether a polygon follows the value.
  const PolygonRecord polygon = mode == kWithoutPolygon ? PolygonRecord{} : readPolygon(a1);
  record(
      44,
      [&](JobWriter& w) {
        w.i32(mode);
        w.i32(value);
        if (mode != kWithoutPolygon) w.polygon(polygon);
      },
      true);
}

void CColorInfoJobRecorder::RecordJob45(unsigned short a1, unsigned short a2, int a3, bool a4) {
  // Passes true for the end offset, as jobs 44 and 46 do; the other jobs go without it, so their
  // arguments start at byte 4.
  record(
      45,
      [&](JobWriter& w) {
        w.u16(a1);
        w.u16(a2);
        w.i32(a3);
        w.boolean(a4);
      },
      true);
}

void CColorInfoJobRecorder::RecordJob46(unsigned int a1, unsigned int a2, unsigned char a3, int a4, int a5, int a6) {
  record(
      46,
      [&](JobWriter& w) {
        // The sixth parameter comes first in the record, and the third stands before the first
        // two.
        w.i32(a6);
        w.u8(a3);
        w.u32(a1);
        w.u32(a2);
        w.i32(a4);
        w.i32(a5);
      },
      true);
}

void CColorInfoJobRecorder::RecordJob49(short a1, unsigned char a2, unsigned short a3) {
  // The width is asked of the command, not passed in, and is the one at the time of recording. A
  // later change of the design does not alter it in the record.
  const unsigned int width = command_.GetDesignPixelWidth(1);
  record(49, [&](JobWriter& w) {
    w.i16(a1);
    w.u8(a2);
    w.u16(a3);
    w.u32(width);
  });
}

void CColorInfoJobRecorder::RecordJob51(bool a1) {
  record(51, [&](JobWriter& w) { w.boolean(a1); });
}

void CColorInfoJobRecorder::RecordJob54(unsigned short a1, int a2) {
  record(54, [&](JobWriter& w) {
    w.u16(a1);
    w.i32(a2);
  });
}

void CColorInfoJobRecorder::RecordJob55(const QString& a1) {
  record(55, [&](JobWriter& w) { w.text(a1); });
}

void CColorInfoJobRecorder::RecordJob57(IPattern* a1, unsigned short a2, unsigned short a3, short a4) {
  const QString path = requireDesignPath(a1);
  record(57, [&](JobWriter& w) {
    // Here the path comes first, while job 43 puts its own text ahead of the path.
    w.text(path);
    w.u16(a2);
    w.u16(a3);
    w.i16(a4);
  });
}

void CColorInfoJobRecorder::RecordJob58(int a1) {
  // Written signed, so a negative value keeps its sign.
  record(58, [&](JobWriter& w) { w.i32(a1); });
}

}  // namespace veyra::colorinfo
