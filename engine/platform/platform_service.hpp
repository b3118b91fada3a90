#pragma once
// The desktop platform service: app facts from <assets>/config/app.json, the opener
// program (app.json "opener", overridden by $PARTYRUN_OPENER), analytics events to
// <data>/analytics.jsonl and the trace ({"ev":"analytics","event","params"}), mail drafts
// to <data>/outbox/ and the mail program ({"ev":"open","address"}, {"ev":"outbox","file"}).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/opener.hpp"
#include "engine/platform/platform.hpp"

namespace engine {
class World;
}

namespace engine::platform {

class PlatformService : public Platform {
public:
    // `data_dir` empty: no files are written (events still reach the trace).
    PlatformService(World& world, AppInfo info, std::string opener_program, std::filesystem::path data_dir);

    std::string_view service_name() const override { return "platform"; }
    // Collects finished opener processes.
    void input(World&) override { opener_.reap(); }

    const AppInfo& app_info() const override { return info_; }
    bool open_address(const std::string& address) override;
    void analytics_event(const std::string& name, const nlohmann::ordered_json& params) override;
    bool send_mail(const MailDraft& draft) override;
    std::optional<std::string> mail_sender_password() const override;

    const std::filesystem::path& data_dir() const { return data_dir_; }
    Opener& opener() { return opener_; }

private:
    void problem(const std::string& line);
    World& world_;
    AppInfo info_;
    Opener opener_;
    std::filesystem::path data_dir_;
    bool analytics_failed_ = false;
};

// The build's platform service. `data_dir` as the runtime got it (nullopt: the user's
// default data directory). A missing or bad app.json is reported once on standard error.
std::unique_ptr<PlatformService> make_platform_service(World& world, const std::string& assets_root,
                                                       const std::optional<std::string>& data_dir);

}  // namespace engine::platform
