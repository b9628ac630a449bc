#pragma once
// The interface methods that most settings share, generated from a group's value table.
// A group class defines `struct Values` (one member per table row), `Values v_`, and a
// `def_<member>()` function per row that gives the row's default; these macros then
// give the Get, GetDefault, Set and SetDefault methods of one setting in one line.
#include <QString>
#include <type_traits>

namespace veyra::settings {

// How a setter receives a value of the member's type.
template <class T>
using InArg = std::conditional_t<std::is_same_v<T, QString>, const QString&, T>;

}  // namespace veyra::settings

#define VEYRA_MEMBER_T(m) std::remove_cvref_t<decltype(Values::m)>

#define VEYRA_SETTING_GET(Name, m) \
  HRESULT Get##Name(VEYRA_MEMBER_T(m) * out) override { return getMember(__LINE__, out, v_.m); }
#define VEYRA_SETTING_GETDEFAULT(Name, m)                                                 \
  HRESULT GetDefault##Name(VEYRA_MEMBER_T(m) * out) override {                            \
    return guarded(__LINE__, [&] { return copyOut(out, VEYRA_MEMBER_T(m)(def_##m())); }); \
  }
#define VEYRA_SETTING_SET(Name, m)                                                \
  HRESULT Set##Name(::veyra::settings::InArg<VEYRA_MEMBER_T(m)> value) override { \
    return setAndSave(__LINE__, v_.m, value);                                     \
  }
#define VEYRA_SETTING_SETDEFAULT(Name, m) \
  HRESULT SetDefault##Name() override { return setAndSave(__LINE__, v_.m, def_##m()); }

#define VEYRA_SETTING_GETSET(Name, m) VEYRA_SETTING_GET(Name, m) VEYRA_SETTING_SET(Name, m)
#define VEYRA_SETTING_ALL4(Name, m) \
  VEYRA_SETTING_GETSET(Name, m) VEYRA_SETTING_GETDEFAULT(Name, m) VEYRA_SETTING_SETDEFAULT(Name, m)

// Table expansions: X(Type, member, "Value name", sinceVersion, defaultExpression).
#define VEYRA_TABLE_MEMBER(T, m, name, since, def) T m{};
#define VEYRA_TABLE_DEFAULT_FN(T, m, name, since, def) \
  T def_##m() const { return static_cast<T>(def); }
#define VEYRA_TABLE_INIT(T, m, name, since, def) v_.m = def_##m();
#define VEYRA_TABLE_LOAD(T, m, name, since, def) \
  if (version() >= (since)) ::veyra::settings::loadValue(a, QStringLiteral(name), v_.m);
#define VEYRA_TABLE_SAVE(T, m, name, since, def) ::veyra::settings::saveValue(a, QStringLiteral(name), v_.m);
