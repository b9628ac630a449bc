#pragma once
// The list of interfaces an implementation mixin answers for, as its member type
// `com_interfaces = veyra::Interfaces<IA, IB>`; ComObject (com_object.h) reads it. A mixin's
// header needs only this, not the object base.
namespace veyra {
template <class... Is>
struct Interfaces {};
}  // namespace veyra
