// Every object kind named by its name (LateType) is either built by now or on the list of kinds still to come,
// so a misspelt name, or a kind renamed by its owner, fails here instead of doing nothing in play.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "core/core.hpp"
#include "core/fields_to_come.hpp"
#include "core/kinds_to_come.hpp"
#include "engine/object.hpp"

namespace {

bool toCome(std::string_view name) {
    return std::find(std::begin(kKindsToCome), std::end(kKindsToCome), name) != std::end(kKindsToCome);
}

TEST(KindNames, EveryNamedKindIsBuiltAndUsedByTypeOrStillToCome) {
    for (std::string_view name : lateTypeNames()) {
        const bool built = vm::findType(name) != nullptr;
        // The LateType test registers its own kind on purpose.
        if (name == "objCoreRegisteredLate") continue;
        EXPECT_FALSE(built) << name << " is built now: use its type where it is named";
        EXPECT_TRUE(built || toCome(name)) << name
                                           << " names no kind and is not on the list in core/kinds_to_come.hpp";
    }
    for (std::string_view name : kKindsToCome)
        EXPECT_EQ(vm::findType(name), nullptr) << name << " is built now: take it off core/kinds_to_come.hpp";
}

bool carriedByABuiltKind(std::string_view field) {
    const auto& types = vm::allTypes();
    return std::any_of(types.begin(), types.end(), [&](const vm::TypeInfo* t) { return t->findField(field); });
}

TEST(FieldNames, EveryNamedFieldIsCarriedByABuiltKindOrStillToCome) {
    for (std::string_view name : lateFieldNames()) {
        const bool listed = std::find(std::begin(kFieldsToCome), std::end(kFieldsToCome), name) !=
                            std::end(kFieldsToCome);
        EXPECT_TRUE(carriedByABuiltKind(name) || listed)
            << name << " is a field of no built kind and not on the list in core/fields_to_come.hpp";
    }
    for (std::string_view name : kFieldsToCome)
        EXPECT_FALSE(carriedByABuiltKind(name))
            << name << " is carried by a built kind now: take it off core/fields_to_come.hpp";
}

}  // namespace
