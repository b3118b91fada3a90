#pragma once
// The second, smaller ad wrapper: it preloads one interstitial 5 s after it is created
// and shows it when asked (isad), loading the next one straight after. It reports
// nothing to the screens.
#include <atomic>
#include <memory>
#include <string>

#include "engine/ads/ad_sdk.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace game {

class reklamyeniscript : public engine::Component {
public:
    static inline std::atomic<bool> isad{false};  // show request
    static inline engine::Ref<reklamyeniscript> instance;

    std::string testinter = engine::ads::kTestInterstitialUnit;  // the SDK's published test interstitial
    std::string config = "config/ads.json";
    std::string bannerKimligi, interstitialKimligi, rewardedVideoKimligi;
    bool testModu = false;
    std::shared_ptr<engine::ads::InterstitialAd> interstitial;

    // Asks the live wrapper to show its interstitial in its next frame step.
    static void InsterstitialGoster() { isad = true; }

    void on_enable() override;
    void update() override;
    // Delayed call: a new interstitial for the configured (or test) unit, loaded with a plain request.
    void RequestInterstitial();

    template <class R>
    static void reflect(R& r) {
        r.field("config", &reklamyeniscript::config)
            .field("bannerKimligi", &reklamyeniscript::bannerKimligi)
            .field("interstitialKimligi", &reklamyeniscript::interstitialKimligi)
            .field("rewardedVideoKimligi", &reklamyeniscript::rewardedVideoKimligi)
            .field("testModu", &reklamyeniscript::testModu)
            .method("RequestInterstitial", &reklamyeniscript::RequestInterstitial);
    }

private:
    bool created_ = false;
};

}  // namespace game
