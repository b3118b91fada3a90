/*
 * Connects the game's platform calls to the opener, the outbox, the analytics file and the trace.
 * The factory gathers the app facts, opener name and data directory once, and the service then
 * holds them. Sending a mail runs through open_address as well, so its mailto address gets the
 * same trace event and failure log as a web page. An empty data directory switches off file output
 * but not opening or tracing.
 */
#include "engine/platform/platform_service.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/core/world.hpp"
#include "engine/platform/app_info.hpp"
#include "engine/platform/mail.hpp"
#include "engine/settings/open_store.hpp"

namespace engine::platform {

PlatformService::PlatformService(World& world, AppInfo info, std::string opener_program,
                                 std::filesystem::path data_dir)
    : world_(world), info_(std::move(info)), opener_(std::move(opener_program)), data_dir_(std::move(data_dir)) {}

void PlatformService::problem(const std::string& line) { world_.log("platform: " + line); }

bool PlatformService::open_address(const std::string& address) {
    if (address.empty()) return false;
    std::string error;
    bool ok = opener_.open(address, error);
    // Traced on success and failure alike; only a failure carries the "error" field.
    if (world_.trace().enabled()) {
        Trace::Fields f{{"address", address}, {"program", opener_.program()}};
        if (!ok) f["error"] = error;
        world_.trace().emit("open", f);
    }
    if (!ok) problem("cannot open '" + address + "': " + error);
    return ok;
}

void PlatformService::analytics_event(const std::string& name, const nlohmann::ordered_json& params) {
    if (world_.trace().enabled()) world_.trace().emit("analytics", {{"event", name}, {"params", params}});
    if (data_dir_.empty()) return;
    // Fire and forget: a failed write is reported once and the game goes on.
    nlohmann::ordered_json line{{"t", world_.time().time}, {"f", world_.time().frame}, {"event", name},
                                {"params", params}};
    std::error_code ec;
    // The error code is not looked at, because a missing directory also makes the stream below
    // fail, and that is reported.
    std::filesystem::create_directories(data_dir_, ec);
    std::ofstream out(data_dir_ / "analytics.jsonl", std::ios::app | std::ios::binary);
    out << line.dump() << '\n';
    // The flag is never reset, so later failures stay silent while each event still tries to
    // write.
    if (!out && !analytics_failed_) {
        analytics_failed_ = true;
        problem("cannot write " + (data_dir_ / "analytics.jsonl").string());
    }
}

bool PlatformService::send_mail(const MailDraft& draft) {
    bool saved = false;
    if (!data_dir_.empty()) {
        std::string error;
        if (auto file = save_to_outbox(data_dir_ / "outbox", draft, error)) {
            saved = true;
            if (world_.trace().enabled()) world_.trace().emit("outbox", {{"file", file->filename().string()}});
        } else {
            problem(error);
        }
    }
    // Offered even when saving failed; either success is enough for true.
    bool offered = open_address(mailto_address(draft));
    return saved || offered;
}

std::optional<std::string> PlatformService::mail_sender_password() const {
    const char* v = std::getenv("PARTYRUN_MAIL_PASSWORD");
    // A variable that is set but empty counts as no password.
    if (!v || !*v) return std::nullopt;
    return std::string(v);
}

std::unique_ptr<PlatformService> make_platform_service(World& world, const std::string& assets_root,
                                                       const std::optional<std::string>& data_dir) {
    AppInfo info;
    info.engine_version = kEngineVersion;
    info.system_language = system_language();
    info.platform_name = platform_name();
    // Default, then app.json, then the environment: each later source replaces the earlier one, so
    // this order decides who wins.
    std::string opener = "xdg-open";
    std::string file = assets_root + "/config/app.json";
    std::string error;
    std::ifstream in(file);
    if (!in) {
        error = "cannot be read";
    } else {
        // Parsing without exceptions yields a discarded value on bad JSON, so startup continues
        // with the facts set above.
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_discarded()) error = "is not valid JSON";
        else read_app_config(j, info, opener, error);
    }
    if (!error.empty()) std::fprintf(stderr, "platform: %s: %s\n", file.c_str(), error.c_str());
    if (const char* o = std::getenv("PARTYRUN_OPENER"); o && *o) opener = o;
    std::filesystem::path dir;
    // A given directory is used even if it is an empty string; the default applies only to
    // nullopt. With neither, dir stays empty and nothing is written.
    if (data_dir) dir = *data_dir;
    else if (auto d = settings::default_data_dir()) dir = *d;
    return std::make_unique<PlatformService>(world, std::move(info), std::move(opener), std::move(dir));
}

}  // namespace engine::platform
