#pragma once
// The round control of a level scene. At scene start it fixes the round's
// quota from the round counter, spawns the player's character and 30 bots on
// random spawn points with their skins, and, once the race camera has handed
// over, plays the start countdown and releases the player and then the bots.
// During the race it keeps the qualified counter on screen and tells the
// finish line when the round is decided.
#include <vector>

#include "engine/anim/components.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/random.hpp"
#include "engine/render/components.hpp"

namespace game {

class CameraManager;
class CharacterControls;
class Rotator;
class finishcontrol;
class hexcontroller;
class luckylevel_manager;
class script_controller;
class topmanager;

// The quota and the counted total of a round.
struct RoundQuota {
    int quota = 0;  // runners that qualify
    int total = 0;  // runners counted in the round
};

// Round 1 (counter 0): 18-23 of 30. Round 2 (counter 1): 10-11 (8-9 on the
// survival level) of last round's quota. Final (counter 2): 1 of last round's
// quota. Any other counter value is taken as a fresh first round.
RoundQuota round_quota(int counter, int level, int lastint, engine::Random& random);

class mainmanager : public engine::Component {
public:
    engine::Ref<engine::MeshRenderer> botbodyrenderer, botbagrenderer, botglassrenderer;  // last bot coloured
    std::vector<engine::MaterialRef> bagmaterials, bodymaterials, glassmaterials;  // index = skin number
    std::vector<engine::Ref<hexcontroller>> hexscripts;  // floor tiles of the survival level, opened after the countdown
    engine::Ref<engine::GameObject> sonpanel;  // end panel of the ball level
    engine::Ref<topmanager> top8script;        // the ball level's launcher, stopped by level8kapat
    engine::Ref<engine::ParticleSystem> particle1, particle2;
    int howmany_winner = 0;  // round counter read at start
    engine::Ref<luckylevel_manager> luckymanagerscript;  // level 2: the door draw, found at start
    int levelint = 0;        // build index of the active scene
    std::vector<engine::Ref<Rotator>> rotatorscript;  // level 1: sweepers started one by one
    engine::Ref<CharacterControls> playerscript;
    engine::Ref<finishcontrol> finishscript;
    engine::Ref<engine::GameObject> toppanel;  // countdown panel
    bool isplayerfinished = false;
    engine::Ref<engine::Animator> finishpanel_animator;  // result banner: "qualified" / "eliminated"
    engine::Ref<engine::Text> qualifiedcount_text;
    int topqualified_int = 0;    // the round's quota
    int totalqualified_int = 0;  // runners across the line so far
    engine::Ref<engine::Animation> startcount_anim;
    engine::Ref<engine::Animator> gamemusic_animator;
    float beginningwaittime = 0.5f;
    std::vector<engine::Ref<script_controller>> botscripts;  // in spawn order
    engine::Prefab botprefab, playerprefab;
    std::vector<engine::Ref<engine::GameObject>> botposes;  // spawn points; used ones are removed
    int topplayer = 30;  // bots to spawn; in the survival level also the runners still on the floor
    int playermatint = 0;
    engine::Ref<CameraManager> camerascript;
    bool finished = false;
    bool startbool = false;
    float startwaittime = 0;
    int botcount = 0;

    // The race camera's hand-over: starts the bots' pre-race draws and the countdown.
    void inthebegining();
    // A runner crossed the line of a race level.
    void finishup();
    // A runner fell out of the survival level.
    void finishsurvivalup();
    // The player crossed the line of a race level.
    void playerfinish();
    // The player fell out of the survival level.
    void playersurvivalfinish();
    // The ball level's end zone: end panel and particles.
    void level8kapat();
    void getthebotcount();

    void start() override;

    template <class R>
    static void reflect(R& r) {
        r.field("bagmaterials", &mainmanager::bagmaterials).field("bodymaterials", &mainmanager::bodymaterials)
            .field("glassmaterials", &mainmanager::glassmaterials).field("sonpanel", &mainmanager::sonpanel)
            .field("top8script", &mainmanager::top8script)
            .field("hexscripts", &mainmanager::hexscripts)
            .field("particle1", &mainmanager::particle1).field("particle2", &mainmanager::particle2)
            .field("rotatorscript", &mainmanager::rotatorscript)
            .field("finishscript", &mainmanager::finishscript).field("toppanel", &mainmanager::toppanel)
            .field("finishpanel_animator", &mainmanager::finishpanel_animator)
            .field("qualifiedcount_text", &mainmanager::qualifiedcount_text)
            .field("startcount_anim", &mainmanager::startcount_anim)
            .field("gamemusic_animator", &mainmanager::gamemusic_animator)
            .field("beginningwaittime", &mainmanager::beginningwaittime)
            .field("botprefab", &mainmanager::botprefab).field("playerprefab", &mainmanager::playerprefab)
            .field("botposes", &mainmanager::botposes).field("camerascript", &mainmanager::camerascript)
            .field("startwaittime", &mainmanager::startwaittime)
            .method("inthebegining", &mainmanager::inthebegining).method("finishup", &mainmanager::finishup)
            .method("finishsurvivalup", &mainmanager::finishsurvivalup)
            .method("playerfinish", &mainmanager::playerfinish)
            .method("playersurvivalfinish", &mainmanager::playersurvivalfinish)
            .method("level8kapat", &mainmanager::level8kapat)
            .method("getthebotcount", &mainmanager::getthebotcount);
    }

private:
    void set_up_round();
    void show_count(int left, int right);
    engine::Routine beklerotator();
    engine::Routine beklematerial();
    engine::Routine startanim();
    engine::Routine randomanimation();
    engine::Routine startmove();
    engine::GameObject* spawn_player();
    void spawn_bot();
    engine::GameObject* take_spawn_point(engine::Vec3& position, engine::Quat& rotation);
    engine::MaterialRef random_of(const std::vector<engine::MaterialRef>& list);
};

}  // namespace game
