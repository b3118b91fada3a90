#pragma once
// The results scene. The player's figure and one figure per counted runner drop
// onto randomly chosen numbered boxes; the eliminated boxes light up one by one
// while the counter counts down, then the qualified ones. The player collects
// his gold (three times as much after a rewarded ad) and goes on to the
// next-level draw, the cup scene after a won final, or the main menu.
#include <atomic>
#include <string>
#include <vector>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "game/frontend/ad_screens.hpp"

namespace engine {
class Animation;
class AudioSource;
class CanvasGroup;
class MeshRenderer;
class Text;
}  // namespace engine

namespace game {

class CharacterControls;
class levelselector;
class material_keeper;

// The box number a drop point's name carries: if its fourth character is 's'
// the fifth alone, else the fourth and fifth ("box07" gives 7); 0 when unreadable.
int box_number(const std::string& name);

// How many figures of each kind the results scene drops for a round.
struct DropCounts {
    int qualified_bots = 0;   // winnerplayer
    int eliminated_bots = 0;  // looserplayer
};
DropCounts drop_counts(int total, int quota, bool player_passed);

class finishmanager : public engine::Component {
public:
    // Requests raised by the ad wrapper while this screen is active.
    static inline std::atomic<bool>& reklamin = adscreens::finish.reklamin;
    static inline std::atomic<bool>& reklamout = adscreens::finish.reklamout;
    static inline std::atomic<bool>& inrewardad = adscreens::finish.inrewardad;
    static inline std::atomic<bool>& isrewarded = adscreens::finish.isrewarded;

    int whatses = 0;
    engine::Ref<engine::GameObject> wincollectbutton, losecollectbutton;
    engine::Ref<engine::GameObject> winrewardpanel, loserewardpanel;
    bool rewardwinbool = false, rewardlosebool = false;
    bool inses = false;
    engine::Ref<engine::CanvasGroup> winnercanvas, loosercanvas;
    engine::Ref<engine::MeshRenderer> botbodyrenderer, botbagrenderer, botglassrenderer;
    std::vector<engine::MaterialRef> bagmaterials, bodymaterials, glassmaterials;
    int howwinnergame = 0;
    engine::Ref<levelselector> levelselectscript;
    engine::Ref<engine::GameObject> loadinggame;
    engine::Ref<engine::AudioSource> rewardgetsound;
    int loserreweard = 0;
    int winnerreward = 0;
    int currentgold = 0;
    engine::Ref<engine::GameObject> winnerpanel, loserpanel;
    engine::Ref<engine::AudioSource> checkwinsound, losersound;
    float firstposextra_z = 0, firstposextra_y = 0;
    engine::Ref<engine::Animation> counttext_anim;
    int currentremain = 0;
    engine::Ref<engine::Text> counttext;
    engine::Ref<CharacterControls> playerscript;
    bool playerwinner = false;
    engine::MaterialRef losermaterial, winnermaterial, resetmaterial;
    std::vector<engine::Ref<engine::MeshRenderer>> boxrenderer;  // index = box number
    std::vector<int> losersint, winnerint;
    int winnerplayer = 0, looserplayer = 0;
    int playermatint = 0;
    engine::Prefab playerprefab, botprefab;
    engine::Ref<engine::GameObject> cameragame;
    engine::Ref<material_keeper> matkeep_script;
    std::vector<engine::Ref<engine::GameObject>> botposes;  // drop points; used ones are removed

    void start() override;
    void update() override;

    // --- buttons ---
    void winnergetbutton();
    void losergetbutton();
    void winner3xadbutton();
    void loser3xadbutton();
    void winrewardgetbutton();
    void loserewardgetbutton();
    // --- timed calls ---
    void beklewincollect();
    void beklelosecollect();
    void bekleinter();
    void beklemenu();

    template <class R>
    static void reflect(R& r) {
        r.field("wincollectbutton", &finishmanager::wincollectbutton)
            .field("losecollectbutton", &finishmanager::losecollectbutton)
            .field("winrewardpanel", &finishmanager::winrewardpanel)
            .field("loserewardpanel", &finishmanager::loserewardpanel)
            .field("winnercanvas", &finishmanager::winnercanvas).field("loosercanvas", &finishmanager::loosercanvas)
            .field("bagmaterials", &finishmanager::bagmaterials).field("bodymaterials", &finishmanager::bodymaterials)
            .field("glassmaterials", &finishmanager::glassmaterials)
            .field("levelselectscript", &finishmanager::levelselectscript)
            .field("loadinggame", &finishmanager::loadinggame).field("rewardgetsound", &finishmanager::rewardgetsound)
            .field("loserreweard", &finishmanager::loserreweard).field("winnerreward", &finishmanager::winnerreward)
            .field("winnerpanel", &finishmanager::winnerpanel).field("loserpanel", &finishmanager::loserpanel)
            .field("checkwinsound", &finishmanager::checkwinsound).field("losersound", &finishmanager::losersound)
            .field("firstposextra_z", &finishmanager::firstposextra_z)
            .field("firstposextra_y", &finishmanager::firstposextra_y)
            .field("counttext_anim", &finishmanager::counttext_anim).field("counttext", &finishmanager::counttext)
            .field("losermaterial", &finishmanager::losermaterial)
            .field("winnermaterial", &finishmanager::winnermaterial)
            .field("resetmaterial", &finishmanager::resetmaterial).field("boxrenderer", &finishmanager::boxrenderer)
            .field("playerprefab", &finishmanager::playerprefab).field("botprefab", &finishmanager::botprefab)
            .field("cameragame", &finishmanager::cameragame).field("botposes", &finishmanager::botposes)
            .method("winnergetbutton", &finishmanager::winnergetbutton)
            .method("losergetbutton", &finishmanager::losergetbutton)
            .method("winner3xadbutton", &finishmanager::winner3xadbutton)
            .method("loser3xadbutton", &finishmanager::loser3xadbutton)
            .method("winrewardgetbutton", &finishmanager::winrewardgetbutton)
            .method("loserewardgetbutton", &finishmanager::loserewardgetbutton)
            .method("beklewincollect", &finishmanager::beklewincollect)
            .method("beklelosecollect", &finishmanager::beklelosecollect)
            .method("bekleinter", &finishmanager::bekleinter).method("beklemenu", &finishmanager::beklemenu);
    }

private:
    engine::Routine bekleplayers();
    engine::Routine checkfall();
    void drop_player();
    bool drop_bot(std::vector<int>& boxes);
    engine::GameObject* take_point(int& box);
    void light(int box, const engine::MaterialRef& m);
    void show_count(const char* suffix);
    void collect(int amount, const char* reason);
    void route_winner();
    void to_menu();
    void reward_for_ad();
    int dropped_ = 0;
};

}  // namespace game
