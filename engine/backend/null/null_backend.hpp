// The headless backend: draws nothing, plays nothing; input comes from the test or the timeline.
#pragma once

#include "engine/backend.hpp"

namespace vm {

class NullBackend : public Backend {
public:
    const char* name() const override { return "null"; }
};

}  // namespace vm
