// The vector record fuzz driver: records through an archiver on a memory file.
#include "vector_record_driver.h"

#include "framework/veyra_exception.h"
#include "plugins/edit/vector_tools/shapewright_classes.h"
#include "tagfile/bin_archiver.h"

namespace veyra::vector_tools {

namespace {

// A memory archiver holding the bytes, at position 0.
void openOn(CBinFileArchiver& a, const std::uint8_t* data, std::size_t size) {
  a.Open(QStringLiteral("record.fuzz"), FileService_Memory, CFile::modeCreate | CFile::modeReadWrite);
  a.SaveBuffer(reinterpret_cast<const char*>(data), static_cast<UINT>(size));
  // Saving left the position behind the last byte, so loading has to start again from 0.
  a.Seek(0, 0);
}

// A CVeyraException means the record was refused, which is a normal result for mutated bytes;
// other exception types pass through to the caller.
bool loads(vector::CVectorObject& obj, CBinFileArchiver& a) {
  try {
    obj.LoadTagObjFrom(&a, 0);
    return true;
  } catch (const CVeyraException&) {
    return false;
  }
}

}  // namespace

bool LoadVectorRecord(const std::uint8_t* data, std::size_t size) {
  // One byte is needed to choose the class, and inputs above 1 MiB (1048576 bytes) are turned away
  // before an object is made.
  if (size < 1 || size > (1u << 20)) return false;
  // The remainder makes any byte a valid class index: with twelve classes, 14 chooses class 2.
  const auto shape = static_cast<ShapeClass>(data[0] % kNrOfClasses);
  auto* obj = newShape(shape);
  ComPtr<IVectorObj> keep(obj);
  obj->FinalDestroy();
  CBinFileArchiver in;
  openOn(in, data + 1, size - 1);
  const bool loaded = loads(*obj, in);
  if (loaded) {
    CBinFileArchiver out;
    out.Open(QStringLiteral("again.fuzz"), FileService_Memory, CFile::modeCreate | CFile::modeReadWrite);
    obj->SaveTagObj(&out, VersionToSave_Current);
    out.Seek(0, 0);
    auto* again = newShape(shape);
    ComPtr<IVectorObj> keepAgain(again);
    again->FinalDestroy();
    // Refusing the input is fine, refusing our own output is not: the saved record must load into
    // a fresh object of the same class. The logic_error is not caught here, so it ends the fuzz
    // run as a finding.
    if (!loads(*again, out)) throw std::logic_error("a record this reader wrote does not load again");
    out.Close();
  }
  in.Close();
  return loaded;
}

}  // namespace veyra::vector_tools
