/*
 * Turns a mail draft into a mailto address for a mail program and into a numbered text file. Both
 * address parts are encoded byte by byte, with a looser rule for the recipient than for subject
 * and body. The functions share no state; a failed save leaves its reason in the caller's error
 * string.
 */
#include "engine/platform/mail.hpp"

#include <cstdio>
#include <fstream>

namespace engine::platform {

namespace {

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// High four bits first, so byte 0xC3 becomes "%C3". The unsigned type keeps both digit indexes
// within 0 to 15.
void put_byte(std::string& out, unsigned char c) {
    static const char* digits = "0123456789ABCDEF";
    out += '%';
    out += digits[c >> 4];
    out += digits[c & 15];
}

}  // namespace

std::string percent_encode(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        // A carriage return with no line feed after it falls through to put_byte and becomes
        // "%0D".
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;  // the line feed writes the pair
        if (c == '\n') out += "%0D%0A";
        else if (unreserved(c)) out += char(c);
        else put_byte(out, c);
    }
    return out;
}

std::string mailto_address(const MailDraft& d) {
    // The recipient keeps its "@"; everything else that is not unreserved is encoded.
    std::string to;
    for (unsigned char c : d.to) {
        if (unreserved(c) || c == '@' || c == '+') to += char(c);
        else put_byte(to, c);
    }
    std::string out = "mailto:" + to;
    // The first field present takes '?', so a draft without a subject gives "?body=".
    char sep = '?';
    if (!d.subject.empty()) {
        out += sep + std::string("subject=") + percent_encode(d.subject);
        sep = '&';
    }
    if (!d.body.empty()) out += sep + std::string("body=") + percent_encode(d.body);
    return out;
}

std::string outbox_text(const MailDraft& d) {
    std::string out = "To: " + d.to + "\n";
    if (!d.from.empty()) out += "From: " + d.from + "\n";
    out += "Subject: " + d.subject + "\n\n" + d.body;
    return out;
}

std::optional<std::filesystem::path> save_to_outbox(const std::filesystem::path& dir, const MailDraft& draft,
                                                    std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot create " + dir.string() + ": " + ec.message();
        return std::nullopt;
    }
    // Takes the lowest unused number. Four digits are only the minimum width: 12345 gives
    // "feedback-12345.txt".
    for (int n = 1; n < 100000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "feedback-%04d.txt", n);
        std::filesystem::path file = dir / name;
        if (std::filesystem::exists(file, ec)) continue;
        std::ofstream out(file, std::ios::binary);
        out << outbox_text(draft);
        // Closing flushes buffered text, so the check below also catches a write that fails only
        // then.
        out.close();
        if (!out) {
            error = "cannot write " + file.string();
            return std::nullopt;
        }
        return file;
    }
    error = "the outbox " + dir.string() + " is full";
    return std::nullopt;
}

}  // namespace engine::platform
