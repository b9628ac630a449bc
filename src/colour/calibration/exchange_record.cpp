// The elements of a calibration block of the exchange file.
#include "exchange_record_p.h"

#include <QFileInfo>
#include <charconv>
#include <limits>

namespace veyra::calibration {

// The import looks elements up by these exact names, so the spellings belong to the file format,
// "output_pulse_lenght" and "eOutputMode" included. With a changed name the element of existing
// files would no longer be found, and its field would silently keep the default.
const std::vector<Element>& exchangeElements() {
  using R = ExchangeRecord;
  // Built once, on the first call, and kept until the program ends, so the returned reference
  // stays valid. Whole numbers carry a width because all of them are held as int; reals and texts
  // need only the member pointer.
  static const std::vector<Element> elements = {
      {"description", &R::description},
      {"read_only", IntField{&R::readOnly, Width::Bits8}},
      {"raster_angle", &R::rasterAngle},
      {"raster_size", &R::rasterSize},
      {"raster_mode", IntField{&R::rasterMode, Width::Bits32}},
      {"raster_correction", IntField{&R::rasterCorrection, Width::Bits32}},
      {"raster_level", &R::rasterLevel},
      {"raster_formfactor", &R::formFactor},
      {"raster_dotfilename", &R::dotFile},
      {"min_device", IntField{&R::minDev, Width::Bits8}},
      {"max_device", IntField{&R::maxDev, Width::Bits8}},
      {"min_density", IntField{&R::minDen, Width::Bits8}},
      {"max_density", IntField{&R::maxDen, Width::Bits8}},
      {"screen_type", IntField{&R::screenType, Width::Bits32}},
      {"output_device", IntField{&R::outputDevice, Width::Bits32}},
      {"device_name", &R::deviceName},
      {"mesh", IntField{&R::mesh, Width::Bits16}},
      {"hres", &R::hres},
      {"vres", &R::vres},
      {"approved", IntField{&R::approved, Width::Bits8}},
      {"output_use_parameter", IntField{&R::useParameters, Width::Bits8}},
      {"output_width", &R::width},
      {"output_height", &R::height},
      {"output_begin", &R::begin},
      {"output_begin_y", &R::beginY},
      {"output_circum", &R::circumference},
      {"eOutputMode", IntField{&R::outputMode, Width::Bits32}},
      {"output_speed", &R::speed},
      {"output_focus", &R::focus},
      {"output_power", &R::power},
      {"output_depth", &R::depth},
      {"output_pulse_lenght", &R::pulse},
      {"output_flexo_depth", &R::flexoDepth},
      {"output_flexo_firststep", &R::flexoFirst},
      {"output_flexo_plateau", &R::flexoPlateau},
      {"output_flexo_angle", &R::flexoAngle},
      {"output_flexo_distort_x", &R::distortX},
      {"output_flexo_distort_y", &R::distortY},
      {"output_device_details_flags", IntField{&R::detailsFlags, Width::Bits32}},
      {"preprocessing_mode", IntField{&R::preProcessing, Width::Bits32}},
      {"graph_preset_name", &R::graphPreset},
      {"output_printmaterial", &R::printMaterial},
      {"output_thickness", &R::thickness},
      {"output_engrave_mode", IntField{&R::engravingMode, Width::Bits32}},
      {"output_printmedium", IntField{&R::printMedium, Width::Bits32}},
      {"is_cmyk", IntField{&R::isCmyk, Width::Bits8}},
      {"cmyk_c_customer", &R::cyanCustomer},
      {"cmyk_c_calib", &R::cyanCalib},
      {"cmyk_m_customer", &R::magentaCustomer},
      {"cmyk_m_calib", &R::magentaCalib},
      {"cmyk_y_customer", &R::yellowCustomer},
      {"cmyk_y_calib", &R::yellowCalib},
      {"cmyk_k_customer", &R::blackCustomer},
      {"cmyk_k_calib", &R::blackCalib},
      {"cmyk_profile_name", &R::profileName},
      {"cmyk_profile_file_name", &R::profileFileName},
  };
  return elements;
}

QString elementText(const ExchangeRecord& r, const Field& field) {
  // The type held by the variant picks the format. The width plays no part in writing; it only
  // narrows on reading.
  if (const auto* i = std::get_if<IntField>(&field)) return QString::number(r.*(i->member));
  // Always six decimals: 0.5 becomes 0.500000, and anything below half a millionth is written as
  // zero.
  if (const auto* f = std::get_if<float ExchangeRecord::*>(&field))
    return QString::asprintf("%f", static_cast<double>(r.*(*f)));
  return r.*std::get<QString ExchangeRecord::*>(field);
}

namespace {

// The number's text after leading blanks and a plus sign, as from_chars takes it.
QByteArray numberText(const QString& text) {
  // A character outside Latin-1 turns into a question mark, which is no digit and so ends the
  // number there.
  QByteArray bytes = text.toLatin1().trimmed();
  // from_chars takes a minus but no plus; left in place, "+12" would read as 0.
  if (bytes.startsWith('+')) bytes.remove(0, 1);
  return bytes;
}

}  // namespace

// Reads as far as the number goes: " 12abc" gives 12, "3.7" gives 3, and "abc" or empty text gives
// 0. It never throws, so a caller cannot tell a bad number from a real 0.
std::int64_t leadingInteger(const QString& text) {
  const QByteArray bytes = numberText(text);
  std::int64_t value = 0;
  // Trailing characters are no error for from_chars, and the result does not depend on the locale.
  const auto [end, ec] = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
  // Too many digits stops at the limit, as the C library does.
  if (ec == std::errc::result_out_of_range)
    return bytes.startsWith('-') ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
  return ec == std::errc() ? value : 0;
}

float leadingReal(const QString& text) {
  const QByteArray bytes = numberText(text);
  double value = 0;
  // The decimal sign is a full stop whatever the locale, so "1,5" reads as 1. Unlike the whole
  // numbers, a real outside the range of a double gives 0, not the limit.
  const auto [end, ec] = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
  return ec == std::errc() ? static_cast<float>(value) : 0.0f;
}

void readElement(ExchangeRecord& r, const Field& field, const QString& text) {
  if (const auto* i = std::get_if<IntField>(&field)) {
    const std::int64_t v = leadingInteger(text);
    // The high bits are dropped, not clamped. With 8 bits 300 becomes 44 and -1 becomes 255; with
    // 16 bits 65537 becomes 1; with 32 bits 4294967295 becomes -1, since that field is signed.
    switch (i->width) {
      case Width::Bits8: r.*(i->member) = static_cast<unsigned char>(v); break;
      case Width::Bits16: r.*(i->member) = static_cast<unsigned short>(v); break;
      case Width::Bits32: r.*(i->member) = static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); break;
    }
  } else if (const auto* f = std::get_if<float ExchangeRecord::*>(&field)) {
    r.*(*f) = leadingReal(text);
  } else {
    // Text is taken as it stands, without trimming: the single blank of an unset CMYK channel has
    // to survive.
    r.*std::get<QString ExchangeRecord::*>(field) = text;
  }
}

QString companionPath(const QString& exchangeFile) {
  // Only a full stop of the file's own name starts its extension; a name without one gets
  // the extension added, so that the companion stays beside its exchange file.
  const qsizetype slash = exchangeFile.lastIndexOf(QLatin1Char('/'));
  // The last full stop counts: "/jobs/plate.v2.xml" gives "/jobs/plate.v2.dat". In
  // "/jobs.old/plate" the last full stop lies before the last slash, so the result is
  // "/jobs.old/plate.dat". With neither sign both positions are -1, and the extension is added as
  // well.
  const qsizetype dot = exchangeFile.lastIndexOf(QLatin1Char('.'));
  if (dot > slash) return exchangeFile.left(dot + 1) + QStringLiteral("dat");
  return exchangeFile + QStringLiteral(".dat");
}

}  // namespace veyra::calibration
