#pragma once
// Mail hand-over without a password: the draft is written to an outbox file and offered
// to the user's mail program as a mailto address.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/platform.hpp"

namespace engine::platform {

// Percent-encodes every byte except ALPHA, DIGIT and "-._~" (line feeds become %0D%0A).
std::string percent_encode(std::string_view text);
// mailto:<to>?subject=..&body=.. as the mail-address scheme wants it encoded.
std::string mailto_address(const MailDraft& draft);
// The draft as a plain text file (headers, a blank line, the body).
std::string outbox_text(const MailDraft& draft);
// Writes the draft to <dir>/feedback-NNNN.txt (the next free number); the file or nullopt with `error`.
std::optional<std::filesystem::path> save_to_outbox(const std::filesystem::path& dir, const MailDraft& draft,
                                                    std::string& error);

}  // namespace engine::platform
