// The text tables a translator edits: the first byte picks an interface table or a conversation file, the
// rest is its text. Every reading gives a whole table, with what was wrong named by line.
#include "fuzz/harness.hpp"
#include "text/conversation.hpp"
#include "text/language.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    if (size == 0) return 0;
    const std::string_view text = fuzz::bytes(data + 1, size - 1);
    if (data[0] % 2 == 0) {
        const InterfaceTable t = parseInterfaceTexts(text, "interface.fz.txt");
        if (t.texts.size() != kInterfaceTexts) __builtin_trap();
        for (const std::string& e : t.errors)
            if (e.rfind("interface.fz.txt", 0) != 0) __builtin_trap();
    } else {
        const ConversationFile f = parseConversationFile(text, "conversations.fz.txt");
        for (const std::string& p : f.problems)
            if (p.rfind("conversations.fz.txt:", 0) != 0) __builtin_trap();
    }
    return 0;
}
