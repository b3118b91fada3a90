/*
 * Builds the full-screen ad and the banner out of ordinary UI objects, and runs them from
 * per-frame update() calls. build_overlay() copies the timings it needs from the SimCore config
 * into an AdOverlayView, which then counts down and reports two things back to the core: the
 * countdown ran out, and the ad should close. The view holds the core weakly, so a leftover
 * overlay does not keep it alive. A banner knows no core at all; it polls the callback it was
 * given and switches its strip to match.
 */
#include "engine/ads/ad_views.hpp"

#include <cmath>

#include "engine/ads/sim_core.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_rect.hpp"

namespace engine::ads {

namespace {

// A null parent makes a root object; the two builders use that for the objects they mark to
// survive scene loads.
GameObject* box(World& w, GameObject* parent, const char* name, const char* anchor, Vec2 offset, Vec2 size) {
    GameObject* o = w.create_object(name, parent);
    auto* r = o->add_component<UiRect>();
    r->set_anchor(anchor);
    r->offset = offset;
    r->size = size;
    return o;
}

// Returns the image so that a caller can chain one more setting, as the card does with its outline
// width.
Image* paint(GameObject* o, Color c, const char* shape = "rounded", float radius = 18) {
    auto* i = o->add_component<Image>();
    i->set_color(c);
    i->set_shape(shape);
    i->corner_radius = radius;
    return i;
}

Text* label(GameObject* o, const std::string& text, float size, Color c, bool outline = false) {
    auto* t = o->add_component<Text>();
    t->value = text;
    t->font_size = size;
    t->color = c;
    t->outline = outline;
    return t;
}

Color hex(const char* h) {
    Color c;
    Color::parse_hex(h, c);
    return c;
}

// Made-up advertisers the simulated network serves, in turn.
struct Creative {
    const char* headline;
    const char* tagline;
    const char* background;
    const char* accent;
};
constexpr Creative kCreatives[] = {
    {"SKY HOPPERS", "Bounce across floating islands!", "#2b6cdf", "#ffd23f"},
    {"PUZZLE PONDS", "Slide the lily pads home", "#d6249f", "#7cf3ff"},
    {"TINY KINGDOMS", "Build your castle - free to play", "#2f9e44", "#fff3bf"},
    {"ROCKET GARAGE", "Tune it. Launch it. Beat the moon.", "#e8590c", "#1d2440"},
};

}  // namespace

// Works from the time elapsed since opened_at rather than summing frame steps, so a long frame
// cannot make the countdown drift. With countdown 5, opened_at 100 and now 102.3, left is 2.7 and
// the label reads 3.
void AdOverlayView::update() {
    double now = world().time().real_time;
    double left = countdown - (now - opened_at);
    // finished_ latches, so the core hears of the end once per overlay. A countdown of zero or
    // less ends in the first update.
    if (!finished_ && left <= 0) {
        finished_ = true;
        finished_at_ = now;
        if (auto c = core.lock()) c->showing_finished();
        // This reveals an interstitial's button; a video's button is already active and only
        // changes from "Skip" to "Close".
        if (button) button->set_active(true);
        if (button_label) button_label->set_text("Close");
        if (timer) timer->set_text(rewarded ? "Reward earned" : "");
    }
    if (!finished_) {
        int s = int(std::ceil(left));
        // The text is set only when the whole second changes. shown_seconds_ starts at -1, which
        // ceil of a positive time never gives, so the first update always writes.
        if (s != shown_seconds_ && timer) {
            shown_seconds_ = s;
            timer->set_text((rewarded ? "Reward in " : "Close in ") + std::to_string(s));
        }
    }
    // Tested in the same update that finishes the countdown, so a linger of 0 closes the ad in
    // that very frame.
    if (finished_ && auto_close && now - finished_at_ >= linger) close();
}

// Reached from the button and from auto_close alike. It only asks the core to close and destroys
// nothing itself. A video skipped early gets here without showing_finished() having been called.
void AdOverlayView::close() {
    if (auto c = core.lock()) c->close_showing();
}

void AdBannerView::update() {
    // An empty callback counts as hidden.
    bool v = visible && visible();
    // Only the strip is switched; the root carrying this component stays active, so the polling
    // can bring the strip back.
    if (strip && strip->active_self() != v) strip->set_active(v);
}

GameObject* build_overlay(World& w, const std::shared_ptr<SimCore>& core, const OverlayLook& look) {
    const SimConfig& cfg = core->config();
    // The modulo wraps the running number over the four entries: creative 5 shows entry 1.
    const Creative& cr = kCreatives[size_t(look.creative) % std::size(kCreatives)];
    GameObject* root = box(w, nullptr, "AdOverlay", "stretch", {}, {});
    w.dont_destroy_on_load(root);
    paint(root, {0.02f, 0.03f, 0.08f, 0.9f}, "rect");  // swallows every touch meant for the game below
    auto* view = root->add_component<AdOverlayView>();
    view->core = core;
    view->opened_at = w.time().real_time;
    view->rewarded = look.rewarded;
    view->countdown = look.rewarded ? cfg.rewarded_seconds : cfg.interstitial_seconds;
    view->auto_close = cfg.auto_close;
    view->linger = cfg.linger_seconds;

    GameObject* card = box(w, root, "AdCard", "center", {0, -10}, {900, 520});
    paint(card, hex(cr.background), "rounded", 28)->outline_width = 4;
    label(box(w, card, "AdHeadline", "center", {0, 140}, {860, 100}), cr.headline, 76, {1, 1, 1, 1}, true);
    label(box(w, card, "AdTagline", "center", {0, 60}, {860, 50}), cr.tagline, 32, hex(cr.accent));
    // Three dots at x = -160, 0 and 160, the middle one in the accent colour.
    for (int i = 0; i < 3; ++i) {
        GameObject* dot = box(w, card, "AdArt", "center", {-160.0f + 160.0f * float(i), -40}, {90, 90});
        paint(dot, i == 1 ? hex(cr.accent) : Color{1, 1, 1, 0.85f}, "circle");
    }
    // Decoration only: it gets no Button component, unlike AdClose below.
    GameObject* install = box(w, card, "AdInstall", "center", {0, -150}, {320, 80});
    paint(install, hex(cr.accent), "rounded", 40);
    label(install, "INSTALL", 34, hex("#1d2440"));
    GameObject* badge = box(w, card, "AdBadge", "top-left", {90, -34}, {140, 40});
    paint(badge, hex("#ffd23f"), "rounded", 10);
    label(badge, look.test_ad ? "TEST AD" : "AD", 22, hex("#1d2440"));
    label(box(w, card, "AdUnit", "bottom", {0, 24}, {860, 30}), look.unit, 16, {1, 1, 1, 0.7f});

    GameObject* timer = box(w, root, "AdTimer", "top-right", {-330, -50}, {280, 50});
    // Starts empty; the view's first update fills it in.
    view->timer = label(timer, "", 28, {1, 1, 1, 1}, true);
    timer->get_component<Text>()->set_alignment("right");
    GameObject* close = box(w, root, "AdClose", "top-right", {-110, -50}, {170, 60});
    paint(close, {0.1f, 0.1f, 0.14f, 0.95f}, "rounded", 30)->outline_width = 2;
    view->button_label = label(close, look.rewarded ? "Skip" : "Close", 28, {1, 1, 1, 1});
    auto* b = close->add_component<Button>();
    // The click finds its target by the string "close", which must match the name registered in
    // AdOverlayView::reflect().
    b->on_click.push_back({root, &type_of<AdOverlayView>(), Name("close")});
    view->button = close;
    // An interstitial can be closed once its countdown is over; a video can be skipped at once.
    close->set_active(look.rewarded || view->countdown <= 0);
    return root;
}

GameObject* build_banner(World& w, std::function<bool()> visible, const std::string& text, AdSize size,
                         BannerPosition position, float height) {
    GameObject* root = box(w, nullptr, "AdBanner", "stretch", {}, {});
    w.dont_destroy_on_load(root);
    auto* view = root->add_component<AdBannerView>();
    view->visible = std::move(visible);
    bool smart = size == AdSize::SmartBanner;
    const char* anchor = "bottom";
    Vec2 offset{0, height * 0.5f};
    // A smart banner has width 0 here because its stretch anchor supplies the width.
    Vec2 dims{smart ? 0.0f : 640.0f, height};
    bool top = position == BannerPosition::Top || position == BannerPosition::TopLeft ||
               position == BannerPosition::TopRight;
    // A smart banner distinguishes only top from bottom, so Center ends up at the bottom.
    if (smart) {
        anchor = top ? "top-stretch" : "bottom-stretch";
        offset = {0, top ? -height * 0.5f : height * 0.5f};  // the rect's centre sits on the anchor
    } else {
        switch (position) {
            case BannerPosition::Top: anchor = "top"; break;
            case BannerPosition::TopLeft: anchor = "top-left"; break;
            case BannerPosition::TopRight: anchor = "top-right"; break;
            case BannerPosition::BottomLeft: anchor = "bottom-left"; break;
            case BannerPosition::BottomRight: anchor = "bottom-right"; break;
            case BannerPosition::Center: anchor = "center"; break;
            case BannerPosition::Bottom: anchor = "bottom"; break;
        }
        // sx and sy point from the anchor into the screen, and half the size along them brings the
        // strip's edges flush with the screen's. TopLeft with height 100 gives sx = 1, sy = -1 and
        // offset {320, -50}. Positions centred on an axis keep 0 there.
        float sx = (position == BannerPosition::TopLeft || position == BannerPosition::BottomLeft) ? 1.0f
                   : (position == BannerPosition::TopRight || position == BannerPosition::BottomRight) ? -1.0f
                                                                                                       : 0.0f;
        float sy = position == BannerPosition::Center ? 0.0f : (top ? -1.0f : 1.0f);
        offset = {sx * dims.x * 0.5f, sy * height * 0.5f};
    }
    GameObject* strip = box(w, root, "AdBannerStrip", anchor, offset, dims);
    paint(strip, hex("#fff8e1"), "rect");
    GameObject* txt = box(w, strip, "AdBannerText", "stretch", {}, {});
    label(txt, text, height * 0.4f, hex("#1d2440"));
    view->strip = strip;
    // Hidden until an update finds visible() true, so nothing shows before the banner is ready.
    strip->set_active(false);
    return root;
}

ENGINE_COMPONENT(AdOverlayView)
ENGINE_COMPONENT(AdBannerView)

}  // namespace engine::ads
