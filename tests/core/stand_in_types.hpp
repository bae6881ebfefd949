// Object types that belong to subsystems not built yet, for tests of code that finds them by name. A type
// already registered by its owner is used as it is; a missing one is registered here as a plain object.
#pragma once

#include <memory>

#include "engine/object.hpp"

namespace stand_in {

template <int N>
struct Plain : vm::Instance {
    static inline const vm::TypeInfo* info = nullptr;
    const vm::TypeInfo& typeInfo() const override { return *info; }
};

// N must differ for every name one test program asks for.
template <int N>
vm::ObjectType type(const char* name) {
    if (const vm::TypeInfo* t = vm::findType(name)) return t->handle();
    Plain<N>::info = &vm::detail::registerType(
        name, nullptr, []() -> std::unique_ptr<vm::Instance> { return std::make_unique<Plain<N>>(); }, nullptr);
    return Plain<N>::info->handle();
}

}  // namespace stand_in
