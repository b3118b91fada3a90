#pragma once
// The main menu's controller: gold balance, the figure in the selected skin, the
// tournament state and menu music kept alive across visits, Play with the lobby
// count-up and the first level draw, the level panel, the sound toggle, the reward
// video, the privacy page, the full reset, and the skin shop (menucontrol_shop.cpp).
#include <string>
#include <vector>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace engine {
class Animation;
class Animator;
class AudioSource;
class Image;
class MeshRenderer;
class ScrollSnap;
class Text;
class UiRect;
}  // namespace engine

namespace game {

class material_keeper;
class manucharmove;
class charlist;
class soundmanager;

class menucontrol : public engine::Component {
public:
    static constexpr int kSkinCount = 15;
    static constexpr float kSkinSpacing = 4;  // skins stand this far apart along x in the row

    float firstfloat = 0;  // x of the skin row's target at start: skin 0 under view
    engine::Ref<engine::GameObject> menucamera, selectcamera;
    engine::Ref<engine::GameObject> menugameobject, levelgameobject;  // shop stage and main stage
    engine::Ref<engine::AudioSource> rewardgetsound;
    engine::Ref<engine::GameObject> reward3xpanel;
    engine::Ref<engine::GameObject> sahnedontdestroy;  // inactive object carrying the keeper
    engine::Ref<material_keeper> matkeepscript;
    int whatlastplayed = 0;
    int whattoload = 1;  // build index of the first level drawn
    bool buttonkilit = false;
    bool inskinmenu = false;
    engine::Ref<manucharmove> charmovescript;
    engine::Ref<charlist> charscript;
    engine::Ref<engine::Animator> pillowanimator;
    engine::Ref<engine::MeshRenderer> bodymesh;  // main-stage figure and its skin materials
    std::vector<engine::MaterialRef> bodymats;
    engine::Ref<engine::MeshRenderer> glassmesh, bagmesh;  // the figure's visor and bag follow its skin
    std::vector<engine::MaterialRef> glassmats, bagmats;
    engine::Ref<engine::GameObject> pl_menu, pl_list;  // the menu figure and the shop's skin row
    float listlerp = 6;
    engine::Ref<engine::GameObject> targetposition, chargroup;
    engine::Ref<engine::AudioSource> populatesound;
    std::vector<int> sahneints;  // build indices the first level is drawn from
    engine::Prefab basesoundgame;                   // menu music template
    engine::Ref<engine::GameObject> basegamesound;  // the live music object
    engine::Ref<engine::Animator> basesound_animator;
    engine::Ref<soundmanager> soundscript;
    engine::Ref<engine::Animation> loadingpanel_anim;
    engine::Ref<engine::GameObject> toppanel, canvasparticle;
    engine::Ref<engine::UiRect> scrollview;
    float scrollreset = 0;
    bool inmenu = true;
    float shinyrotfloat = 20;  // degrees per second
    engine::Ref<engine::GameObject> shinyback;
    engine::Ref<engine::Image> soundimage;
    std::string soundonsprite = "sound_on", soundoffsprite = "sound_off";
    engine::Ref<engine::Text> soundlabel;  // the toggle's caption
    engine::Ref<engine::Text> goldtext;
    int currentgold = 0;

    // --- skin shop ---
    int charprice = 0;
    int l1charprice = 0, l2charprice = 0, l3charprice = 0, l4charprice = 0, l5charprice = 0, l6charprice = 0;
    int l7charprice = 0, l8charprice = 0;  // not used
    engine::Ref<engine::Text> charpricetext;
    engine::Ref<engine::GameObject> selectedbutton, selectbutton, buybutton, adbutton;
    int curpanel = 0;  // the skin under view
    engine::Ref<engine::MeshRenderer> playerrenderer;
    std::vector<engine::MaterialRef> playermaterials;
    engine::Ref<engine::ScrollSnap> scrollscript;

    // --- lobby ---
    float waitmin = 0.05f, waitmax = 0.2f;  // seconds between lobby ticks
    int populatetop = 30;
    engine::Ref<engine::Text> populatetext;
    engine::Ref<engine::GameObject> menupanel, populatepanel, levelpanel, skinpanel;
    engine::Ref<engine::Animator> playeranimator;

    int currentint = 0;
    int char0 = 1, char1 = 0, char2 = 0, char3 = 0, char4 = 0, char5 = 0, char6 = 0, char7 = 0, char8 = 0,
        char9 = 0, char10 = 0, char11 = 0, char12 = 0, char13 = 0, char14 = 0;
    bool populatebool = false;  // raised from outside: starts the lobby without the Play set-up

    void start() override;
    void update() override;
    void fixed_update() override;

    // --- handlers bound in the scene ---
    void playfunc();
    void levelfunc();
    void backfromlevelmenu();
    void soundcontrol();
    void rewardvideo();
    void privacy_button();
    void resetfunc();
    void reklamgoster();
    void buttonac();
    void skinfunc();
    void backfromskinmenu();
    void selectcontrol();
    void buycontrol();
    void getmyreward();
    void testgold();
    // Arrow buttons beside the scroll list: glide one skin on.
    void nextpanel();
    void prevpanel();
    // --- delayed calls ---
    void bekleinter();
    void waitsoundon();
    void waitsoundoff();
    void beklepanel();

    // --- shop operations ---
    void skinkontrol();
    void selectedfunc();
    void selectfunc();
    void lockedfunc();
    void setchar();
    void lastchar();
    void plmenu_correcter();
    // The tier price of panel n.
    int tier_price(int n) const;
    // Owned flag of skin n ("char"n); null outside 0..14.
    int* owned(int n);
    // A skin number safe to index with: outside 0..14 (a damaged save) it is 0.
    int usable_skin(int n);

    // --- lobby ---
    void populate();
    void sahnesec();

    // The loadable fields and callable methods (listed in menucontrol.cpp).
    template <class R>
    static void reflect(R& r);

private:
    engine::Routine beklepopulate();
    void place_row(int skin, bool jump);
    void show_figure(bool on);
    void dress(int skin, bool preview);
    void show_gold();
    bool warned_skin_ = false;
};

}  // namespace game
