/*
 * Holds a design's embedded ICC profile and its CMYK profile as raw bytes, answers colour queries
 * through the CMYK one and reads and writes both as a tag. Colour queries go through transform(),
 * which builds the CmykTransform on first use and, when there is no CMYK profile, first takes over
 * the default one from the general settings. The attached pattern tells which screens carry the
 * four inks and passes on the news of a changed profile; without a pattern these steps are
 * skipped. For saving, GetSavedBytes has to run before SaveAsTagObj, because it may drop the CMYK
 * profile and it sets the tag length. Loading relies on the tag's length and version being set
 * beforehand.
 */
#include "embedded_profile.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "document/designdata/class_registration_p.h"
#include "document/designdata/designinfo/design_info_p.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/observer.h"
#include "framework/out_param.h"
#include "funclib/colour_conversion/error_numbers.h"
#include "platform/com_object.h"
#include "platform/log_hook.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"
#include "tagfile/bin_archiver.h"
#include "tagfile/error_numbers.h"

namespace veyra::designdata {

namespace {

// Bradford adaptation between the white (95.05, 100.0, 108.90) and D50 (96.42, 100.0, 82.49).
constexpr float kD65ToD50[3][3] = {{1.04784143f, 0.0228955559f, -0.0502009876f},
                                   {0.0295477454f, 0.99050653f, -0.0170722324f},
                                   {-0.00925095938f, 0.0150723681f, 0.751717806f}};
// The inverse of the matrix above; the two must be changed together, or a colour converted there
// and back would drift.
constexpr float kD50ToD65[3][3] = {{0.955551565f, -0.0230506435f, 0.063289851f},
                                   {-0.0282925442f, 1.00991821f, 0.0210467856f},
                                   {0.0123267071f, -0.0205331035f, 1.3306433f}};
// The largest value the 16-bit XYZ encoding holds (65535 / 327.68).
constexpr float kXYZMax = 199.99f;
// The order gives the index used for screens[] in cmykScreens and reapplyCMYKScreens: entry i is
// the screen of kInks[i].
constexpr _ECMYKProperty kInks[4] = {CMYKProperty_Cyan, CMYKProperty_Magenta, CMYKProperty_Yellow, CMYKProperty_Black};

// Byte counts are stored in 32 bits, so a larger size is refused instead of being cut off.
std::uint32_t size32(std::size_t n) {
  if (n > 0xFFFFFFFFu) VEYRA_THROW(veyra::tagfile::err::ValueOutOfField);
  return static_cast<std::uint32_t>(n);
}

// Text lengths are counted in UTF-16 units, not bytes, and stored as a signed 32-bit number.
std::int32_t units32(const QString& s) {
  if (s.size() > 0x7FFFFFFF) VEYRA_THROW(veyra::tagfile::err::ValueOutOfField);
  return static_cast<std::int32_t>(s.size());
}

// A null buffer is accepted only with size 0, which gives an empty profile; with any other size it
// throws.
ProfileBytes copyOf(const unsigned char* buffer, unsigned int size) {
  if (size && !buffer) VEYRA_THROW(CVeyraException::NullPointer);
  return size ? ProfileBytes(buffer, buffer + size) : ProfileBytes();
}

// The result is allocated with CoTaskMemAlloc, so the caller frees it with CoTaskMemFree. Both
// outputs are cleared first, which leaves null and 0 when the allocation fails. An empty profile
// is no error: it gives S_OK with null and 0.
HRESULT taskCopy(const ProfileBytes& bytes, unsigned char** out, unsigned int* size) {
  if (!out || !size) return E_POINTER;
  *out = nullptr;
  *size = 0;
  if (bytes.empty()) return S_OK;
  auto* p = static_cast<unsigned char*>(CoTaskMemAlloc(bytes.size()));
  if (!p) return E_OUTOFMEMORY;
  std::memcpy(p, bytes.data(), bytes.size());
  *out = p;
  *size = static_cast<unsigned int>(bytes.size());
  return S_OK;
}

// An empty profile is written as its count of 0 alone, taking 4 bytes.
void saveBytes(CBinFileArchiver* a, const ProfileBytes& bytes) {
  a->SaveValue(size32(bytes.size()));
  if (!bytes.empty()) a->SaveBuffer(reinterpret_cast<const char*>(bytes.data()), static_cast<UINT>(bytes.size()));
}

void saveText(CBinFileArchiver* a, const QString& s) {
  a->SaveValue(units32(s));
  a->SaveBSTRAsUNICODE(s, static_cast<UINT>(s.size()));
}

ProfileBytes loadBytes(CBinFileArchiver* a, const BodyBounds& body) {
  std::uint32_t n = 0;
  a->LoadValue(n);
  // The count is checked against the tag before it sizes the vector, so a damaged count is caught
  // ahead of the allocation.
  body.require(n, 1);
  ProfileBytes bytes(n);
  if (n && a->LoadBuffer(reinterpret_cast<char*>(bytes.data()), n) != n) VEYRA_THROW(veyra::tagfile::err::EndOfFile);
  return bytes;
}

QString loadText(CBinFileArchiver* a, const BodyBounds& body) {
  std::int32_t stored = 0;
  a->LoadValue(stored);
  QString s;
  // The stored count is signed and in UTF-16 units; the 2 is the number of bytes per unit.
  const std::uint32_t n = body.count(stored, 2);
  if (n) a->LoadString_U_AsBSTR(&s, n);
  return s;
}

ProfileBytes readProfileFile(const QString& path) {
  CBinFileArchiver file;
  // Readers share the file: profiles are read by many processes at once.
  file.Open(path, FileService_File64, CFile::modeRead | CFile::shareDenyWrite);
  const std::uint64_t length = file.GetLength();
  ProfileBytes bytes(size32(length));
  if (!bytes.empty() &&
      file.LoadBuffer(reinterpret_cast<char*>(bytes.data()), static_cast<UINT>(bytes.size())) != bytes.size())
    VEYRA_THROW_TEXT(veyra::tagfile::err::ReadFailed, path);
  file.Close();
  return bytes;
}

// The screen holding each ink, -1 for none; false when there is no design with screens
// to ask.
bool cmykScreens(IPattern* pattern, short screens[4]) {
  // Set before anything can return, so that on false the four entries are still -1.
  std::fill(screens, screens + 4, short(-1));
  if (!pattern) return false;
  ComPtr<IScreenInfoHeader> header;
  const HRESULT hr = pattern->GetScreenInfoHeader(header.ReleaseAndGetAddressOf());
  if (!patternCarries(hr)) return false;
  VEYRA_CHECK(hr, pattern);
  if (!header) return false;
  for (int i = 0; i < 4; ++i) VEYRA_CHECK(header->GetScreenNrForCMYKProperty(kInks[i], &screens[i]), header.Get());
  return true;
}

}  // namespace

// Encodes to 16 bits first and adapts the rounded values afterwards, so the matrix works on whole
// encoded numbers. The white (95.05, 100, 108.90) is encoded as (31146, 32768, 35684); the second
// matrix row makes about 32768.006 of it, and Y comes out as 32768.
void xyzD65ToPcs16(const float xyz[3], std::uint16_t out[3]) {
  float encoded[3];
  for (int i = 0; i < 3; ++i) {
    const float v = std::clamp(xyz[i], 0.0f, kXYZMax);
    // The clamp keeps the cast within 16 bits: 199.99 becomes 65533.
    encoded[i] = float(std::uint16_t(std::trunc(v * 327.68f + 0.5f)));
  }
  for (int r = 0; r < 3; ++r) {
    const float v = kD65ToD50[r][0] * encoded[0] + kD65ToD50[r][1] * encoded[1] + kD65ToD50[r][2] * encoded[2];
    // The matrix can leave the 16-bit range even for clamped input. With all three values at 65533
    // the first row gives about 66879, which is cut to 65535; negative results become 0.
    out[r] = v < 0 ? 0 : std::uint16_t(std::min(65535.0f, std::trunc(v + 0.5f)));
  }
}

void pcs16ToXyzD65(const std::uint16_t pcs[3], float out[3]) {
  float d50[3];
  // The factor is 1 / 327.68, so 32768 becomes 100.
  for (int i = 0; i < 3; ++i) d50[i] = float(pcs[i]) * 0.0030517578125f;
  for (int r = 0; r < 3; ++r) {
    const float v = kD50ToD65[r][0] * d50[0] + kD50ToD65[r][1] * d50[1] + kD50ToD65[r][2] * d50[2];
    // Adaptation can turn a strongly coloured value slightly negative; such a result is returned
    // as 0.
    out[r] = v > 0 ? v : 0;
  }
}

VEYRA_REGISTER_DESIGN_DATA_CLASS(CZizEmbeddedProfile, "{E85DFF4F-1F11-471C-9542-C766185278C6}",
                                 "Dravint.ZizEmbeddedProfile.1", "Dravint.ZizEmbeddedProfile")

CZizEmbeddedProfile::CZizEmbeddedProfile() : ComObject(kMainID, static_cast<short>(0), kVersion) { holdSelf(); }

HRESULT CZizEmbeddedProfile::SetProfileBuffer(unsigned char* buffer, unsigned int size) {
  VEYRA_COM_TRY
  embedded_ = copyOf(buffer, size);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CZizEmbeddedProfile::GetProfileBuffer(unsigned char** out, unsigned int* size) {
  return taskCopy(embedded_, out, size);
}

HRESULT CZizEmbeddedProfile::GetCMYKProfileBuffer(unsigned char** out, unsigned int* size) {
  return taskCopy(cmyk_, out, size);
}

HRESULT CZizEmbeddedProfile::copyText(const QString& s, QString* out) { return putOrPointer(out, s); }

HRESULT CZizEmbeddedProfile::GetCMYKProfileFileName(QString* out) { return copyText(cmykFileName_, out); }

HRESULT CZizEmbeddedProfile::SetCMYKCustomer(const QString& s) {
  customer_ = s;
  return S_OK;
}

HRESULT CZizEmbeddedProfile::SetCMYKBundle(const QString& s) {
  bundle_ = s;
  return S_OK;
}

HRESULT CZizEmbeddedProfile::SetPattern(IPattern* p) {
  pattern_ = ComPtr<IPattern>(p);
  return S_OK;
}

HRESULT CZizEmbeddedProfile::Destroy() {
  // Without the pattern, later calls find no screens to ask and inform no observers.
  pattern_ = nullptr;
  return S_OK;
}

HRESULT CZizEmbeddedProfile::GetFinalDestroy(IFinalDestroy** out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  *out = this;
  AddRef();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CZizEmbeddedProfile::takeCMYKProfile(ProfileBytes bytes, const QString& fileName) {
  cmyk_ = std::move(bytes);
  cmykFileName_ = fileName;
  // The cached transform belongs to the previous bytes; transform() builds a new one when next
  // asked.
  transform_.reset();
}

HRESULT CZizEmbeddedProfile::SetCMYKProfile(const QString& path) {
  VEYRA_COM_TRY
  const QString name = QFileInfo(path).fileName();
  // Only the file name is compared, without its folder and regardless of case. While a profile is
  // held, "b/coated.ICC" counts as the already loaded "a/Coated.icc": the file is not read and
  // nobody is informed.
  if (!cmyk_.empty() && name.toLower() == cmykFileName_.toLower()) return S_OK;
  // Reading and checking work on a local copy, so a file that fails either leaves the current
  // profile in place.
  ProfileBytes bytes = readProfileFile(path);
  // A file that is no whole CMYK profile would only fail every colour query later.
  if (!isWholeProfile(bytes, true)) VEYRA_THROW_TEXT(err::EmbeddedProfileDamaged, path);
  takeCMYKProfile(std::move(bytes), name);
  try {
    reapplyCMYKScreens();
  } catch (const CVeyraException& e) {
    // Only a failed conversion is reported as TransformNotBuilt, keeping its text; other errors
    // pass unchanged. The new profile has already been taken over by then.
    if (e.errNumber() != veyra::colour_conversion::err::ConversionFailed) throw;
    VEYRA_THROW_TEXT(err::TransformNotBuilt, e.text());
  }
  informProfileChanged();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CZizEmbeddedProfile::SetCMYKProfileBufferAndFileName(const QString& name, unsigned char* buffer,
                                                             unsigned int size) {
  VEYRA_COM_TRY
  takeCMYKProfile(copyOf(buffer, size), name);
  reapplyCMYKScreens();
  informProfileChanged();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// transform_ may stay behind here: with cmyk_ empty, transform() goes through SetCMYKProfile,
// whose takeover resets it before use.
void CZizEmbeddedProfile::dropCMYKProfile() {
  cmyk_.clear();
  cmyk_.shrink_to_fit();
  cmykFileName_ = QString();
  customer_ = QString();
  bundle_ = QString();
}

HRESULT CZizEmbeddedProfile::DeleteCMYKProfile() {
  VEYRA_COM_TRY
  dropCMYKProfile();
  informProfileChanged();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Sets the ink property again on the screens that hold one, after the profile has changed. The
// third argument is 1 only on the last of these calls, hence the search for the last ink first.
// With screens {2, -1, 3, -1}, last is 2: screen 2 is set to cyan with 0, then screen 3 to yellow
// with 1.
void CZizEmbeddedProfile::reapplyCMYKScreens() {
  short screens[4];
  if (!cmykScreens(pattern_.Get(), screens)) return;
  int last = -1;
  for (int i = 0; i < 4; ++i)
    if (screens[i] >= 0) last = i;
  if (last < 0) return;
  ComPtr<IScreenInfo> info;
  VEYRA_CHECK(pattern_->GetScreenInfo(info.ReleaseAndGetAddressOf()), pattern_.Get());
  if (!info) return;
  for (int i = 0; i <= last; ++i)
    if (screens[i] >= 0)
      VEYRA_CHECK(info->SetCMYKProperty(static_cast<unsigned short>(screens[i]), kInks[i], i == last ? 1 : 0, 0),
                  info.Get());
}

bool CZizEmbeddedProfile::hasCMYKScreen() const {
  short screens[4];
  // Without screens to ask nothing is dropped.
  if (!cmykScreens(pattern_.Get(), screens)) return true;
  return std::any_of(screens, screens + 4, [](short s) { return s > 0; });
}

void CZizEmbeddedProfile::informProfileChanged() {
  ComPtr<IObserving> observing;
  // A pattern that offers no IObserving is passed over silently, while a failing InformObservers
  // is raised as an error.
  if (!pattern_ || FAILED(queryInterface(pattern_.Get(), &observing)) || !observing) return;
  VEYRA_CHECK(observing->InformObservers(ObserverEvent_CMYKProfileChanged, nullptr, 0), observing.Get());
}

CmykTransform& CZizEmbeddedProfile::transform() {
  // A colour query on a design without a CMYK profile makes the default profile the design's own:
  // it is stored in cmyk_, observers are informed and a later save can include it.
  if (cmyk_.empty()) {
    ComPtr<IGeneralSettings> settings;
    DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
    VEYRA_REQUIRE_IN(settings.Get());
    QString path;
    VEYRA_CHECK(settings->GetDefaultCMYKProfileString(&path), settings.Get());
    VEYRA_CHECK(SetCMYKProfile(path), static_cast<IZizEmbeddedProfile*>(this));
  }
  if (!transform_) transform_ = std::make_unique<CmykTransform>(cmyk_);
  return *transform_;
}

// Gives the XYZ of one ink at full strength: which picks the channel set to 255 while the others
// stay 0. The line comes from the calling getter, so a reported error points there and not at this
// shared body.
HRESULT CZizEmbeddedProfile::ink(int which, float* x, float* y, float* z, int line) {
  return veyra::comGuard(*this, VEYRA_SOURCE_FILE, line, [&] {
    VEYRA_REQUIRE_OUT(x);
    VEYRA_REQUIRE_OUT(y);
    VEYRA_REQUIRE_OUT(z);
    unsigned char cmyk[4] = {0, 0, 0, 0};
    cmyk[which] = 255;
    std::uint16_t pcs[3];
    // Intent -1 selects the process-wide rendering intent. The values are relative to D50 here and
    // are adapted to D65 just below.
    transform().cmykToXYZ(-1, cmyk, pcs);
    float xyz[3];
    pcs16ToXyzD65(pcs, xyz);
    *x = xyz[0];
    *y = xyz[1];
    *z = xyz[2];
  });
}

// The way back from ink(): D65 XYZ is encoded for the profile connection space and then converted.
// cmyk must have room for 4 bytes.
HRESULT CZizEmbeddedProfile::XYZToCMYK(float x, float y, float z, unsigned char* cmyk) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(cmyk);
  const float xyz[3] = {x, y, z};
  std::uint16_t pcs[3];
  xyzD65ToPcs16(xyz, pcs);
  transform().xyzToCMYK(-1, pcs, cmyk);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CZizEmbeddedProfile::GetCMYKProfileName(QString* out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  *out = cmyk_.empty() ? QString() : profileDescription(cmyk_);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Reads the description straight from the file and leaves the held profiles alone. The output is
// emptied first, so a file that cannot be opened leaves an empty text.
HRESULT CZizEmbeddedProfile::GetAnyCMYKProfileName(const QString& path, QString* out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  *out = QString();
  *out = profileFileDescription(path);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Not a plain getter: it can drop the CMYK profile together with its file name, customer and
// bundle, and it sets the tag length.
std::uint64_t CZizEmbeddedProfile::GetSavedBytes() {
  // A design without four-colour screens keeps no CMYK profile.
  if (!hasCMYKScreen()) dropCMYKProfile();
  // The 16 covers four 4-byte counts: embedded profile, CMYK profile, customer and bundle. The
  // file name with its own count is there only beside a CMYK profile. With no embedded profile,
  // 1000 CMYK bytes, the name "a.icc", customer "AB" and no bundle, the sum is 16 + 4 + 1000 + 4 +
  // 10 = 1034.
  std::uint64_t n =
      16 + std::uint64_t(embedded_.size()) + 2 * std::uint64_t(customer_.size()) + 2 * std::uint64_t(bundle_.size());
  if (!cmyk_.empty()) n += cmyk_.size() + 4 + 2 * std::uint64_t(cmykFileName_.size());
  SetLength(n);
  return n;
}

// The order of the fields must match LoadAsTagObj, and their sizes the sum in GetSavedBytes.
void CZizEmbeddedProfile::SaveAsTagObj(CBinFileArchiver* a) {
  saveBytes(a, embedded_);
  saveBytes(a, cmyk_);
  if (!cmyk_.empty()) saveText(a, cmykFileName_);
  saveText(a, customer_);
  saveText(a, bundle_);
}

// This form holds the embedded profile alone, in step with GetSavedBytes_3_00.
void CZizEmbeddedProfile::SaveAsTagObj_3_00(CBinFileArchiver* a) { saveBytes(a, embedded_); }

void CZizEmbeddedProfile::LoadAsTagObj(CBinFileArchiver* a) {
  const BodyBounds body(a, GetLength());
  // The old contents go first, so a read that throws does not leave the previous profiles behind.
  embedded_.clear();
  dropCMYKProfile();
  transform_.reset();
  const short version = GetVersion();
  ProfileBytes embedded = loadBytes(a, body);
  ProfileBytes cmyk;
  QString fileName;
  // Fields were added by version: 100 has only the embedded profile, 101 adds the CMYK profile,
  // 102 its file name and 103 customer and bundle. A field missing from the tag stays empty.
  if (version > 100) cmyk = loadBytes(a, body);
  if (version > 101 && !cmyk.empty()) fileName = loadText(a, body);
  if (version > 102) {
    customer_ = loadText(a, body);
    bundle_ = loadText(a, body);
  }
  // Must follow the version tests above. From here on the object counts as the current version,
  // which is the layout SaveAsTagObj writes.
  SetVersion(kVersion);
  // A damaged profile is not taken over; everything else of the tag is, and the file is
  // left behind the tag before the refusal is reported.
  QStringList refused;
  // The embedded profile may have any colour space, so only its wholeness is tested; the CMYK
  // profile below must also be CMYK. An empty profile is not damaged and is simply taken over.
  if (!embedded.empty() && !isWholeProfile(embedded, false))
    refused << QStringLiteral("embedded ICC profile");
  else
    embedded_ = std::move(embedded);
  if (!cmyk.empty() && !isWholeProfile(cmyk, true))
    refused << QStringLiteral("CMYK profile %1").arg(fileName);
  else
    takeCMYKProfile(std::move(cmyk), fileName);
  if (refused.isEmpty()) return;
  const QString what = refused.join(QStringLiteral(", "));
  VEYRA_LOG(veyra::LogLevel::Warning,
            QStringLiteral("Warning: damaged %1 in %2 not loaded").arg(what, a->GetFileName()));
  a->Seek(static_cast<std::int64_t>(a->GetPosition() + body.remaining()), 0, false);
  VEYRA_THROW_TEXT(err::EmbeddedProfileDamaged, what);
}

}  // namespace veyra::designdata
