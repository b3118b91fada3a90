#pragma once
// Plain types of the advertising layer: formats, banner placement, the SDK's own
// development units and the request a load is made with.
#include <string>
#include <string_view>
#include <vector>

namespace engine::ads {

enum class AdFormat : unsigned char { Banner, Interstitial, Rewarded };

// "banner", "interstitial", "rewarded" (trace and log lines).
inline const char* format_name(AdFormat f) {
    switch (f) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
    }
    return "?";
}

// The units the SDK publishes for development builds: safe to load anywhere, labelled as test ads.
inline constexpr const char* kTestBannerUnit = "partyads-test/banner/0000000001";
inline constexpr const char* kTestInterstitialUnit = "partyads-test/interstitial/0000000002";
inline constexpr const char* kTestRewardedUnit = "partyads-test/rewarded/0000000003";

// The published test unit of a format.
inline const char* test_unit(AdFormat f) {
    switch (f) {
        case AdFormat::Banner: return kTestBannerUnit;
        case AdFormat::Interstitial: return kTestInterstitialUnit;
        case AdFormat::Rewarded: return kTestRewardedUnit;
    }
    return "";
}

inline bool is_test_unit(std::string_view unit) { return unit.starts_with("partyads-test/"); }

// Where a banner sits on the screen.
enum class BannerPosition : unsigned char { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// "top", "bottom", "top-left", "top-right", "bottom-left", "bottom-right", "center"; false when unknown.
inline bool parse_banner_position(std::string_view text, BannerPosition& out) {
    struct Entry {
        std::string_view name;
        BannerPosition value;
    };
    static constexpr Entry table[] = {
        {"top", BannerPosition::Top},           {"bottom", BannerPosition::Bottom},
        {"top-left", BannerPosition::TopLeft},  {"top-right", BannerPosition::TopRight},
        {"bottom-left", BannerPosition::BottomLeft}, {"bottom-right", BannerPosition::BottomRight},
        {"center", BannerPosition::Center},
    };
    for (const Entry& e : table)
        if (e.name == text) {
            out = e.value;
            return true;
        }
    return false;
}

// Banner sizes: a smart banner spans the screen's width at the height the screen suits.
enum class AdSize : unsigned char { SmartBanner, Standard };

// What an ad is requested with. Build one fresh per load with AdRequestBuilder.
struct AdRequest {
    std::vector<std::string> test_devices;  // devices that only ever get test ads
    bool child_directed = false;            // treat the audience as children (no personalised ads)
};

// Builds a request step by step: AdRequestBuilder().add_test_device(id).build().
class AdRequestBuilder {
public:
    AdRequestBuilder& add_test_device(std::string id) {
        r_.test_devices.push_back(std::move(id));
        return *this;
    }
    AdRequestBuilder& tag_for_child_directed_treatment(bool on) {
        r_.child_directed = on;
        return *this;
    }
    AdRequest build() const { return r_; }

private:
    AdRequest r_;
};

// What a completed rewarded video grants.
struct Reward {
    std::string type;
    double amount = 0;
};

}  // namespace engine::ads
