/*
 * Maps each Ease kind to its name and curve function through one constant table, so evaluating,
 * parsing and naming all read the same rows. ease() and ease_name() index the table directly by
 * enum value, while parse_ease() searches the names in order. Nothing else is stored, so the
 * functions share no changing state.
 */
#include "engine/tween/ease.hpp"

#include <array>
#include <cctype>

#include <tweeny/tweeny.h>

namespace engine::tween {
namespace {

using Curve = float (*)(float position, float start, float end);

// Takes position, start and end like tweeny's run functions, so that it fits Curve and can sit in
// the same table.
float linear_curve(float p, float a, float b) { return a + (b - a) * p; }

struct Entry {
    Ease kind;
    std::string_view name;
    Curve curve;
};

using E = tweeny::easing;  // a class holding the curve types

// Indexed by the enum value: the order must match the declaration of Ease.
constexpr std::array<Entry, 31> kTable{{
    {Ease::Linear, "Linear", &linear_curve},
    {Ease::InSine, "InSine", &E::sinusoidalInEasing::run<float>},
    {Ease::OutSine, "OutSine", &E::sinusoidalOutEasing::run<float>},
    {Ease::InOutSine, "InOutSine", &E::sinusoidalInOutEasing::run<float>},
    {Ease::InQuad, "InQuad", &E::quadraticInEasing::run<float>},
    {Ease::OutQuad, "OutQuad", &E::quadraticOutEasing::run<float>},
    {Ease::InOutQuad, "InOutQuad", &E::quadraticInOutEasing::run<float>},
    {Ease::InCubic, "InCubic", &E::cubicInEasing::run<float>},
    {Ease::OutCubic, "OutCubic", &E::cubicOutEasing::run<float>},
    {Ease::InOutCubic, "InOutCubic", &E::cubicInOutEasing::run<float>},
    {Ease::InQuart, "InQuart", &E::quarticInEasing::run<float>},
    {Ease::OutQuart, "OutQuart", &E::quarticOutEasing::run<float>},
    {Ease::InOutQuart, "InOutQuart", &E::quarticInOutEasing::run<float>},
    {Ease::InQuint, "InQuint", &E::quinticInEasing::run<float>},
    {Ease::OutQuint, "OutQuint", &E::quinticOutEasing::run<float>},
    {Ease::InOutQuint, "InOutQuint", &E::quinticInOutEasing::run<float>},
    {Ease::InExpo, "InExpo", &E::exponentialInEasing::run<float>},
    {Ease::OutExpo, "OutExpo", &E::exponentialOutEasing::run<float>},
    {Ease::InOutExpo, "InOutExpo", &E::exponentialInOutEasing::run<float>},
    {Ease::InCirc, "InCirc", &E::circularInEasing::run<float>},
    {Ease::OutCirc, "OutCirc", &E::circularOutEasing::run<float>},
    {Ease::InOutCirc, "InOutCirc", &E::circularInOutEasing::run<float>},
    {Ease::InBack, "InBack", &E::backInEasing::run<float>},
    {Ease::OutBack, "OutBack", &E::backOutEasing::run<float>},
    {Ease::InOutBack, "InOutBack", &E::backInOutEasing::run<float>},
    {Ease::InElastic, "InElastic", &E::elasticInEasing::run<float>},
    {Ease::OutElastic, "OutElastic", &E::elasticOutEasing::run<float>},
    {Ease::InOutElastic, "InOutElastic", &E::elasticInOutEasing::run<float>},
    {Ease::InBounce, "InBounce", &E::bounceInEasing::run<float>},
    {Ease::OutBounce, "OutBounce", &E::bounceOutEasing::run<float>},
    {Ease::InOutBounce, "InOutBounce", &E::bounceInOutEasing::run<float>},
}};

// Evaluated at compile time: row i must hold the kind whose value is i, so a swapped or missing
// row stops the build. It walks the table only, so a kind added at the end of Ease also needs a
// new row and a larger array size.
constexpr bool table_in_enum_order() {
    for (std::size_t i = 0; i < kTable.size(); ++i) {
        if (static_cast<std::size_t>(kTable[i].kind) != i) return false;
    }
    return true;
}
static_assert(table_in_enum_order(), "kTable is indexed by Ease");

bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

float ease(Ease kind, float t) {
    // The curves' own end points are off by float rounding (bounce) or by design
    // (expo's 2^-10 floor); tweens must land exactly on their targets.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // Running the curve from 0 to 1 makes its result the fraction itself, which may leave that
    // range for back and elastic.
    return kTable[static_cast<std::size_t>(kind)].curve(t, 0.0f, 1.0f);
}

std::optional<Ease> parse_ease(std::string_view name) {
    // One prefix is removed, and only when something follows it: "ease.outback" becomes "outback"
    // and finds OutBack, while "Ease." alone stays whole and matches nothing.
    if (name.size() > 5 && same_ignoring_case(name.substr(0, 5), "ease.")) name.remove_prefix(5);
    for (const Entry& entry : kTable) {
        if (same_ignoring_case(entry.name, name)) return entry.kind;
    }
    return std::nullopt;
}

// The view points at a string literal, so it stays valid for the whole run.
std::string_view ease_name(Ease kind) { return kTable[static_cast<std::size_t>(kind)].name; }

}  // namespace engine::tween
