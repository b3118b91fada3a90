#pragma once
// What the game asks of the system it runs on: facts about the application, opening
// an address (web page or mail) with the system's own program, analytics events and
// handing a mail over to the user's mail program.
//
// This header is the whole contract: game code includes it and finds the service with
// world.service<engine::platform::Platform>() (null in a build without it).
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/service.hpp"

namespace engine::platform {

// The application as the feedback text and the store links describe it (assets/config/app.json).
struct AppInfo {
    std::string company_name;
    std::string product_name;
    std::string identifier;       // reverse-domain bundle identifier
    std::string version;          // the application's build version
    std::string engine_version;   // our engine layer's version
    std::string system_language;  // English name of the system's language ("English", "German", "Unknown")
    std::string platform_name;    // "Linux", ...
    std::string store_page;       // the app's store page
    std::string privacy_page;     // the publisher's privacy policy
    std::string feedback_to;      // recipient of player feedback
    std::string feedback_from;    // sender account named in the feedback mail
    std::string feedback_subject;
};

// A mail to hand to the user's mail program.
struct MailDraft {
    std::string to;
    std::string from;
    std::string subject;
    std::string body;
};

class Platform : public Service {
public:
    virtual const AppInfo& app_info() const = 0;
    // Opens an http(s) or mailto address with the system opener, the address as its one
    // argument (no shell); false (and one log line with the reason) when it could not start.
    virtual bool open_address(const std::string& address) = 0;
    // An analytics custom event: one JSON line in the data directory and a trace line.
    virtual void analytics_event(const std::string& name, const nlohmann::ordered_json& params) = 0;
    // Saves the draft to the outbox in the data directory and offers it as a mailto address
    // to the mail program; true when at least one of the two worked.
    virtual bool send_mail(const MailDraft& draft) = 0;
    // The optional password of the feedback sender account, from the environment variable
    // PARTYRUN_MAIL_PASSWORD. Never logged, traced or written anywhere.
    virtual std::optional<std::string> mail_sender_password() const = 0;
};

}  // namespace engine::platform
