/*
 * Stores a recorded round in one file and reads it back. The file holds a magic line, a line of
 * JSON header, a line with the byte count of the input log, the log itself, and a last line with a
 * checksum of all that comes before it. The writer and the reader both depend on this layout and
 * on the same Fnv code, so they must change together. The content fingerprint ties a replay to the
 * build and scenes it was recorded with.
 */
#include "app/replay_file.hpp"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>
#include <vector>

#include "engine/platform/app_info.hpp"

namespace app {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

constexpr const char* magic = "PARTYRUN-REPLAY 1\n";

// FNV-1a, 64 bits: enough to notice damage and edits made without our tools.
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    // The state carries over between calls, so adding "ab" equals adding "a" and then "b". That
    // lets the writer hash block by block and the reader hash the whole body at once.
    void add(std::string_view s) {
        // The unsigned type matters: a signed char of 0x80 or more would be sign-extended and
        // change the upper bits of h too.
        for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    }
    std::string hex() const {
        char buf[17];
        // Padded with zeros to exactly 16 digits, because read_replay() finds the checksum by its
        // fixed length.
        std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
        return buf;
    }
};

// Reads in binary so that no byte is translated; out is left as it was when the file cannot be
// opened.
bool slurp(const fs::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

json header_json(const ReplayHeader& h) {
    json prefs = json::array();
    // Each setting becomes a two-element array such as ["key", 3], which keeps the list's order;
    // header_from() reads the elements back by position.
    for (auto& [k, v] : h.prefs) prefs.push_back({k, v});
    return {{"build", h.build},           {"fingerprint", h.fingerprint}, {"seed", h.seed},
            {"camera", h.camera},         {"prefs", prefs},               {"level", h.level},
            {"round_start", h.round_start}, {"round_end", h.round_end},   {"decided", h.decided},
            {"qualified", h.qualified},   {"quota", h.quota},             {"total", h.total},
            {"start_time", h.start_time}, {"decided_time", h.decided_time}};
}

// A missing key or a value of the wrong type throws, with h partly filled by then; read_replay()
// catches it and reports a damaged file.
void header_from(const json& j, ReplayHeader& h) {
    h.build = j.at("build").get<std::string>();
    h.fingerprint = j.at("fingerprint").get<std::string>();
    h.seed = j.at("seed").get<uint64_t>();
    h.camera = j.at("camera").get<std::string>();
    h.prefs.clear();
    for (auto& p : j.at("prefs")) h.prefs.emplace_back(p.at(0).get<std::string>(), p.at(1).get<int>());
    h.level = j.at("level").get<int>();
    h.round_start = j.at("round_start").get<uint64_t>();
    h.round_end = j.at("round_end").get<uint64_t>();
    h.decided = j.at("decided").get<uint64_t>();
    h.qualified = j.at("qualified").get<bool>();
    h.quota = j.at("quota").get<int>();
    h.total = j.at("total").get<int>();
    h.start_time = j.at("start_time").get<double>();
    h.decided_time = j.at("decided_time").get<double>();
}

}  // namespace

std::string version_string(const std::string& assets_root) {
    std::string version = "unknown";
    std::string text;
    if (slurp(fs::path(assets_root) / "config" / "app.json", text)) {
        // With exceptions off, broken JSON gives a discarded value that is not an object, so the
        // version stays "unknown".
        json j = json::parse(text, nullptr, false);
        if (j.is_object() && j.contains("version") && j["version"].is_string()) version = j["version"];
    }
    return "partyrun " + version + " (engine " + engine::platform::kEngineVersion + ", " +
#if defined(__clang__)
           "clang " __clang_version__
#elif defined(__GNUC__)
           "gcc " __VERSION__
#else
           "unknown compiler"
#endif
           + ")";
}

// Hashes the version string, the build settings and the scenes they list, in list order. When the
// settings cannot be read or hold no scenes, the hash of what was added so far is returned.
std::string content_fingerprint(const std::string& assets_root) {
    Fnv f;
    f.add(version_string(assets_root));
    std::string text;
    fs::path root(assets_root);
    if (!slurp(root / "build_settings.json", text)) return f.hex();
    f.add(text);
    json build = json::parse(text, nullptr, false);
    if (!build.is_object() || !build.contains("scenes")) return f.hex();
    for (auto& s : build["scenes"]) {
        std::string scene;
        if (s.contains("file") && s["file"].is_string() && slurp(root / s["file"].get<std::string>(), scene)) {
            // The name is hashed along with the content, so renaming a scene changes the
            // fingerprint as well. A scene file that cannot be read adds nothing.
            f.add(s["file"].get<std::string>());
            f.add(scene);
        }
    }
    return f.hex();
}

bool write_replay(const fs::path& file, const Replay& replay, std::string& error) {
    // With no log file named, the whole log travels as the tail.
    return write_replay(file, replay.header, FramePieces{{}, replay.frames}, error);
}

bool write_replay(const fs::path& file, const ReplayHeader& header, const FramePieces& frames, std::string& error) {
    // The input log is copied through as it stands: a long run's log is megabytes, and a copy
    // in memory per round would raise the heap's high-water mark each time.
    std::error_code ec;
    const uintmax_t logged = frames.file.empty() ? 0 : fs::file_size(frames.file, ec);
    if (ec) {
        error = "cannot read the run's input log '" + frames.file.string() + "': " + ec.message();
        return false;
    }
    std::string head = magic;
    head += header_json(header).dump();
    head += "\n";
    // The reader checks this count against what follows: 1000 bytes in the log file and a tail of
    // 24 give 1024.
    head += std::to_string(logged + frames.tail.size());
    head += "\n";
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    // Written under another name and renamed at the end, so a half-written file never stands under
    // the final name.
    fs::path tmp = file;
    tmp += ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        Fnv f;
        // The head, the log and the tail pass through here, which keeps the checksum in step with
        // the bytes written.
        auto put = [&](std::string_view bytes) {
            f.add(bytes);
            out.write(bytes.data(), std::streamsize(bytes.size()));
        };
        put(head);
        if (logged > 0) {
            std::ifstream in(frames.file, std::ios::binary);
            std::vector<char> block(64 * 1024);
            uintmax_t left = logged;
            while (in && left > 0) {
                // Reads no more than the size measured at the start, since the head already states
                // it; bytes added to the log later are left out. A log of 100000 bytes is copied
                // as 65536 and then 34464.
                in.read(block.data(), std::streamsize(std::min<uintmax_t>(left, block.size())));
                put(std::string_view(block.data(), size_t(in.gcount())));
                left -= uintmax_t(in.gcount());
            }
            if (left > 0) {
                error = "cannot read the run's input log '" + frames.file.string() + "'";
                out.close();
                fs::remove(tmp, ec);
                return false;
            }
        }
        put(frames.tail);
        // Written past put() on purpose: the line break and the checksum are not part of what is
        // hashed.
        out << '\n' << f.hex() << '\n';
        if (!out) {
            error = "cannot write replay file '" + tmp.string() + "'";
            return false;
        }
    }
    // The stream was closed at the end of the block above, so the rename moves a closed file. It
    // replaces an older replay of the same name.
    fs::rename(tmp, file, ec);
    if (ec) {
        error = "cannot write replay file '" + file.string() + "': " + ec.message();
        return false;
    }
    return true;
}

// Checks from the outside in: the magic, the checksum, the header and size, then the fingerprint.
// An empty expected fingerprint skips the last check. Only a return of true makes out usable, as a
// failure may leave it partly or wholly filled.
bool read_replay(const fs::path& file, const std::string& expected_fingerprint, Replay& out, std::string& error) {
    std::string all;
    // Built piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "'" + string.
    std::string name = "'";
    name += file.string();
    name += '\'';
    if (!slurp(file, all)) {
        error = "cannot read replay file " + name;
        return false;
    }
    const std::string m = magic;
    if (all.compare(0, m.size(), m) != 0) {
        error = name + " is not a replay file";
        return false;
    }
    // The last line is the checksum of everything before it.
    const size_t sum_len = 16 + 2;
    // The length test comes first, so the index from the end cannot run below zero on a short
    // file. The 18 bytes are a line break, 16 digits and the final line break.
    if (all.size() < m.size() + sum_len || all.back() != '\n' || all[all.size() - sum_len] != '\n') {
        error = "replay " + name + " is damaged or was changed after it was recorded; it cannot be played";
        return false;
    }
    std::string body = all.substr(0, all.size() - sum_len);
    Fnv f;
    f.add(body);
    if (all.compare(all.size() - sum_len + 1, 16, f.hex()) != 0) {
        error = "replay " + name + " is damaged or was changed after it was recorded; it cannot be played";
        return false;
    }
    // The search starts after the magic, whose own line break would otherwise be found first.
    size_t header_end = body.find('\n', m.size());
    size_t size_end = header_end == std::string::npos ? header_end : body.find('\n', header_end + 1);
    // When either line break is missing the header is a null value, so header_from() throws and
    // the file is reported as damaged before the positions are used.
    json header = size_end == std::string::npos ? json() : json::parse(body.substr(m.size(), header_end - m.size()), nullptr, false);
    try {
        header_from(header, out.header);
        size_t n = std::stoull(body.substr(header_end + 1, size_end - header_end - 1));
        // The bytes after the size line must be exactly as many as it states: with its line break
        // at 499 in a body of 1524 bytes, 1524 - 499 - 1 = 1024.
        if (body.size() - size_end - 1 != n) throw std::runtime_error("size");
        out.frames = body.substr(size_end + 1);
    } catch (const std::exception&) {
        error = "replay " + name + " is damaged or was changed after it was recorded; it cannot be played";
        return false;
    }
    // Compared last, so that the message can name the build and content read from the header.
    if (!expected_fingerprint.empty() && out.header.fingerprint != expected_fingerprint) {
        error = "replay " + name + " was recorded by another build of the game or with other levels (" +
                out.header.build + ", content " + out.header.fingerprint +
                "); this build cannot play it back the same way, so it is refused";
        return false;
    }
    return true;
}

}  // namespace app
