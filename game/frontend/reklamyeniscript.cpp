/*
 * Turns a static show request into an interstitial, using one component kept across scene loads.
 * The first enabling fills in the ad units and starts the SDK, and a delayed call loads an ad.
 * After that, update shows a loaded ad on request and immediately prepares its successor.
 */
#include "game/frontend/reklamyeniscript.hpp"

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "game/frontend/ad_settings.hpp"

namespace game {

void reklamyeniscript::on_enable() {
    if (created_) return;
    created_ = true;
    if (!instance) {
        instance = this;
        world().dont_destroy_on_load(&game_object());
        if (!config.empty()) {
            AdSettings s{bannerKimligi, interstitialKimligi, rewardedVideoKimligi, testModu, "", false, "bottom"};
            // The scene's values are replaced only when the read succeeds.
            if (read_ad_settings(world(), config, s)) {
                bannerKimligi = s.banner_unit;
                interstitialKimligi = s.interstitial_unit;
                rewardedVideoKimligi = s.rewarded_unit;
                testModu = s.test_mode;
            }
        }
        if (auto* sdk = world().service<engine::ads::AdSdk>()) sdk->initialize({});
    } else if (instance.get() != this) {
        world().destroy(&game_object());
    }
    invoke("RequestInterstitial", 5);
}

void reklamyeniscript::RequestInterstitial() {
    auto* sdk = world().service<engine::ads::AdSdk>();
    if (!sdk) return;
    interstitial = sdk->create_interstitial(testModu ? testinter : trimmed(interstitialKimligi));
    interstitial->load(engine::ads::AdRequest{});
}

void reklamyeniscript::update() {
    // Reading also clears the flag in one atomic step, so a request arriving while no ad is loaded
    // is dropped, not shown later.
    if (!isad.exchange(false)) return;
    if (interstitial && interstitial->is_loaded()) {
        interstitial->show();
        RequestInterstitial();
    }
}

ENGINE_COMPONENT(reklamyeniscript)

}  // namespace game
