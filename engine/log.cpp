/*
 * Sends each log line to the installed sink, or to stderr while the sink is empty.
 */
#include "engine/log.hpp"

#include <cstdio>

namespace vm {

namespace {
// Built on first use, so static initialisers in other source files can already log.
LogSink& sink() {
    static LogSink s;
    return s;
}
void emit(const std::string& line) {
    if (sink()) sink()(line);
    else std::fprintf(stderr, "%s\n", line.c_str());
}
}  // namespace

void log_info(const std::string& line) { emit(line); }
void log_warning(const std::string& line) { emit("warning: " + line); }
LogSink set_log_sink(LogSink s) {
    LogSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

}  // namespace vm
