#pragma once
// The next-level draw of the results scene. The level is fixed at once (drawn
// from the list for round 2 or for the final, skipping the played history);
// then a slot-machine show flickers level pictures in a frame with a click and
// piles pictures up in a side panel for a random number of steps, shows the
// loading overlay and loads the level drawn.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/random.hpp"

namespace engine {
class Animation;
class AudioSource;
class Image;
class Text;
}  // namespace engine

namespace game {

class finishmanager;
class material_keeper;

// A uniformly drawn entry of `list` that is not in `history`, redrawn until one
// is found (`on_redraw` runs before each redraw). When every entry is in the
// history the whole list is drawn from instead: such a list would otherwise
// never end the draw. 0 for an empty list.
int draw_level(const std::vector<int>& list, const std::vector<int>& history, engine::Random& random,
               const std::function<void()>& on_redraw = {});

// One step of the frame or the side panel: the picture to show at `cursor`,
// which then advances; at the end of `count` pictures it wraps to 0 and shows
// picture 0 without advancing (so picture 0 shows twice at every wrap).
int picture_step(int& cursor, int count);

class levelselector : public engine::Component {
public:
    int whattoload = 0;                          // level drawn in the last attempt
    engine::Ref<material_keeper> matkeepscript;  // handed over by the results scene
    engine::Ref<engine::AudioSource> levelselectsound;
    int nextsahne = 0;                           // build index to load
    std::vector<int> sahneints1;                 // levels for the second round
    std::vector<int> sahneints2;                 // levels for the final
    engine::Ref<finishmanager> finishscript;
    engine::Ref<engine::GameObject> loadinggame;  // loading overlay
    int top_game_scene = 0, whatplayed = 0;
    int imagecount = 0;                          // frame steps done
    int topimagecount = 0;                       // frame steps of the show
    engine::Ref<engine::Animation> selector_anim;
    int currentint = 0;                          // picture shown in the frame
    int currentbackspriteint = 0;                // next picture for the side panel
    std::vector<std::string> randomlevel_sprite; // level pictures
    engine::Ref<engine::Image> currentlevel_image;
    bool randomselectbool = false;
    engine::Prefab randomimage;                  // copied into the side panel each side step
    engine::Ref<engine::GameObject> randompanel;
    // How the pictures are drawn: a colour and a caption per picture (same order).
    std::vector<engine::Color> randomlevel_colors;
    std::vector<std::string> randomlevel_names;
    engine::Ref<engine::Text> currentlevel_text;

    void start() override;
    // Draws from the round-2 list and runs the show.
    void randomselect1();
    // Draws from the final's list and runs the show.
    void randomselect2();
    void sahnesec1();
    void sahnesec2();
    void randomlevelselect1();
    void randomlevelselect2();
    void bekleimage();
    void beklecurrent();
    void beklesahne();

    template <class R>
    static void reflect(R& r) {
        r.field("levelselectsound", &levelselector::levelselectsound)
            .field("sahneints1", &levelselector::sahneints1).field("sahneints2", &levelselector::sahneints2)
            .field("finishscript", &levelselector::finishscript).field("loadinggame", &levelselector::loadinggame)
            .field("top_game_scene", &levelselector::top_game_scene).field("whatplayed", &levelselector::whatplayed)
            .field("selector_anim", &levelselector::selector_anim)
            .field("randomlevel_sprite", &levelselector::randomlevel_sprite)
            .field("currentlevel_image", &levelselector::currentlevel_image)
            .field("randomimage", &levelselector::randomimage).field("randompanel", &levelselector::randompanel)
            .field("randomlevel_colors", &levelselector::randomlevel_colors)
            .field("randomlevel_names", &levelselector::randomlevel_names)
            .field("currentlevel_text", &levelselector::currentlevel_text)
            .method("randomselect1", &levelselector::randomselect1)
            .method("randomselect2", &levelselector::randomselect2)
            .method("bekleimage", &levelselector::bekleimage).method("beklecurrent", &levelselector::beklecurrent)
            .method("beklesahne", &levelselector::beklesahne);
    }

private:
    void sahnesec(const std::vector<int>& list);
    void begin_show();
    void show_in_frame(int picture);
    void dress(engine::GameObject& copy, int picture, int slot);
    int side_copies_ = 0;
};

}  // namespace game
