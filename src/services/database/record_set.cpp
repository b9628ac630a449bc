// The shared record set of the system database's stores and its column readers.
#include "services/database/record_set.h"

#include <cmath>

#include "framework/veyra_exception.h"
#include "platform/class_table.h"

namespace veyra::sysdb::stores {

namespace {
constexpr short kStaticCursor = 3;
constexpr short kReadOnlyLock = 1;
constexpr short kOptimisticLock = 3;
constexpr short kStatementText = 1;

// The readers below call this on a value they refuse; since it never returns, the code after each
// check can rely on the value being usable.
[[noreturn]] void conversionFailed() { VEYRA_THROW(CVeyraException::Unexpected); }
}  // namespace

// A success code that comes with no object is reported as E_FAIL, so a constructed RecordSet has a
// component and the other methods use rs_ without testing it.
RecordSet::RecordSet() {
  const HRESULT hr = createInstance<IVeyraDBRecSet>(CLSID_VeyraDBRecSet, rs_.ReleaseAndGetAddressOf());
  if (FAILED(hr) || !rs_) MakeException(FAILED(hr) ? hr : E_FAIL, nullptr, VEYRA_SOURCE_FILE, __LINE__);
}

// Hands the component itself to MakeException so that its error record can be attached; line is
// the caller's, because __LINE__ here would name this function for every failure.
void RecordSet::check(HRESULT hr, int line) {
  if (FAILED(hr)) MakeException(hr, rs_.Get(), VEYRA_SOURCE_FILE, line);
}

// Clears first, so that values queued earlier cannot shift the new ones; the values must stand in
// the order of the statement's placeholders.
void RecordSet::bind(const QVariantList& values) {
  check(rs_->ClearParameters(), __LINE__);
  for (const QVariant& v : values) check(rs_->AddParameter(v), __LINE__);
}

// The parameters have to be queued before Open runs the statement. forList changes only the lock
// type; the cursor is static either way.
void RecordSet::open(const QString& statement, const QVariantList& values, bool forList) {
  bind(values);
  check(rs_->Open(QVariant(statement), kStaticCursor, forList ? kOptimisticLock : kReadOnlyLock, kStatementText),
        __LINE__);
}

bool RecordSet::isEOF() {
  long eof = 0;
  check(rs_->IsEOF(&eof), __LINE__);
  return eof != 0;
}

bool RecordSet::isBOF() {
  long bof = 0;
  check(rs_->IsBOF(&bof), __LINE__);
  return bof != 0;
}

void RecordSet::moveNext() { check(rs_->MoveNext(), __LINE__); }
void RecordSet::moveFirst() { check(rs_->MoveFirst(), __LINE__); }

long RecordSet::recordCount() {
  long count = 0;
  check(rs_->GetRecordCount(&count), __LINE__);
  return count;
}
void RecordSet::close() { check(rs_->Close(), __LINE__); }

QVariant RecordSet::field(const char* column) {
  QVariant value;
  check(rs_->GetField(QVariant(QString::fromLatin1(column)), &value), __LINE__);
  return value;
}

QVariant RecordSet::field(int column) {
  QVariant value;
  check(rs_->GetField(QVariant(column), &value), __LINE__);
  return value;
}

// The component reports the number of affected rows, but it is dropped here: a statement that
// matches no row is no error.
void RecordSet::execute(const QString& statement, const QVariantList& values) {
  bind(values);
  QVariant affected;
  check(rs_->Execute(statement, &affected, 0), __LINE__);
}

long long RecordSet::lastInsertIdentity() {
  long long identity = 0;
  check(rs_->GetLastInsertIdentity(&identity), __LINE__);
  return identity;
}

long RecordSet::engine() {
  long e = DBEngine_None;
  check(rs_->GetEngine(&e), __LINE__);
  return e;
}

void RecordSet::beginTrans() { check(rs_->BeginTrans(), __LINE__); }
void RecordSet::commitTrans() { check(rs_->CommitTrans(), __LINE__); }
void RecordSet::rollbackTrans() { check(rs_->RollbackTrans(), __LINE__); }

int asInt(const QVariant& v) {
  // Tested apart from the conversion, because a typed null can convert to 0 and report success.
  if (v.isNull()) conversionFailed();
  bool ok = false;
  const qlonglong n = v.toLongLong(&ok);
  if (ok) {
    // Accepts -2147483648 to 4294967295. Values above INT_MAX wrap to the same 32 bits: 4294967295
    // becomes -1 and 3000000000 becomes -1294967296.
    if (n < INT_MIN || n > static_cast<qlonglong>(UINT_MAX)) conversionFailed();
    // Unsigned 32-bit words (flags, curve maxima) are stored as their bit pattern.
    return static_cast<int>(static_cast<unsigned int>(n));
  }
  // Reached by values that do not read as an integer, such as the text "2.5", which rounds away
  // from zero to 3. The unsigned range does not apply here.
  const double d = v.toDouble(&ok);
  if (!ok || !std::isfinite(d) || d < INT_MIN || d > INT_MAX) conversionFailed();
  return static_cast<int>(std::lround(d));
}

float asFloat(const QVariant& v) {
  if (v.isNull()) conversionFailed();
  bool ok = false;
  const double d = v.toDouble(&ok);
  if (!ok) conversionFailed();
  return static_cast<float>(d);
}

unsigned char asByte(const QVariant& v) {
  if (v.isNull()) conversionFailed();
  bool ok = false;
  const double d = v.toDouble(&ok);
  // The window admits what rounds into 0 to 255: 255.4 gives 255, while 255.5 would give 256 and
  // is refused. Written as a negation, it also refuses NaN.
  if (!ok || !(d > -0.5 && d < 255.5)) conversionFailed();
  return static_cast<unsigned char>(std::lround(d));
}

char asFlag(const QVariant& v) {
  if (v.isNull()) conversionFailed();
  if (v.typeId() == QMetaType::Bool) return v.toBool() ? 1 : 0;
  bool ok = false;
  const double d = v.toDouble(&ok);
  if (!ok) conversionFailed();
  // Any number but zero counts as set, so -1 and 0.5 both give 1.
  return d != 0.0 ? 1 : 0;
}

QString asText(const QVariant& v) {
  if (v.isNull()) conversionFailed();
  if (!v.canConvert<QString>()) conversionFailed();
  QString s = v.toString();
  // A present value is never a null string.
  if (s.isNull()) {
    // Cutting a one-character string to nothing leaves it empty but not null.
    s = QStringLiteral(" ");
    s.truncate(0);
  }
  return s;
}

}  // namespace veyra::sysdb::stores
