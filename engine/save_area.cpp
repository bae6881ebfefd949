#include "engine/save_area.hpp"

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <cstring>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "engine/log.hpp"

namespace vm {

namespace fs = std::filesystem;

namespace {

// Temporary files are "NAME.XXXXXX.tmp~": a fresh name each write, created exclusively.
constexpr std::string_view kTempSuffix = ".tmp~";

bool endsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::vector<void (*)(const std::string&)>& writeFailureHandlers() {
    static std::vector<void (*)(const std::string&)> handlers;
    return handlers;
}

}  // namespace

void on_save_write_failure(void (*handler)(const std::string& error)) { writeFailureHandlers().push_back(handler); }

bool SaveArea::writeFailed(std::string error) {
    lastError_ = std::move(error);
    for (auto* h : writeFailureHandlers()) h(lastError_);
    return false;
}

SaveArea::SaveArea(fs::path root) : root_(std::move(root)) {
    std::error_code ec;
    fs::create_directories(root_, ec);
    if (ec) log_warning("save area " + root_.string() + ": " + ec.message());
    // A write cut short leaves its temporary file; only files and links are cleared, nothing is followed.
    for (fs::directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!endsWith(name, kTempSuffix)) continue;
        std::error_code sec;
        const auto st = it->symlink_status(sec);
        if (!sec && (fs::is_regular_file(st) || fs::is_symlink(st))) fs::remove(it->path(), sec);
    }
}

bool SaveArea::validName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.find("..") != std::string_view::npos) return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0' || c == ':') return false;
    return true;
}

std::optional<fs::path> SaveArea::pathOf(std::string_view name, std::string& error) const {
    if (!validName(name)) {
        error = "refused file name \"" + std::string(name) + "\"";
        return std::nullopt;
    }
    return root_ / std::string(name);
}

bool SaveArea::exists(std::string_view name) const {
    waitForWrites();
    std::string err;
    auto p = pathOf(name, err);
    std::error_code ec;
    return p && fs::is_regular_file(*p, ec);
}

bool SaveArea::remove(std::string_view name) {
    waitForWrites();
    auto p = pathOf(name, lastError_);
    if (!p) return false;
    std::error_code ec;
    bool removed = fs::remove(*p, ec);
    if (ec) lastError_ = std::string(name) + ": " + ec.message();
    return removed;
}

bool SaveArea::touch(std::string_view name) {
    if (exists(name)) return true;
    return writeText(name, "");
}

Read<std::string> SaveArea::readText(std::string_view name, std::size_t maxBytes) const {
    waitForWrites();
    Read<std::string> r;
    auto p = pathOf(name, r.error);
    if (!p) return r;
    return read_outside_file(*p, maxBytes, std::string(name));
}

Read<std::vector<std::string>> SaveArea::readLines(std::string_view name, std::size_t maxBytes) const {
    Read<std::vector<std::string>> r;
    auto text = readText(name, maxBytes);
    if (!text) {
        r.error = text.error;
        return r;
    }
    std::vector<std::string> lines;
    std::string line;
    std::istringstream ss(*text);
    while (std::getline(ss, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    r.value = std::move(lines);
    return r;
}

Read<nlohmann::json> SaveArea::readJson(std::string_view name, std::size_t maxBytes) const {
    auto text = readText(name, maxBytes);
    if (!text) return {std::nullopt, text.error};
    return parse_outside_json(*text, std::string(name));
}

namespace {

// Writes a file whole: a fresh temporary file, synced, renamed over the old one, the folder synced. Empty
// when it landed, else what went wrong; `interrupted` when a test stopped it before the rename.
std::string landFile(const fs::path& root, const fs::path& path, std::string_view name, std::string_view text,
                     bool& interrupted) {
    interrupted = false;
    // O_EXCL under mkstemps: the temporary is a new file, never a planted link or a folder in the way.
    std::string tmp = (root / (std::string(name) + ".XXXXXX")).string() + std::string(kTempSuffix);
    const int fd = ::mkstemps(tmp.data(), static_cast<int>(kTempSuffix.size()));
    if (fd < 0) return std::string(name) + ": cannot write (" + std::strerror(errno) + ")";
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        const int why = written ? errno : writeErrno;
        ::unlink(tmp.c_str());
        return std::string(name) + ": write failed (" + std::strerror(why) + ")";
    }
    if (SaveArea::failBeforeRenameForTest) {
        interrupted = true;
        return std::string(name) + ": interrupted";
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const int why = errno;
        ::unlink(tmp.c_str());
        return std::string(name) + ": " + std::strerror(why);
    }
    // The rename itself is only durable once the folder is.
    if (const int dir = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

}  // namespace

// One thread per area, taking the queued writes in order; the outcomes wait for the owner's thread.
struct SaveArea::Writer {
    struct Job {
        fs::path path;
        std::string name, text;
        std::function<void(bool)> done;
    };
    struct Outcome {
        std::string error;  // empty: landed
        bool interrupted = false;
        std::function<void(bool)> done;
    };
    explicit Writer(fs::path root) : root(std::move(root)), pid(::getpid()), thread([this] { run(); }) {}
    ~Writer() {
        {
            std::lock_guard lock(m);
            stop = true;
        }
        wake.notify_all();
        thread.join();
        for (const Outcome& o : outcomes)
            if (!o.error.empty() && !o.interrupted) log_warning("save area: " + o.error);
    }
    void run() {
        std::unique_lock lock(m);
        for (;;) {
            wake.wait(lock, [this] { return stop || !jobs.empty(); });
            if (jobs.empty()) return;  // stopping, and every write has landed
            Job job = std::move(jobs.front());
            lock.unlock();
            Outcome o;
            o.error = landFile(root, job.path, job.name, job.text, o.interrupted);
            o.done = std::move(job.done);
            lock.lock();
            jobs.pop_front();
            outcomes.push_back(std::move(o));
            if (jobs.empty()) idle.notify_all();
        }
    }
    void wait() {
        std::unique_lock lock(m);
        idle.wait(lock, [this] { return jobs.empty(); });
    }
    std::deque<Outcome> take() {
        std::lock_guard lock(m);
        return std::exchange(outcomes, {});
    }

    const fs::path root;
    const pid_t pid;  // a forked child has no writer thread: it makes one of its own
    std::mutex m;
    std::condition_variable wake, idle;
    std::deque<Job> jobs;  // the front one is being written
    std::deque<Outcome> outcomes;
    bool stop = false;
    std::thread thread;  // last: it starts once the rest is made
};

SaveArea::~SaveArea() {
    if (writer_ && writer_->pid != ::getpid()) (void)writer_.release();  // a forked child's: see writeTextLater
}
SaveArea::SaveArea(SaveArea&&) noexcept = default;

void SaveArea::waitForWrites() const {
    if (writer_ && writer_->pid == ::getpid()) writer_->wait();
}

void SaveArea::writeTextLater(std::string_view name, std::string text, std::function<void(bool)> done) {
    auto p = pathOf(name, lastError_);
    if (!p) {
        writeFailed(lastError_);
        if (done) done(false);
        return;
    }
    if (writer_ && writer_->pid != ::getpid()) {
        // Forked with the writer idle (a fork waits for it first): the parent's thread is not here to join,
        // so its state is let go.
        (void)writer_.release();
    }
    if (!writer_) writer_ = std::make_unique<Writer>(root_);
    {
        std::lock_guard lock(writer_->m);
        writer_->jobs.push_back({*p, std::string(name), std::move(text), std::move(done)});
    }
    writer_->wake.notify_one();
}

void SaveArea::writeLinesLater(std::string_view name, const std::vector<std::string>& lines,
                               std::function<void(bool)> done) {
    std::string text;
    for (const auto& l : lines) {
        text += l;
        text += '\n';
    }
    writeTextLater(name, std::move(text), std::move(done));
}

void SaveArea::pollWrites() {
    if (!writer_ || writer_->pid != ::getpid()) return;
    for (Writer::Outcome& o : writer_->take()) {
        if (o.interrupted) lastError_ = o.error;
        else if (!o.error.empty()) writeFailed(o.error);
        if (o.done) o.done(o.error.empty());
    }
}

void SaveArea::finishWrites() {
    waitForWrites();
    pollWrites();
}

bool SaveArea::writeText(std::string_view name, std::string_view text) {
    waitForWrites();
    auto p = pathOf(name, lastError_);
    if (!p) return false;
    bool interrupted = false;
    std::string error = landFile(root_, *p, name, text, interrupted);
    if (error.empty()) return true;
    if (interrupted) {
        lastError_ = std::move(error);
        return false;
    }
    return writeFailed(std::move(error));
}

bool SaveArea::writeLines(std::string_view name, const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) {
        text += l;
        text += '\n';
    }
    return writeText(name, text);
}

bool SaveArea::writeJson(std::string_view name, const nlohmann::json& j) {
    // A string that is not UTF-8 (from a damaged file) is written with replacement characters, not thrown.
    return writeText(name, j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace vm
