/*
 * Reads a file in full under a size limit, and checks outside text before it is used.
 * read_outside_json chains the steps: read_outside_file returns the bytes or an error, and
 * parse_outside_json has json_too_deep scan the text before the JSON parser sees it. Failures come
 * back as a message in Read::error with no value set. valid_utf8 stands apart and is not called by
 * the others here.
 */
#include "engine/outside_file.hpp"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vm {

Read<std::string> read_outside_file(const std::filesystem::path& p, std::size_t maxBytes, const std::string& label) {
    Read<std::string> r;
    const std::string name = label.empty() ? p.string() : label;
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        r.error = name + (errno == ENOENT ? ": missing" : ": unreadable (" + std::string(std::strerror(errno)) + ")");
        return r;
    }
    // Closes the descriptor on each return below, so no error branch has to do it.
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        r.error = name + ": unreadable (" + std::string(std::strerror(errno)) + ")";
        return r;
    }
    // The check uses the open descriptor, not the path, so it describes the very file that is read
    // even if the path is replaced meanwhile.
    if (!S_ISREG(st.st_mode)) {
        r.error = name + ": not a regular file";
        return r;
    }
    if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        r.error = name + ": larger than " + std::to_string(maxBytes) + " bytes";
        return r;
    }
    std::string out;
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            r.error = name + ": read failed (" + std::string(std::strerror(errno)) + ")";
            return r;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
        // The size from fstat is only a first test: a file can grow, and some, such as those under
        // /proc on Linux, report 0 bytes yet have contents. Counting what was really read enforces
        // the limit.
        if (out.size() > maxBytes) {
            r.error = name + ": larger than " + std::to_string(maxBytes) + " bytes";
            return r;
        }
    }
    r.value = std::move(out);
    return r;
}

std::optional<std::string> json_too_deep(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so \" does not end the string, and
            // brackets inside strings are not counted.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, "[[" passes and the third "[" returns the message. Whether brackets
            // pair up is left to the parser.
            if (++depth > maxDepth) return "nested deeper than " + std::to_string(maxDepth) + " levels";
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

Read<nlohmann::json> read_outside_json(const std::filesystem::path& p, std::size_t maxBytes) {
    auto text = read_outside_file(p, maxBytes);
    if (!text) return {std::nullopt, text.error};
    return parse_outside_json(*text, p.string());
}

bool valid_utf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int more;
        std::uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            more = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut short by the end of the text is refused before its missing bytes are
        // indexed.
        if (i + static_cast<std::size_t>(more) >= s.size()) return false;
        for (int k = 1; k <= more; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point are not UTF-8.
        static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // E2 82 AC gives 0x2, 0x82, then 0x20AC, above the three-byte minimum 0x800. C0 80 gives
        // 0, below 0x80, and is refused.
        if (cp < kMin[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

}  // namespace vm
