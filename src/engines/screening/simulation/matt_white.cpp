// The matt-white factors: the built-in defaults until the database's table has been read,
// once per process and under a lock.
#include <QVariant>
#include <array>
#include <mutex>

#include "framework/interfaces/veyra_db_rec_set.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "simulation_p.h"

namespace veyra::screening {

namespace {

using Factors = std::array<std::array<double, 14>, 10>;

// Sets 0 to 9 (none, the pigment whites), factors in the order of _EMattWhiteFactors.
constexpr Factors kDefaults = {{
    {1.4, 0, 0, 1, 0, 0, 1, 1.8, 0, 0, 1, 0, 0, 1},
    {0.416, 20.64, 0.6, 1.24, 0.085, -0.008, 2, 0.496, 18.9, 0.6, 1.1, 0.08, -0.01, 2.66},
    {0.442, 21.9, 0.6, 1.32, 0.09, -0.008, 2, 0.53, 20.1, 0.6, 1.17, 0.087, -0.01, 2.66},
    {0.47, 23.2, 0.6, 1.39, 0.095, -0.008, 2, 0.56, 21.2, 0.6, 1.24, 0.092, -0.01, 2.66},
    {0.49, 24.5, 0.6, 1.47, 0.1, -0.008, 2, 0.59, 22.4, 0.6, 1.3, 0.097, -0.01, 2.66},
    {0.52, 25.8, 0.6, 1.55, 0.106, -0.008, 2, 0.62, 23.6, 0.6, 1.38, 0.102, -0.01, 2.66},
    {0.546, 27.09, 0.6, 1.6275, 0.11, -0.008, 2, 0.651, 24.78, 0.6, 1.45, 0.107, -0.01, 2.66},
    {0.572, 28.38, 0.6, 1.705, 0.1166, -0.008, 2, 0.682, 25.96, 0.6, 1.518, 0.11, -0.01, 2.66},
    {0.598, 29.7, 0.6, 1.78, 0.12, -0.008, 2, 0.71, 27.14, 0.6, 1.59, 0.12, -0.01, 2.66},
    {0.624, 30.96, 0.6, 1.86, 0.127, -0.008, 2, 0.74, 28.32, 0.6, 1.66, 0.12, -0.01, 2.66},
}};

// The columns of the system database's table, in the order of _EMattWhiteFactors.
constexpr const char* kColumns[14] = {"upper_l_corr_0",       "upper_l_corr_1",       "upper_l_corr_2",
                                      "upper_c_corr_white_0", "upper_c_corr_white_1", "upper_c_corr_white_2",
                                      "upper_c_corr_white",   "lower_l_corr_0",       "lower_l_corr_1",
                                      "lower_l_corr_2",       "lower_c_corr_white_0", "lower_c_corr_white_1",
                                      "lower_c_corr_white_2", "lower_c_corr_white"};

// State shared by all callers in the process. The lock covers both the flag and the factors, so
// neither may be touched without it.
struct Table {
  std::mutex lock;
  bool loaded = false;
  Factors factors = kDefaults;
};

Table& table() {
  // A function-local static is built on first use, and C++ guarantees that this happens once even
  // when threads race.
  static Table t;
  return t;
}

// Takes the line as a parameter so that the error names the place of the failed call, not this
// helper.
void check(HRESULT hr, IUnknown* callee, int line) {
  if (FAILED(hr)) MakeException(hr, callee, VEYRA_SOURCE_FILE, line);
}

double number(IVeyraDBRecSet* rs, const char* column) {
  QVariant v;
  check(rs->GetField(QVariant(QString::fromLatin1(column)), &v), rs, __LINE__);
  bool ok = false;
  const double d = v.toDouble(&ok);
  // A value that does not convert to a number fails the whole read rather than passing as 0.
  if (!ok) VEYRA_THROW(CVeyraException::Unexpected);
  return d;
}

// "set" is a key word of SQL: the column's name is quoted.
Factors read() {
  HRESULT hr = S_OK;
  ComPtr<IVeyraDBRecSet> rs = createInstance<IVeyraDBRecSet>(CLSID_VeyraDBRecSet, &hr);
  if (FAILED(hr) || !rs) MakeException(FAILED(hr) ? hr : E_FAIL, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  // Fields are fetched by name later, so the order of the table's columns does not matter.
  check(rs->Open(QVariant(QStringLiteral("SELECT * FROM matt_white_factors ORDER BY \"set\"")), 3, 1, 1), rs.Get(),
        __LINE__);
  // Starting from the defaults means a set with no row keeps its built-in factors, and an empty
  // table changes nothing.
  Factors f = kDefaults;
  for (;;) {
    long eof = 0;
    check(rs->IsEOF(&eof), rs.Get(), __LINE__);
    if (eof) break;
    const double set = number(rs.Get(), "set");
    // The range is tested before the cast, which is undefined for values an int cannot hold. Set 3
    // passes; 3.5 is cut to 3, differs and is skipped. If a set appears twice, the later row wins.
    if (set >= 0 && set <= 9 && set == static_cast<int>(set)) {
      for (int k = 0; k < 14; ++k)
        f[static_cast<std::size_t>(set)][static_cast<std::size_t>(k)] = number(rs.Get(), kColumns[k]);
    } else {
      VEYRA_LOG(veyra::LogLevel::Warning,
                QStringLiteral("Warning: The matt-white factors of set %1 are not used (sets 0 to 9).").arg(set));
    }
    // Skipped rows must advance too, or the loop would never reach the end.
    check(rs->MoveNext(), rs.Get(), __LINE__);
  }
  check(rs->Close(), rs.Get(), __LINE__);
  return f;
}

}  // namespace

// Expects set 0 to 9 and factor 0 to 13, as the array access does not check them. The first caller
// reads the database while holding the lock, so others wait for the finished table.
double mattWhiteFactor(int set, int factor) {
  Table& t = table();
  std::lock_guard g(t.lock);
  if (!t.loaded) {
    // The flag is set only after a complete read. If read() throws, the caller sees the exception,
    // the factors are unchanged and the next call tries again.
    t.factors = read();
    t.loaded = true;
  }
  return t.factors[static_cast<std::size_t>(set)][static_cast<std::size_t>(factor)];
}

}  // namespace veyra::screening
