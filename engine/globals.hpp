// Reflection of the global values. The game declares its globals as families of members, one family per
// owner (`struct ScoreGlobals { double myscore = 0; ... VM_GLOBALS(ScoreGlobals, myscore, ...) };`), joins
// them into one `global` object and binds each family here, so that snapshots and tools reach them by name.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect.hpp"

namespace vm {

class GlobalStore {
public:
    template <class Family>
    void bind(Family& family) {
        auto table = std::make_unique<FieldTable>();
        Family::reflectFields(*table);
        bindTable(&family, std::move(table));
    }
    void bindTable(void* base, std::unique_ptr<FieldTable> table);

    struct Entry {
        const FieldInfo* field;
        void* base;
    };
    std::optional<Entry> find(std::string_view name) const;
    bool exists(std::string_view name) const { return find(name).has_value(); }
    std::optional<Value> get(std::string_view name) const;
    bool set(std::string_view name, const Value& v);  // false: no such global or the value does not fit
    std::vector<Entry> list() const;

private:
    struct Family {
        void* base;
        std::unique_ptr<FieldTable> table;
    };
    std::vector<Family> families_;
};

GlobalStore& globals();

}  // namespace vm

// Binds a family of the global object once, at start.
#define VM_BIND_GLOBALS(object, Family) \
    [[maybe_unused]] static const bool vm_bound_##Family = (::vm::globals().bind<Family>(object), true);
