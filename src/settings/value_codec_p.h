#pragma once
// How a member of each type is written and read: the registry kind follows the member's
// type, as the settings groups store them.
//   char (boolean)           - boolean DWORD holding the byte
//   int, unsigned, enums,
//   unsigned long (COLORREF) - DWORD (32 bits)
//   unsigned short           - DWORD zero-extended; read back as its low 16 bits
//   short                    - DWORD sign-extended; read back as its low 16 bits
//   float, double, QString   - the archiver's text forms
#include <QString>
#include <type_traits>

#include "tagfile/registry_archiver.h"

namespace veyra::settings {

template <class T>
void saveValue(CRegistryArchiver& a, const QString& name, const T& v) {
  if constexpr (std::is_same_v<T, char>) {
    a.SaveValueBoolean(name, static_cast<unsigned char>(v));
  } else if constexpr (std::is_same_v<T, float>) {
    a.SaveValueFloat(name, v);
  } else if constexpr (std::is_same_v<T, double>) {
    a.SaveValueDouble(name, v);
  } else if constexpr (std::is_same_v<T, QString>) {
    a.SaveValueString(name, v);
  } else {
    static_assert(std::is_enum_v<T> || std::is_integral_v<T>, "no registry kind for this type");
    a.SaveValueInt(name, static_cast<int>(v));
  }
}

// Reads name into v with v's current value as the default.
template <class T>
void loadValue(CRegistryArchiver& a, const QString& name, T& v) {
  if constexpr (std::is_same_v<T, char>) {
    unsigned char b = static_cast<unsigned char>(v);
    a.LoadValueBoolean(name, b);
    v = static_cast<char>(b);
  } else if constexpr (std::is_same_v<T, float>) {
    a.LoadValueFloat(name, v);
  } else if constexpr (std::is_same_v<T, double>) {
    a.LoadValueDouble(name, v);
  } else if constexpr (std::is_same_v<T, QString>) {
    a.LoadValueString(name, v);
  } else {
    static_assert(std::is_enum_v<T> || std::is_integral_v<T>, "no registry kind for this type");
    int wide = static_cast<int>(v);
    a.LoadValueInt(name, wide);
    if constexpr (std::is_unsigned_v<T> && sizeof(T) > 4)
      v = static_cast<T>(static_cast<unsigned int>(wide));  // a 32-bit value, unsigned
    else
      v = static_cast<T>(wide);  // 16-bit members keep the low 16 bits
  }
}

}  // namespace veyra::settings
