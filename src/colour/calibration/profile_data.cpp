// The CMYK profile a CMYK calibration keeps in the system database.
#include <QByteArray>
#include <climits>
#include <cstring>

#include "calibration_rows_p.h"
#include "calibrator_p.h"
#include "curve_store_p.h"

namespace veyra::calibration {

namespace {
using ByteBuffer = std::unique_ptr<char, TaskMemFree>;

// Copies the bytes into CoTaskMemAlloc memory because the pointer ends up with a COM caller, who
// frees it with CoTaskMemFree. Empty input gives a null buffer instead of a zero-length
// allocation, so a caller sees null and size 0 for an empty profile.
ByteBuffer copyToTaskMem(const QByteArray& bytes) {
  if (bytes.isEmpty()) return {};
  auto* p = static_cast<char*>(CoTaskMemAlloc(static_cast<std::size_t>(bytes.size())));
  if (!p) throw std::bad_alloc();
  std::memcpy(p, bytes.constData(), static_cast<std::size_t>(bytes.size()));
  return ByteBuffer(p);
}
}  // namespace

// Reads every value into locals and fills the times and the file name only after the record set is
// closed, so a failure on the way leaves those outputs as they were. The buffer pointer and the
// size are the exception: they are cleared at the start.
HRESULT CCalibrator::GetCMYKProfileData(const QString& u_bstrCustomer, const QString& u_bstrName,
                                        QString* u_bstrFileName, long* u_lLowValue, long* u_lHighValue,
                                        char u_boGetBuffer, char** u_ppBuffer, unsigned int* u_puiSize) {
  VEYRA_COM_TRY
  if (u_ppBuffer) *u_ppBuffer = nullptr;
  if (u_puiSize) *u_puiSize = 0;
  Lock lock(mutex_);
  RecordSet rs;
  if (!openCalibration(rs, u_bstrCustomer, u_bstrName,
                       QStringLiteral("p.cmyk_profile_file_timelow, p.cmyk_profile_file_timehigh, "
                                      "p.cmyk_profile_file_name, p.cmyk_profile_blob")))
    return notFound(__LINE__);
  const QVariant low = rs.field("cmyk_profile_file_timelow");
  const QVariant high = rs.field("cmyk_profile_file_timehigh");
  const QVariant name = rs.field("cmyk_profile_file_name");
  // A time half without a value cannot be read: error 3 when it is asked for.
  const long timeLow = u_lLowValue ? asInt(low) : 0;
  const long timeHigh = u_lHighValue ? asInt(high) : 0;
  // A profile file name that was never set reads as one blank.
  const QString fileName = name.isNull() || asText(name).isEmpty() ? QStringLiteral(" ") : asText(name);
  // Owns the copy until release() hands it over, so an exception in between, for instance while
  // closing the record set, frees it.
  ByteBuffer buffer;
  unsigned int size = 0;
  // Both the flag and the pointer are needed. A caller who passes just u_puiSize to learn the
  // length gets 0, even when a profile is stored.
  if (u_boGetBuffer && u_ppBuffer) {
    const QByteArray bytes = rs.field("cmyk_profile_blob").toByteArray();
    // The length leaves as an unsigned int. With 32 bits, a blob of 4294967297 bytes would
    // otherwise be reported as 1 byte long.
    if (static_cast<unsigned long long>(bytes.size()) > UINT_MAX) VEYRA_THROW(CVeyraException::Unexpected);
    buffer = copyToTaskMem(bytes);
    size = static_cast<unsigned int>(bytes.size());
  }
  rs.close();
  if (u_lLowValue) *u_lLowValue = timeLow;
  if (u_lHighValue) *u_lHighValue = timeHigh;
  if (u_bstrFileName) *u_bstrFileName = fileName;
  if (u_boGetBuffer && u_ppBuffer) {
    *u_ppBuffer = buffer.release();
    if (u_puiSize) *u_puiSize = size;
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Replaces the stored profile as a whole; nothing is added to the end of an earlier blob. Blob,
// times and names go out in one UPDATE, so they belong to the same profile.
HRESULT CCalibrator::AppendCMYKProfileBLOB(const QString& u_bstrCustomer, const QString& u_bstrName,
                                           const QString& u_strProfileName, const QString& u_strProfileFileName,
                                           char* u_pProfileFileBuffer, unsigned int u_uiSizeOfBuffer,
                                           long u_lFileTimeLow, long u_lFileTimeHigh) {
  VEYRA_COM_TRY
  if (u_uiSizeOfBuffer > 0) VEYRA_REQUIRE_IN(u_pProfileFileBuffer);
  Lock lock(mutex_);
  RecordSet rs;
  // Declared after the lock and therefore destroyed before it: the transaction has ended by the
  // time another thread gets the mutex.
  WriteTransaction transaction(rs);
  const int key = calibrationKey(u_bstrCustomer, u_bstrName);
  if (key != -1) {
    // An empty profile is stored as zero bytes, never as NULL.
    QByteArray bytes(u_pProfileFileBuffer ? u_pProfileFileBuffer : "", static_cast<qsizetype>(u_uiSizeOfBuffer));
    if (bytes.isNull()) bytes = QByteArray("", 0);
    rs.execute(QStringLiteral("UPDATE prod_processes SET cmyk_profile_blob = ?, "
                              "cmyk_profile_file_timelow = ?, cmyk_profile_file_timehigh = ?, "
                              "cmyk_profile_name = ?, cmyk_profile_file_name = ? WHERE id = ?"),
               {bytes, static_cast<int>(u_lFileTimeLow), static_cast<int>(u_lFileTimeHigh), u_strProfileName,
                u_strProfileFileName, key});
  }
  // Also reached when the key is -1. An unknown calibration therefore answers S_OK with nothing
  // written, unlike GetCMYKProfileData, which returns notFound.
  transaction.commit();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::calibration
