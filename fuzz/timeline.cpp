// Input timelines: parsed or refused with a TimelineError, and every event parsed applies cleanly.
#include "engine/timeline.hpp"
#include "fuzz/harness.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const vm::Timeline t = vm::Timeline::parse(std::string(fuzz::bytes(data, size)), "fuzz.txt");
        vm::Input in;
        for (const auto& e : t.events()) t.apply(e.frame, in);
    } catch (const vm::TimelineError&) {
    }
    return 0;
}
