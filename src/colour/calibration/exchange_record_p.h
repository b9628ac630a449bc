#pragma once
// One calibration as the exchange file carries it, and the table of its elements: the
// element names, their order in a calibration block and how each value is written and read.
#include <QString>
#include <cstdint>
#include <variant>
#include <vector>

namespace veyra::calibration {

struct ExchangeRecord {
  QString description;
  int readOnly = 0;
  float rasterAngle = 0, rasterSize = 0;
  int rasterMode = 0, rasterCorrection = 0;
  float rasterLevel = 0, formFactor = 0;
  QString dotFile;
  int minDev = 0, maxDev = 0, minDen = 0, maxDen = 0;
  int screenType = 1, outputDevice = 1;  // ScreenType_Lack, TypeOfOutputDevice_Endless
  QString deviceName;
  int mesh = 0;
  float hres = 0, vres = 0;
  int approved = 0, useParameters = 0;
  float width = 0, height = 0, begin = 0, beginY = 0, circumference = 0;
  int outputMode = 0;
  float speed = 0, focus = 0, power = 0, depth = 0, pulse = 0;
  float flexoDepth = 0, flexoFirst = 0, flexoPlateau = 0, flexoAngle = 0, distortX = 0, distortY = 0;
  int detailsFlags = 0;
  int preProcessing = 0;
  QString graphPreset, printMaterial;
  float thickness = 0;
  int engravingMode = 0, printMedium = 0;
  int isCmyk = 0;
  // A CMYK calibration's four channels, customer and calibration each; one blank when unset.
  QString cyanCustomer = QStringLiteral(" "), cyanCalib = QStringLiteral(" ");
  QString magentaCustomer = QStringLiteral(" "), magentaCalib = QStringLiteral(" ");
  QString yellowCustomer = QStringLiteral(" "), yellowCalib = QStringLiteral(" ");
  QString blackCustomer = QStringLiteral(" "), blackCalib = QStringLiteral(" ");
  QString profileName, profileFileName;
  int maxCurveValue = 0;
  std::vector<unsigned short> curve;
  std::vector<unsigned short> spline;  // x, y of each point in turn
};

// How a whole number is narrowed when read: the width of the field it fills.
enum class Width { Bits8, Bits16, Bits32 };

struct IntField {
  int ExchangeRecord::*member;
  Width width;
};
using Field = std::variant<IntField, float ExchangeRecord::*, QString ExchangeRecord::*>;

struct Element {
  const char* name;
  Field field;
};

// The elements from description to the profile file name, in the order of the file; the
// names before, the companion path between and the curve behind them are written apart.
const std::vector<Element>& exchangeElements();

// The text of a value as the file writes it ("%d", and "%f" for reals).
QString elementText(const ExchangeRecord& r, const Field& field);
// Reads the text into the field: whole numbers and reals by the C library's rules (leading
// blanks, a sign, then digits; 0 when there is no number), whole numbers narrowed to the
// field's width.
void readElement(ExchangeRecord& r, const Field& field, const QString& text);
std::int64_t leadingInteger(const QString& text);
float leadingReal(const QString& text);

// The companion of an exchange file: the same name with the extension "dat".
QString companionPath(const QString& exchangeFile);

}  // namespace veyra::calibration
