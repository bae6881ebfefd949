// The engine's debug output: a few plain lines on stderr. Tests can capture them.
#pragma once

#include <functional>
#include <string>

namespace vm {

void log_info(const std::string& line);
void log_warning(const std::string& line);
// Replaces the sink (nullptr restores stderr); returns the previous one.
using LogSink = std::function<void(const std::string&)>;
LogSink set_log_sink(LogSink sink);

}  // namespace vm
