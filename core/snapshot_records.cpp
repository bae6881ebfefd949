#include "core/snapshot_records.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/assets.hpp"
#include "engine/log.hpp"
#include "engine/outside_file.hpp"

namespace snapshot {

using namespace vm;

namespace {

// ---- writing, byte for byte as the JSON library prints a document (compact, keys in byte order)

void putQuoted(std::string& out, std::string_view s) {
    bool plain = true;
    for (unsigned char c : s) plain = plain && c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
    if (plain) {
        out += '"';
        out += s;
        out += '"';
        return;
    }
    // Escapes and UTF-8 checks as the library does them; bytes that are not UTF-8 become U+FFFD rather than
    // failing the save.
    out += nlohmann::json(std::string(s)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void putReal(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buf[64];
    // Most values are whole: the library prints those below 1e15 as their digits and ".0".
    if (v == std::trunc(v) && std::fabs(v) < 1e15) {
        char* p = buf;
        if (std::signbit(v)) *p++ = '-';
        p = std::to_chars(p, buf + sizeof buf, static_cast<std::int64_t>(std::fabs(v))).ptr;
        *p++ = '.';
        *p++ = '0';
        out.append(buf, p);
        return;
    }
    char* end = nlohmann::detail::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, end);
}

void putInteger(std::string& out, std::int64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

template <class H>
void putAsset(std::string& out, H h) {
    if (h.valid()) putQuoted(out, assets().name(h));
    else out += "-1";
}

void putValue(std::string& out, const Value& v) {
    struct Put {
        std::string& out;
        void operator()(double d) const { putReal(out, d); }
        void operator()(const std::string& s) const { putQuoted(out, s); }
        void operator()(const std::vector<double>& a) const {
            out += '[';
            for (std::size_t k = 0; k < a.size(); ++k) {
                if (k) out += ',';
                putReal(out, a[k]);
            }
            out += ']';
        }
        void operator()(const std::vector<std::string>& a) const {
            out += '[';
            for (std::size_t k = 0; k < a.size(); ++k) {
                if (k) out += ',';
                putQuoted(out, a[k]);
            }
            out += ']';
        }
        void operator()(Id id) const { putInteger(out, id.v); }
        void operator()(SpriteId s) const { putAsset(out, s); }
        void operator()(SoundId s) const { putAsset(out, s); }
        void operator()(RoomId r) const { putAsset(out, r); }
        void operator()(ObjectType t) const {
            if (t.valid()) putQuoted(out, typeName(t));
            else out += "null";
        }
    };
    std::visit(Put{out}, v);
}

// What one key of a kind's records holds, in the order the keys are written.
struct Column {
    enum class Source { Field, Id, Object, Alarm };
    std::string name;
    std::string key;  // quoted, with its colon
    Source source = Source::Field;
    const FieldInfo* field = nullptr;
    int alarm = 0;
};

// The columns of a kind: its fields (a derived kind's field hiding an ancestor's of the same name), then
// "__id", "object_index" and the alarms, each name once and the last one given winning, in byte order.
const std::vector<Column>& columnsOf(const TypeInfo& t) {
    static std::unordered_map<const TypeInfo*, std::unique_ptr<std::vector<Column>>> cache;
    auto& slot = cache[&t];
    if (slot) return *slot;
    std::map<std::string, Column> byName;
    for (const FieldInfo* f : t.allFields()) byName[f->name] = Column{{}, {}, Column::Source::Field, f, 0};
    byName["__id"] = Column{{}, {}, Column::Source::Id, nullptr, 0};
    byName["object_index"] = Column{{}, {}, Column::Source::Object, nullptr, 0};
    for (int a = 0; a < kRecordedAlarms; ++a)
        byName["alarm" + std::to_string(a)] = Column{{}, {}, Column::Source::Alarm, nullptr, a};
    slot = std::make_unique<std::vector<Column>>();
    for (auto& [name, c] : byName) {
        c.name = name;
        putQuoted(c.key, name);
        c.key += ':';
        slot->push_back(std::move(c));
    }
    return *slot;
}

// One record; `field(c)` gives the value of a field column.
template <class FieldValue>
void putRecord(std::string& out, const TypeInfo& type, std::int64_t id, const double* alarms, FieldValue&& field) {
    out += '{';
    bool first = true;
    for (const Column& c : columnsOf(type)) {
        if (!first) out += ',';
        first = false;
        out += c.key;
        switch (c.source) {
            case Column::Source::Field: putValue(out, field(c)); break;
            case Column::Source::Id:
                out += '"';
                putInteger(out, id);
                out += '"';
                break;
            case Column::Source::Object: putQuoted(out, type.name); break;
            case Column::Source::Alarm: putReal(out, alarms[c.alarm]); break;
        }
    }
    out += '}';
}

// The file's text around its records: keyed by id in byte order, then the save mark. `put(out, k)` writes
// the record of entry k.
template <class PutRecord>
std::string putFile(std::vector<std::pair<std::string, std::size_t>>& keyed, std::size_t bytesPerRecord,
                    const std::string& saveId, PutRecord&& put) {
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string out;
    out.reserve(keyed.size() * (bytesPerRecord + 16) + 64);
    out += '{';
    for (std::size_t k = 0; k < keyed.size(); ++k) {
        if (k) out += ',';
        putQuoted(out, keyed[k].first);
        out += ':';
        put(out, keyed[k].second);
    }
    // "_" sorts after every digit, so the mark keeps the keys in byte order.
    if (!saveId.empty()) {
        if (!keyed.empty()) out += ',';
        out += "\"__save\":";
        putQuoted(out, saveId);
    }
    out += '}';
    return out;
}

// A record's text is about this long: enough for most without growing the text as it is written.
constexpr std::size_t kRecordBytesGuess = 1400;

// ---- reading: a streaming handler that fills flat records and keeps no document

// A top-level entry as parsed: a record, or a value that is not one.
struct Entry {
    std::string key;
    bool isObject = false;
    Record record;
    Cell value;  // the entry's value when it is a scalar (the save mark)
};

class Reader : public nlohmann::json_sax<nlohmann::json> {
public:
    std::vector<Entry> entries;
    bool topIsObject = false;

    bool null() override { return scalar(Cell::Kind::Null, 0, nullptr); }
    bool boolean(bool v) override { return scalar(Cell::Kind::Bool, v ? 1 : 0, nullptr); }
    bool number_integer(number_integer_t v) override {
        return scalar(Cell::Kind::Number, static_cast<double>(v), nullptr);
    }
    bool number_unsigned(number_unsigned_t v) override {
        return scalar(Cell::Kind::Number, static_cast<double>(v), nullptr);
    }
    bool number_float(number_float_t v, const string_t&) override { return scalar(Cell::Kind::Number, v, nullptr); }
    bool string(string_t& v) override { return scalar(Cell::Kind::String, 0, &v); }
    bool binary(binary_t&) override { return scalar(Cell::Kind::Other, 0, nullptr); }

    bool start_object(std::size_t) override { return open(true); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& k) override {
        if (skip_ > 0) return true;
        if (depth_ == 1) {
            entries.push_back({std::move(k), false, {}, {}});
        } else if (depth_ == 2) {
            auto& values = entries.back().record.values;
            // Records of a file are mostly of a few kinds: room for as many keys as the last one had.
            if (values.empty()) values.reserve(lastKeys_);
            values.emplace_back(std::move(k), Cell{});
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // depth_ 1: inside the file's object; 2: inside a record; 3: inside an array value of a record. Anything
    // deeper is only counted in skip_ (it makes its value fit nothing).
    int depth_ = 0;
    int skip_ = 0;
    std::size_t lastKeys_ = 0;

    Cell* cell() { return &entries.back().record.values.back().second; }

    bool scalar(Cell::Kind kind, double number, std::string* text) {
        if (skip_ == 0 && depth_ == 1 && !entries.empty()) {
            entries.back().value.kind = kind;
            if (text) entries.back().value.text = std::move(*text);
            return true;
        }
        if (skip_ > 0 || depth_ < 2) return true;  // a top-level value that is not an object stays as it is
        Cell* c = cell();
        if (depth_ == 2) {
            c->kind = kind;
            c->number = number;
            if (text) c->text = std::move(*text);
        } else if (kind == Cell::Kind::Number) {
            c->numbers.push_back(number);
        } else if (kind == Cell::Kind::String) {
            c->texts.push_back(std::move(*text));
        } else {
            c->mixed = true;
        }
        return true;
    }

    bool open(bool object) {
        if (skip_ > 0) {
            ++skip_;
            return true;
        }
        switch (depth_) {
            case 0:
                topIsObject = object;
                if (!object) skip_ = 1;
                else depth_ = 1;
                return true;
            case 1:
                if (object) {
                    entries.back().isObject = true;
                    depth_ = 2;
                } else {
                    skip_ = 1;
                }
                return true;
            case 2:
                if (object) {
                    cell()->kind = Cell::Kind::Other;
                    skip_ = 1;
                } else {
                    cell()->kind = Cell::Kind::Array;
                    depth_ = 3;
                }
                return true;
            default:
                cell()->mixed = true;
                skip_ = 1;
                return true;
        }
    }

    bool close() {
        if (skip_ > 0) {
            --skip_;
        } else if (depth_ > 0) {
            if (depth_ == 2) lastKeys_ = entries.back().record.values.size();
            --depth_;
        }
        return true;
    }
};

// A strict JSON reader that feeds a handler as the library's parser does, accepting and refusing the same
// texts, at a fraction of its cost per character: the instances file is the largest text read in play.
// Containers are tracked on a list, not by recursion, so nesting costs no stack.
class Scanner {
public:
    using Sax = nlohmann::json_sax<nlohmann::json>;
    // maxDepth: containers may nest this deep; a deeper one stops the scan with tooDeep() set.
    Scanner(std::string_view text, Sax& sax, std::size_t maxDepth = std::size_t(-1))
        : p_(text.data()), end_(text.data() + text.size()), sax_(sax), maxDepth_(maxDepth) {}
    bool tooDeep() const { return tooDeep_; }

    bool run() {
        if (end_ - p_ >= 3 && std::string_view(p_, 3) == "\xEF\xBB\xBF") p_ += 3;  // a byte order mark
        std::vector<bool> open;  // true: an object
        for (;;) {
            const Step step = value(open);
            if (step == Step::Failed) return false;
            if (step == Step::Opened) continue;  // on to its first value
            // After a value: close what ends here, then go on to the next value or finish.
            for (;;) {
                space();
                if (open.empty()) return p_ == end_;
                if (p_ == end_) return false;
                if (*p_ == ',') {
                    ++p_;
                    if (open.back() && !key()) return false;
                    break;
                }
                if (*p_ != (open.back() ? '}' : ']')) return false;
                ++p_;
                if (!(open.back() ? sax_.end_object() : sax_.end_array())) return false;
                open.pop_back();
            }
        }
    }

private:
    const char* p_;
    const char* end_;
    Sax& sax_;
    const std::size_t maxDepth_;
    bool tooDeep_ = false;
    std::string text_;
    const std::string noText_;

    void space() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
    }
    bool word(std::string_view w) {
        if (static_cast<std::size_t>(end_ - p_) < w.size() || std::string_view(p_, w.size()) != w) return false;
        p_ += w.size();
        return true;
    }
    static bool digit(char c) { return c >= '0' && c <= '9'; }

    enum class Step { Failed, Done, Opened };
    static Step done(bool ok) { return ok ? Step::Done : Step::Failed; }

    // One value, or the start of a container that is not empty (an object's first key read).
    Step value(std::vector<bool>& open) {
        space();
        if (p_ == end_) return Step::Failed;
        switch (*p_) {
            case '{':
            case '[': {
                const bool object = *p_++ == '{';
                if (open.size() >= maxDepth_) {  // an empty one counts too
                    tooDeep_ = true;
                    return Step::Failed;
                }
                if (!(object ? sax_.start_object(std::size_t(-1)) : sax_.start_array(std::size_t(-1))))
                    return Step::Failed;
                space();
                if (p_ < end_ && *p_ == (object ? '}' : ']')) {
                    ++p_;
                    return done(object ? sax_.end_object() : sax_.end_array());
                }
                open.push_back(object);
                if (object && !key()) return Step::Failed;
                return Step::Opened;
            }
            case '"': return done(string(text_) && sax_.string(text_));
            case 't': return done(word("true") && sax_.boolean(true));
            case 'f': return done(word("false") && sax_.boolean(false));
            case 'n': return done(word("null") && sax_.null());
            default: return done(number());
        }
    }

    bool key() {
        space();
        if (p_ == end_ || *p_ != '"' || !string(text_) || !sax_.key(text_)) return false;
        space();
        if (p_ == end_ || *p_ != ':') return false;
        ++p_;
        return true;
    }

    bool number() {
        const char* start = p_;
        if (p_ < end_ && *p_ == '-') ++p_;
        if (p_ == end_) return false;
        if (*p_ == '0') ++p_;
        else if (*p_ >= '1' && *p_ <= '9')
            while (p_ < end_ && digit(*p_)) ++p_;
        else
            return false;
        bool whole = true;
        if (p_ < end_ && *p_ == '.') {
            whole = false;
            if (++p_ == end_ || !digit(*p_)) return false;
            while (p_ < end_ && digit(*p_)) ++p_;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            whole = false;
            if (++p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !digit(*p_)) return false;
            while (p_ < end_ && digit(*p_)) ++p_;
        }
        double v = 0;
        if (wholeDigits(start, p_, v)) return sax_.number_float(v, noText_);
        auto r = std::from_chars(start, p_, v);
        if (r.ec == std::errc::result_out_of_range) {
            // Too small to hold is zero, as the library reads it; too large is refused, as it is there.
            v = std::strtod(std::string(start, p_).c_str(), nullptr);
            if (!std::isfinite(v)) return false;
        } else if (r.ec != std::errc() || r.ptr != p_) {
            return false;
        }
        if (whole && v == 0) v = 0;  // "-0" is the integer 0
        return sax_.number_float(v, noText_);
    }

    // Most numbers in our files are whole, written as digits and ".0": read exactly, without the general
    // conversion. False for anything else.
    static bool wholeDigits(const char* p, const char* end, double& v) {
        const bool minus = *p == '-';
        if (minus) ++p;
        std::int64_t n = 0;
        int digits = 0;
        for (; p < end && digit(*p); ++p, ++digits) {
            if (digits == 15) return false;  // below 1e15 every whole number is a double
            n = n * 10 + (*p - '0');
        }
        if (digits == 0) return false;
        const bool fraction = p < end;
        if (fraction) {
            if (*p != '.') return false;
            for (++p; p < end; ++p)
                if (*p != '0') return false;
        }
        // "-0" is the integer 0, "-0.0" the number -0.0, as below.
        v = minus && (n != 0 || fraction) ? -double(n) : double(n);
        return true;
    }

    static int hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    bool unit(unsigned& u) {
        if (end_ - p_ < 4) return false;
        u = 0;
        for (int k = 0; k < 4; ++k) {
            const int h = hex(*p_++);
            if (h < 0) return false;
            u = u * 16 + unsigned(h);
        }
        return true;
    }
    static void put(std::string& out, unsigned c) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    // The length of the UTF-8 sequence at p_ (the well-formed ones only), or 0.
    std::size_t utf8() const {
        const auto b = [&](std::ptrdiff_t k) { return static_cast<unsigned char>(p_[k]); };
        const auto cont = [&](std::ptrdiff_t k, unsigned lo = 0x80, unsigned hi = 0xBF) {
            return end_ - p_ > k && b(k) >= lo && b(k) <= hi;
        };
        const unsigned c = b(0);
        if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
        if (c == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
        if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return cont(1) && cont(2) ? 3 : 0;
        if (c == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
        if (c == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
        if (c >= 0xF1 && c <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
        if (c == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
        return 0;
    }

    bool string(std::string& out) {
        out.clear();
        ++p_;  // the opening quote
        for (;;) {
            const char* run = p_;
            while (p_ < end_ && static_cast<unsigned char>(*p_) >= 0x20 && *p_ != '"' && *p_ != '\\' &&
                   static_cast<unsigned char>(*p_) < 0x80)
                ++p_;
            out.append(run, p_);
            if (p_ == end_) return false;
            const unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                ++p_;
                return true;
            }
            if (c < 0x20) return false;
            if (c >= 0x80) {
                const std::size_t n = utf8();
                if (n == 0) return false;
                out.append(p_, n);
                p_ += n;
                continue;
            }
            // An escape.
            if (++p_ == end_) return false;
            switch (*p_++) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    unsigned u = 0;
                    if (!unit(u)) return false;
                    if (u >= 0xDC00 && u <= 0xDFFF) return false;
                    if (u >= 0xD800 && u <= 0xDBFF) {
                        unsigned low = 0;
                        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
                        p_ += 2;
                        if (!unit(low) || low < 0xDC00 || low > 0xDFFF) return false;
                        u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                    }
                    put(out, u);
                    break;
                }
                default: return false;
            }
        }
    }
};

// A record's id, or nothing when its key is not a whole number.
std::optional<std::int64_t> recordId(const std::string& key) {
    std::int64_t v = 0;
    auto r = std::from_chars(key.data(), key.data() + key.size(), v);
    if (r.ec != std::errc() || r.ptr != key.data() + key.size()) return std::nullopt;
    return v;
}

// Keys in byte order, a repeated key keeping its last value (as a document would hold them). Files this game
// wrote are in that order already, which one comparison a key confirms.
template <class T, class KeyOf>
void sortUnique(std::vector<T>& v, KeyOf key) {
    bool ordered = true;
    for (std::size_t k = 1; k < v.size() && ordered; ++k) ordered = key(v[k - 1]).compare(key(v[k])) < 0;
    if (ordered) return;
    auto less = [&](const T& a, const T& b) { return key(a) < key(b); };
    std::stable_sort(v.begin(), v.end(), less);
    std::size_t out = 0;
    for (std::size_t k = 0; k < v.size(); ++k) {
        if (k + 1 < v.size() && key(v[k + 1]) == key(v[k])) continue;
        if (out != k) v[out] = std::move(v[k]);
        ++out;
    }
    v.resize(out);
}

}  // namespace

bool scan_json(std::string_view text, nlohmann::json_sax<nlohmann::json>& sax) { return Scanner(text, sax).run(); }

std::string writeRecords(const std::vector<const Instance*>& instances, const std::string& saveId) {
    std::vector<std::pair<std::string, std::size_t>> keyed;
    keyed.reserve(instances.size());
    for (std::size_t k = 0; k < instances.size(); ++k) keyed.emplace_back(std::to_string(instances[k]->id.v), k);
    return putFile(keyed, kRecordBytesGuess, saveId, [&](std::string& out, std::size_t k) {
        const Instance& inst = *instances[k];
        putRecord(out, inst.typeInfo(), inst.id.v, inst.alarm.data(),
                  [&inst](const Column& c) { return c.field->get(static_cast<const Instance*>(&inst)); });
    });
}

Capture::Capture(const std::vector<const Instance*>& instances) {
    entries_.reserve(instances.size());
    values_.reserve(instances.size() * 64);
    for (const Instance* i : instances) {
        Entry& e = entries_.emplace_back(Entry{i->id.v, &i->typeInfo(), values_.size(), {}});
        std::copy_n(i->alarm.begin(), kRecordedAlarms, e.alarm.begin());
        for (const Column& c : columnsOf(*e.type))
            if (c.source == Column::Source::Field) values_.push_back(c.field->get(i));
    }
}

std::string Capture::text(const std::string& saveId) const {
    std::vector<std::pair<std::string, std::size_t>> keyed;
    keyed.reserve(entries_.size());
    for (std::size_t k = 0; k < entries_.size(); ++k) keyed.emplace_back(std::to_string(entries_[k].id), k);
    return putFile(keyed, kRecordBytesGuess, saveId, [this](std::string& out, std::size_t k) {
        const Entry& e = entries_[k];
        std::size_t at = e.first;
        putRecord(out, *e.type, e.id, e.alarm.data(), [&](const Column&) -> const Value& { return values_[at++]; });
    });
}

std::string writeObject(std::vector<std::pair<std::string, Value>> values) {
    std::stable_sort(values.begin(), values.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string out;
    out.reserve(values.size() * 32 + 2);
    out += '{';
    bool first = true;
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (k + 1 < values.size() && values[k + 1].first == values[k].first) continue;  // the last one holds
        if (!first) out += ',';
        first = false;
        putQuoted(out, values[k].first);
        out += ':';
        putValue(out, values[k].second);
    }
    out += '}';
    return out;
}

const Cell* Record::find(std::string_view key) const {
    auto it = std::lower_bound(values.begin(), values.end(), key,
                               [](const auto& kv, std::string_view k) { return kv.first < k; });
    return it != values.end() && it->first == key ? &it->second : nullptr;
}

std::optional<std::vector<Record>> readRecords(const std::string& text, const std::string& file, bool* notJson,
                                               std::string* saveId) {
    Reader reader;
    if (notJson) *notJson = false;
    if (saveId) saveId->clear();
    // The depth limit is the one every outside file has, checked in the same pass that reads the text.
    Scanner scanner(text, reader, kMaxJsonDepth);
    if (!scanner.run()) {
        if (scanner.tooDeep()) log_warning(file + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        else if (notJson) *notJson = true;
        return std::nullopt;
    }
    if (!reader.topIsObject) {
        log_warning(file + ": not an object of records");
        return std::nullopt;
    }
    sortUnique(reader.entries, [](const Entry& e) -> const std::string& { return e.key; });
    std::vector<Record> out;
    out.reserve(reader.entries.size());
    auto refuse = [&file](const std::string& key, const std::string& what) {
        log_warning(file + ": record \"" + key + "\" " + what);
        return std::nullopt;
    };
    for (Entry& e : reader.entries) {
        if (e.key == "__save") {
            if (e.isObject) return refuse(e.key, "is not a save mark");
            if (saveId) *saveId = e.value.kind == Cell::Kind::String ? e.value.text : std::string("?");
            continue;
        }
        auto id = recordId(e.key);
        if (!id) return refuse(e.key, "has a key that is not an instance id");
        if (!e.isObject) return refuse(e.key, "is not an object");
        Record& r = e.record;
        sortUnique(r.values, [](const auto& kv) -> const std::string& { return kv.first; });
        const Cell* obj = r.find("object_index");
        if (!obj || obj->kind != Cell::Kind::String) return refuse(e.key, "has no object_index");
        for (const auto& [key, cell] : r.values) {
            bool fits = std::fabs(cell.number) <= kMaxRecordedNumber;
            for (double n : cell.numbers) fits = fits && std::fabs(n) <= kMaxRecordedNumber;
            if (!fits) return refuse(e.key, "holds a number out of range for " + key);
        }
        const TypeInfo* t = findType(obj->text);
        if (!t || !t->make) {
            log_warning(file + ": unknown object type " + obj->text);
            return std::nullopt;
        }
        // A kind that hands over to one this build lacks would stop the game where it does.
        if (const std::string need = unbuilt_need(*t); !need.empty()) {
            log_warning(file + ": record \"" + e.key + "\" (" + t->name + ") needs " + need +
                        ", which this build lacks; left out");
            continue;
        }
        r.id = *id;
        r.type = t;
        out.push_back(std::move(r));
    }
    // Records in creation order, as the ids were handed out.
    std::stable_sort(out.begin(), out.end(), [](const Record& a, const Record& b) { return a.id < b.id; });
    return out;
}

std::optional<Value> valueOf(ValueKind kind, const Cell& c) {
    switch (kind) {
        case ValueKind::RealArray:
            if (c.kind != Cell::Kind::Array || c.mixed || !c.texts.empty()) return std::nullopt;
            return Value(c.numbers);
        case ValueKind::StringArray:
            if (c.kind != Cell::Kind::Array || c.mixed || !c.numbers.empty()) return std::nullopt;
            return Value(c.texts);
        case ValueKind::Object:
            if (c.kind == Cell::Kind::Null) return Value(ObjectType{});
            [[fallthrough]];
        case ValueKind::Real:
            if (c.kind == Cell::Kind::Number || c.kind == Cell::Kind::Bool) return Value(c.number);
            return std::nullopt;
        default:
            if (c.kind == Cell::Kind::Number || c.kind == Cell::Kind::Bool) return coerce(kind, Value(c.number));
            if (c.kind == Cell::Kind::String) return coerce(kind, Value(c.text));
            return std::nullopt;
    }
}

void applyRecord(Instance& inst, const Record& r) {
    // The record's keys and the kind's columns are both in byte order: walk them side by side, one
    // comparison a key in the usual file where they are the same.
    const std::vector<Column>& cols = columnsOf(inst.typeInfo());
    std::size_t at = 0;
    for (const auto& [name, cell] : r.values) {
        int order = -1;
        while (at < cols.size() && (order = cols[at].name.compare(name)) < 0) ++at;
        const FieldInfo* f = nullptr;
        if (order == 0) {
            const Column& c = cols[at];
            if (c.source == Column::Source::Alarm) {
                if (cell.kind == Cell::Kind::Number) inst.alarm[c.alarm] = cell.number;
                continue;
            }
            if (c.source != Column::Source::Field) continue;  // "__id" and "object_index" are read already
            f = c.field;
        } else {
            f = inst.typeInfo().findField(name);
        }
        if (!f) continue;  // a field this build no longer has
        // A value read for a field is of its kind already.
        if (auto v = valueOf(f->kind, cell)) f->set(static_cast<Instance*>(&inst), *v);
    }
}

}  // namespace snapshot
