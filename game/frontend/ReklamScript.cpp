/*
 * Keeps banners, interstitials and rewarded videos requested and shown through one surviving
 * instance. The static operations forward to that instance, whose create step reads the settings,
 * initializes the SDK and makes the first requests. SDK handlers raise flags on the screens and
 * leave failures, follow-up requests and earned rewards in a shared EventBox, which update empties
 * on the next frame. A show call that finds no loaded ad starts wait_and_show, which shows the ad
 * if it arrives before the window ends.
 */
#include "game/frontend/ReklamScript.hpp"

#include <mutex>
#include <vector>

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "game/frontend/ad_screens.hpp"
#include "game/frontend/ad_settings.hpp"

namespace game {

using engine::ads::AdFormat;

namespace {

// What the SDK's event thread leaves for the wrapper's next frame step.
struct Failure {
    AdFormat format;
    const void* ad;  // identity of the failed object, never dereferenced
    std::string message;
};
struct EventBox {
    // Guards the failures list only; the flags below are atomics and are used without it.
    std::mutex m;
    std::vector<Failure> failures;
    std::atomic<bool> next_interstitial{false};
    std::atomic<bool> next_rewarded{false};
    std::atomic<bool> reward_earned{false};
};
EventBox& events() {
    // One box serves every wrapper and does not belong to an instance, so the handlers can reach
    // it without capturing a wrapper pointer.
    static EventBox b;
    return b;
}

void note_failure(AdFormat f, const void* ad, const std::string& message) {
    std::lock_guard<std::mutex> lock(events().m);
    events().failures.push_back({f, ad, message});
}

// Opening events reach every screen whose flag is set.
void raise_opening(bool rewarded) {
    auto raise = [rewarded](AdScreenFlags& s) {
        // Raised before reklamin, so a poll that takes the general flag can count on the rewarded
        // one having been raised already.
        if (rewarded) s.inrewardad = true;
        s.reklamin = true;
    };
    if (ReklamScript::inmainscene) raise(adscreens::menu);
    if (ReklamScript::infinishscene) raise(adscreens::finish);
    if (ReklamScript::incupscene) raise(adscreens::cup);
}

// Closed events reach the first of menu, results, cup whose flag is set; false when none is.
bool raise_closed(bool rewarded) {
    AdScreenFlags* s = ReklamScript::inmainscene     ? &adscreens::menu
                       : ReklamScript::infinishscene ? &adscreens::finish
                       : ReklamScript::incupscene    ? &adscreens::cup
                                                     : nullptr;
    if (!s) return false;
    // As with opening, the rewarded flag goes up before the general one.
    if (rewarded) s->isrewarded = true;
    s->reklamout = true;
    return true;
}

}  // namespace

// --- static operations ---

void ReklamScript::BannerGoster() {
    ReklamScript* i = instance.get();
    if (!i) return;
    // A banner can be missing after a failed load. The second test is still needed, since the
    // request creates nothing without an SDK or a unit.
    if (!i->bannerReklam) i->banner_request();
    if (i->bannerReklam) i->bannerReklam->show();
}

void ReklamScript::BannerGizle() {
    if (ReklamScript* i = instance.get(); i && i->bannerReklam) i->bannerReklam->hide();
}

void ReklamScript::InsterstitialGoster() {
    if (ReklamScript* i = instance.get()) i->show_interstitial();
}

void ReklamScript::RewardedReklamGoster() {
    if (ReklamScript* i = instance.get()) {
        // Keeps the cup screen from receiving this video's events after an earlier cup video had
        // set the flag.
        incupscene = false;
        i->show_rewarded();
    }
}

void ReklamScript::CupRewardedReklamGoster() {
    if (ReklamScript* i = instance.get()) {
        // Set before showing, because the opening and closed handlers read it to find the screen
        // to notify.
        incupscene = true;
        i->show_rewarded();
    }
}

bool ReklamScript::InterstitialHazirMi() {
    ReklamScript* i = instance.get();
    return i && i->interstitialReklam && i->interstitialReklam->is_loaded();
}

bool ReklamScript::RewardedReklamHazirMi() {
    ReklamScript* i = instance.get();
    return i && i->rewardedVideoReklam && i->rewardedVideoReklam->is_loaded();
}

void ReklamScript::BannerReklamAl() {
    if (ReklamScript* i = instance.get()) i->banner_request();
}

void ReklamScript::InterstitialReklamAl() {
    if (ReklamScript* i = instance.get()) i->interstitial_request();
}

void ReklamScript::RewardedReklamAl() {
    if (ReklamScript* i = instance.get()) i->rewarded_request();
}

void ReklamScript::reset_class_state() {
    bekleinterbool = false;
    inmainscene = false;
    infinishscene = false;
    incupscene = false;
    // Drops the handle only; a wrapper object and its ads are not destroyed here.
    instance = nullptr;
    adscreens::menu.clear();
    adscreens::finish.clear();
    adscreens::cup.clear();
    std::lock_guard<std::mutex> lock(events().m);
    events().failures.clear();
    events().next_interstitial = false;
    events().next_rewarded = false;
    events().reward_earned = false;
}

// --- life cycle ---

void ReklamScript::on_enable() {
    // Enabling the component again must not repeat the setup and its requests.
    if (created_) return;
    created_ = true;
    create();
}

void ReklamScript::create() {
    // A second wrapper removes its own object and stops here, before it can touch the SDK or
    // replace the instance.
    if (instance && instance.get() != this) {
        world().destroy(&game_object());
        return;
    }
    instance = this;
    world().dont_destroy_on_load(&game_object());
    if (!config.empty()) {
        // The current field values seed the struct and are overwritten only if the read succeeds,
        // so otherwise the scene's settings stay in force.
        AdSettings s{bannerKimligi, interstitialKimligi, rewardedVideoKimligi, testModu,
                     testDeviceID,  cocuklaraYonelikReklamGoster, bannerPozisyonu};
        if (read_ad_settings(world(), config, s)) {
            bannerKimligi = s.banner_unit;
            interstitialKimligi = s.interstitial_unit;
            rewardedVideoKimligi = s.rewarded_unit;
            testModu = s.test_mode;
            testDeviceID = s.test_device;
            cocuklaraYonelikReklamGoster = s.child_directed;
            bannerPozisyonu = s.banner_position;
        }
    }
    if (engine::ads::AdSdk* s = sdk()) s->initialize({});
    else world().log("ReklamScript: this build has no advertising SDK; no ads are shown");
    // Trimming has to come before the requests, which treat an empty unit or device ID as not
    // configured.
    bannerKimligi = trimmed(bannerKimligi);
    interstitialKimligi = trimmed(interstitialKimligi);
    rewardedVideoKimligi = trimmed(rewardedVideoKimligi);
    testDeviceID = trimmed(testDeviceID);
    banner_request();
    interstitial_request();
    rewarded_request();
}

void ReklamScript::on_destroy() {
    // A duplicate turned away by create must not tear down the live wrapper's ads or clear its
    // handle.
    if (instance.get() != this) return;
    // The rewarded video is left out because the wrapper only holds a plain pointer to an object
    // the SDK hands out by reference.
    if (bannerReklam) bannerReklam->destroy();
    if (interstitialReklam) interstitialReklam->destroy();
    instance = nullptr;
}

engine::ads::AdSdk* ReklamScript::sdk() const { return world().service<engine::ads::AdSdk>(); }

// Timeouts and retries are measured on this clock, so they keep running while an ad holds the time
// scale at 0.
double ReklamScript::now() const { return world().time().real_time; }

// --- requests ---

std::string ReklamScript::unit_for(AdFormat f) const {
    const std::string& configured = f == AdFormat::Banner         ? bannerKimligi
                                    : f == AdFormat::Interstitial ? interstitialKimligi
                                                                  : rewardedVideoKimligi;
    // In test mode the configured unit is used only together with a test device, which
    // build_request then registers; if either is empty, the SDK's test unit is used. Outside test
    // mode an empty unit is returned as it is, and the request functions then do nothing.
    if (testModu && (testDeviceID.empty() || configured.empty())) return engine::ads::test_unit(f);
    return configured;
}

engine::ads::AdRequest ReklamScript::build_request() const {
    engine::ads::AdRequestBuilder b;
    if (testModu && !testDeviceID.empty()) b.add_test_device(testDeviceID);
    if (cocuklaraYonelikReklamGoster) b.tag_for_child_directed_treatment(true);
    return b.build();
}

void ReklamScript::banner_request() {
    engine::ads::AdSdk* s = sdk();
    std::string unit = unit_for(AdFormat::Banner);
    if (!s || unit.empty()) return;
    if (bannerReklam) bannerReklam->destroy();
    engine::ads::BannerPosition pos = engine::ads::BannerPosition::Bottom;
    if (!engine::ads::parse_banner_position(bannerPozisyonu, pos))
        world().log("ReklamScript: unknown banner position '" + bannerPozisyonu + "', using bottom");
    bannerReklam = s->create_banner(unit, engine::ads::AdSize::SmartBanner, pos);
    // The handler captures a bare address: capturing the shared pointer would make the banner keep
    // itself alive. take_failures compares the address to tell this banner from a later one.
    const void* id = bannerReklam.get();
    bannerReklam->on_failed_to_load([id](const std::string& m) { note_failure(AdFormat::Banner, id, m); });
    bannerReklam->load(build_request());
    // Shown only when a screen asks for it.
    bannerReklam->hide();
}

void ReklamScript::interstitial_request() {
    engine::ads::AdSdk* s = sdk();
    std::string unit = unit_for(AdFormat::Interstitial);
    if (!s || unit.empty()) return;
    // A loaded ad is kept, so repeated requests do not throw away one that is ready to show.
    if (interstitialReklam && interstitialReklam->is_loaded()) return;
    if (interstitialReklam) interstitialReklam->destroy();
    interstitialReklam = s->create_interstitial(unit);
    const void* id = interstitialReklam.get();
    // Handlers are attached before load, so an early event is not missed.
    interstitialReklam->on_opening([] { raise_opening(false); });
    interstitialReklam->on_closed([] {
        // The next ad is requested only if a screen took the event. Setting a flag leaves the work
        // to update, as requesting here would destroy the ad whose handler is still running.
        if (raise_closed(false)) events().next_interstitial = true;
    });
    interstitialReklam->on_failed_to_load(
        [id](const std::string& m) { note_failure(AdFormat::Interstitial, id, m); });
    interstitialReklam->load(build_request());
    // A request made at 100 s counts as in progress until 110 s; from then on show_interstitial
    // replaces it if it has not loaded.
    interstitialIstekTimeoutZamani = now() + 10;
}

void ReklamScript::rewarded_request() {
    engine::ads::AdSdk* s = sdk();
    std::string unit = unit_for(AdFormat::Rewarded);
    if (!s || unit.empty()) return;
    if (rewardedVideoReklam && rewardedVideoReklam->is_loaded()) return;
    // The object comes from the SDK, so nothing is created or destroyed here; the handlers are set
    // anew on each request.
    rewardedVideoReklam = &s->rewarded_video();
    const void* id = rewardedVideoReklam;
    rewardedVideoReklam->on_closed([] {
        if (raise_closed(true)) events().next_rewarded = true;
    });
    rewardedVideoReklam->on_failed_to_load([id](const std::string& m) { note_failure(AdFormat::Rewarded, id, m); });
    // Earning and closing are separate events: on_closed raises isrewarded for every close, while
    // only this one leads to odulDelegate.
    rewardedVideoReklam->on_rewarded([](const engine::ads::Reward&) { events().reward_earned = true; });
    rewardedVideoReklam->on_opening([] { raise_opening(true); });
    rewardedVideoReklam->load(build_request(), unit);
    rewardedVideoIstekTimeoutZamani = now() + 30;
}

// --- showing ---

void ReklamScript::bekleinter() { show_interstitial(); }

void ReklamScript::show_interstitial() {
    if (!interstitialReklam) interstitial_request();
    if (!interstitialReklam) return;
    // Ends a wait left over from an earlier call, so two quick calls do not both show an ad.
    stop_routine(interstitialGosterCoroutine);
    if (interstitialReklam->is_loaded()) {
        interstitialReklam->show();
        return;
    }
    // The last request is stale: ask again before waiting for it.
    if (now() >= interstitialIstekTimeoutZamani) interstitial_request();
    start_routine(interstitialGosterCoroutine, wait_and_show(false, 2.5));
}

void ReklamScript::show_rewarded() {
    if (!rewardedVideoReklam) rewarded_request();
    if (!rewardedVideoReklam) return;
    stop_routine(rewardedVideoGosterCoroutine);
    if (rewardedVideoReklam->is_loaded()) {
        rewardedVideoReklam->show();
        return;
    }
    // With a request made at 100 s, a call at 105 s waits on it until 115 s, while a call at 130 s
    // or later first asks again.
    if (now() >= rewardedVideoIstekTimeoutZamani) rewarded_request();
    start_routine(rewardedVideoGosterCoroutine, wait_and_show(true, 10));
}

engine::Routine ReklamScript::wait_and_show(bool rewarded, double window) {
    // Checked once per frame in real time, so a paused game still gets its ad; gives up silently.
    double until = now() + window;
    while (now() < until) {
        co_await engine::next_frame();
        if (rewarded) {
            // The pointer is tested on every pass because a failure can clear it, or a retry set
            // it again, during the wait.
            if (rewardedVideoReklam && rewardedVideoReklam->is_loaded()) {
                rewardedVideoReklam->show();
                co_return;
            }
        } else if (interstitialReklam && interstitialReklam->is_loaded()) {
            interstitialReklam->show();
            co_return;
        }
    }
}

// --- frame step ---

void ReklamScript::take_failures() {
    std::vector<Failure> failures;
    {
        std::lock_guard<std::mutex> lock(events().m);
        // Swapping the list out keeps the lock short, so the SDK thread can add failures while
        // these are logged and handled.
        failures.swap(events().failures);
    }
    for (const Failure& f : failures) {
        world().log(f.message);
        // A failure handled at 50 s is retried at 80 s; several of one format in a batch share a
        // single retry.
        double retry = now() + 30;
        switch (f.format) {
            case AdFormat::Banner:
                bannerOtomatikYeniIstekZamani = retry;
                // A late failure from a banner already replaced must not remove its successor,
                // though it still sets the retry time.
                if (bannerReklam && bannerReklam.get() == f.ad) {
                    bannerReklam->destroy();
                    bannerReklam.reset();
                }
                break;
            case AdFormat::Interstitial:
                interstitialOtomatikYeniIstekZamani = retry;
                if (interstitialReklam && interstitialReklam.get() == f.ad) {
                    interstitialReklam->destroy();
                    interstitialReklam.reset();
                }
                break;
            case AdFormat::Rewarded:
                rewardedVideoOtomatikYeniIstekZamani = retry;
                // Only the pointer is dropped; the next request fetches the object from the SDK
                // again.
                if (rewardedVideoReklam == f.ad) rewardedVideoReklam = nullptr;
                break;
        }
    }
}

void ReklamScript::update() {
    // exchange reads and clears in one step, so a flag raised meanwhile by another thread is kept
    // for the next frame.
    if (bekleinterbool.exchange(false)) invoke("bekleinter", 0.6f);
    take_failures();
    // Runs after take_failures, so an ad that failed is already gone when its successor is
    // requested.
    if (events().next_interstitial.exchange(false)) interstitial_request();
    if (events().next_rewarded.exchange(false)) rewarded_request();
    // The flag is cleared even if no delegate is set, so such a reward is dropped and not paid to
    // a delegate installed later.
    if (events().reward_earned.exchange(false) && odulDelegate) {
        // Moved out and cleared before the call, so a new delegate that the callback installs is
        // not wiped afterwards.
        auto reward = std::move(odulDelegate);
        odulDelegate = nullptr;
        reward();
    }
    double t = now();
    if (t >= bannerOtomatikYeniIstekZamani) {
        // Disarmed before the request, so one failure gives one retry; kNever is infinity, which
        // the clock does not reach.
        bannerOtomatikYeniIstekZamani = kNever;
        banner_request();
    }
    if (t >= interstitialOtomatikYeniIstekZamani) {
        interstitialOtomatikYeniIstekZamani = kNever;
        interstitial_request();
    }
    if (t >= rewardedVideoOtomatikYeniIstekZamani) {
        rewardedVideoOtomatikYeniIstekZamani = kNever;
        rewarded_request();
    }
}

ENGINE_COMPONENT(ReklamScript)

}  // namespace game
