#pragma once
// The game's analytics events: fire and forget, through the platform service (a JSON
// Lines file in the data directory and the trace); without it, the trace alone.
#include <string>

namespace engine {
class World;
}

namespace game {

class AnalyticsManager {
public:
    // "rate_app" with {"rate_app": stars}.
    static void ReportRateApp(engine::World& w, int stars);
    // "rate_type" with {"rate_type": type}.
    static void ReportRateType(engine::World& w, const std::string& type);
};

}  // namespace game
