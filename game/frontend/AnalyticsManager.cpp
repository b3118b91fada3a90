/*
 * Each reporter wraps its single value in a JSON object and hands it to one shared helper, which
 * picks the destination.
 */
#include "game/frontend/AnalyticsManager.hpp"

#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"

namespace game {

static void send(engine::World& w, const std::string& name, const nlohmann::ordered_json& params) {
    // With a platform present, this helper writes no trace line itself.
    if (auto* p = w.service<engine::platform::Platform>()) p->analytics_event(name, params);
    else if (w.trace().enabled()) w.trace().emit("analytics", {{"event", name}, {"params", params}});
}

void AnalyticsManager::ReportRateApp(engine::World& w, int stars) { send(w, "rate_app", {{"rate_app", stars}}); }

void AnalyticsManager::ReportRateType(engine::World& w, const std::string& type) {
    send(w, "rate_type", {{"rate_type", type}});
}

}  // namespace game
