#include "game/missions/MissionManager.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/missions/TimeManager.h"
#include "game/shared/Progress.h"
#include "game/shared/Widgets.h"
#include "game/ui/ShopManager.h"
#include "game/ui/UIController.h"

namespace twang {

ENG_COMPONENT(MissionManager);

using L = Progress;

namespace {

// The task as the player reads it: its phrase in the current language, in the plural form the
// target takes, with the target in it.
std::string TaskText(const MissionRecord& m) { return eng::Localization::Get().Translate(m.Task, m.Target()); }

void DrawMeter(eng::Image* fill, eng::Text* text, int n, int of) {
    // Both numbers are cast first because an integer division would give 0 for every meter that is
    // not full: 3 of 7 fills about 0.43 and reads "3/7".
    SetFill(fill, static_cast<float>(n) / static_cast<float>(of));
    SetText(text, std::to_string(n) + "/" + std::to_string(of));
}

// A stored value the rules keep within [lo, hi] that a damaged store put outside: put back.
int InRange(StoredInt& v, int lo, int hi, int fallback) {
    int x = v;
    if (x >= lo && x <= hi) return x;
    eng::log::Warn("MissionManager: stored {} = {} is outside {}..{}; {} is used", v.key(), x, lo, hi, fallback);
    // The fallback is written back, so the next read finds a value in range and does not warn
    // again.
    v = fallback;
    return fallback;
}

}  // namespace

void MissionManager::Describe(eng::Describer& d) {
    d.field("dailyMissions", dailyMissions);
    d.field("normalMissions", normalMissions);
    d.field("dailyMissionSlots", dailyMissionSlots);
    d.field("normalMissionSlot", normalMissionSlot);
    d.field("DailyPrizeFill", DailyPrizeFill);
    d.field("NormalPrizeFill", NormalPrizeFill);
    d.field("DailyPrizeText", DailyPrizeText);
    d.field("NormalPrizeText", NormalPrizeText);
    d.field("dailyCoin", dailyCoin);
    d.field("normalCoin", normalCoin);
    d.field("giftName", giftName);
    d.field("missionBadge", missionBadge);
    d.field("missionCompleted", missionCompleted);
    d.method("ClaimPrizeDailyMission", &MissionManager::ClaimPrizeDailyMission);
    d.method("ClaimPrizeNormalMission", &MissionManager::ClaimPrizeNormalMission);
}

void MissionManager::Awake() {
    eng::ClaimInstance(instance, this);
    for (DailyMissions& m : dailyMissions) m.BindKeys(DailyMissions::kPrefix);
    for (NormalMissions& m : normalMissions) m.BindKeys(NormalMissions::kPrefix);
    // The daily group's number is stored from the first scene on, so the period's turnover in
    // the middle of play writes over it in place instead of adding the key (which allocates).
    if (eng::PreferenceStore* s = eng::PreferenceStore::Current(); s && !s->HasKey(DAILYYMISSIONID.key()))
        DAILYYMISSIONID = 0;
    // Events can arrive before the first frame (a piece cut in the level's first frame): they
    // count towards the stored groups.
    ReadGroups();
}

void MissionManager::Start() {
    CheckMissionID();
    // The last scene ended between a full meter and its gift.
    if (TimeManager* tm = TimeManager::Instance; tm && tm->giftOwed) StartSequence(UnlockPrize());
}

// The flag goes on TimeManager, which outlives the scene, before the sequence starts. If the scene
// ends during the sequence's first wait, Start in the next scene finds the flag and runs
// UnlockPrize again.
void MissionManager::OweGift() {
    if (TimeManager* tm = TimeManager::Instance) tm->giftOwed = true;
    StartSequence(UnlockPrize());
}

void MissionManager::OnDestroy() { eng::ReleaseInstance(instance, this); }

// ---- Groups -----------------------------------------------------------------------------------------

void MissionManager::ReadGroups() {
    if (L::DAILYMISSION == 1 && DailyGroups() > 0) {
        int g = InRange(DAILYYMISSIONID, 0, DailyGroups() - 1, 0);
        // Group 2 covers the list indices 6 to 8.
        startDailyMission = kGroupSize * g;
        endDailyMission = startDailyMission + kGroupSize - 1;
        // Called for its repair alone. The upper limit is one below a full meter because filling
        // the meter stores 0 at once.
        InRange(DAILYPRIZECOUNT, 0, kDailyPrizeGroups - 1, 0);
    }
    if (L::MISSION == 1 && NormalGroups() > 0) {
        // The normal group only grows: one past the list shows the last group again.
        int stored = NORMALMISSIONID;
        // With 4 groups, a stored 4 becomes 3, the last group, while a stored -1 becomes 0.
        int g = InRange(NORMALMISSIONID, 0, NormalGroups() - 1, stored < 0 ? 0 : NormalGroups() - 1);
        startNormalMission = kGroupSize * g;
        endNormalMission = startNormalMission + kGroupSize - 1;
        InRange(NORMALPRIZECOUNT, 0, kNormalPrizeClaims - 1, 0);
    }
}

void MissionManager::CheckMissionID() {
    // Reading comes first: the meters below draw counts that it may repair, and SetUI uses the
    // starts it sets.
    ReadGroups();
    if (L::DAILYMISSION == 1) DrawMeter(DailyPrizeFill, DailyPrizeText, DAILYPRIZECOUNT, kDailyPrizeGroups);
    if (L::MISSION == 1) DrawMeter(NormalPrizeFill, NormalPrizeText, NORMALPRIZECOUNT, kNormalPrizeClaims);
    SetUI();
}

template <class M>
void MissionManager::DrawSlots(std::vector<M>& list, std::vector<MissionSlots>& slots, int start) {
    for (size_t i = 0; i < slots.size() && i < static_cast<size_t>(kGroupSize); ++i) {
        size_t m = static_cast<size_t>(start) + i;
        if (m >= list.size()) break;
        const M& mission = list[m];
        MissionSlots& s = slots[i];
        int count = mission.CURRENTCOUNT();
        unsigned phrases = eng::Localization::Get().revision();
        if (s.shownMission != m || s.shownCount != count || s.shownPhrases != phrases) {
            s.shownMission = m;
            s.shownCount = count;
            s.shownPhrases = phrases;
            SetText(s.missionsText, TaskText(mission));
            SetText(s.CoinText, std::to_string(mission.cash));
            SetText(s.Progress, std::to_string(count) + "/" + std::to_string(mission.Target()));
        }
        SetFill(s.barFill, std::min(1.0f, static_cast<float>(count) / static_cast<float>(mission.Target())));
        bool reached = count >= mission.Target();
        bool claimed = reached && mission.Claimed();
        Show(s.ClaimButton, reached && !claimed);
        Show(s.Completed, claimed);
        if (s.missionButton) s.missionButton->interactable = reached && !claimed;
    }
}

void MissionManager::SetUI() {
    if (L::DAILYMISSION == 1) DrawSlots(dailyMissions, dailyMissionSlots, startDailyMission);
    if (L::MISSION == 1) DrawSlots(normalMissions, normalMissionSlot, startNormalMission);
    Show(missionBadge, ClaimWaiting());
}

bool MissionManager::ClaimWaiting() const { return DailyClaimWaiting() || NormalClaimWaiting(); }

namespace {
template <class M>
bool Waiting(const std::vector<M>& list, int start, int groupSize) {
    for (int i = 0; i < groupSize; ++i) {
        size_t m = static_cast<size_t>(start + i);
        if (m < list.size() && list[m].Reached() && !list[m].Claimed()) return true;
    }
    return false;
}
}  // namespace

bool MissionManager::DailyClaimWaiting() const {
    return L::DAILYMISSION == 1 && Waiting(dailyMissions, startDailyMission, kGroupSize);
}

bool MissionManager::NormalClaimWaiting() const {
    return L::MISSION == 1 && Waiting(normalMissions, startNormalMission, kGroupSize);
}

// ---- Counting ---------------------------------------------------------------------------------------

template <class M>
void MissionManager::Count(std::vector<M>& list, int start, MissionType type) {
    for (int i = 0; i < kGroupSize; ++i) {
        size_t m = static_cast<size_t>(start + i);
        if (m >= list.size() || list[m].missionType != type) continue;
        M& mission = list[m];
        mission.CURRENTCOUNT(mission.CURRENTCOUNT() + 1);
        if (mission.Reached() && mission.COMPLETED() == 0) missionCompleted = true;
    }
}

void MissionManager::UpdateMissionCount(MissionType daily, MissionType normal) {
    UpdateMissionCount(daily, normal, L::LEVELCOUNT);
}

void MissionManager::UpdateMissionCount(MissionType daily, MissionType normal, int levelCount) {
    daily_[Index(daily)] += 1;
    normal_[Index(normal)] += 1;
    // The first two levels teach the knife; nothing they do counts.
    if (levelCount < 2) return;
    // One event may count in both sets and in several tasks: all of it or none. Opened only when
    // something may be counted, so the first levels' cuts cost no store work at all.
    eng::PreferenceStore::Transaction event(L::DAILYMISSION == 1 || L::MISSION == 1 ? eng::PreferenceStore::Current()
                                                                                    : nullptr);
    if (L::DAILYMISSION == 1) Count(dailyMissions, startDailyMission, daily);
    if (L::MISSION == 1) Count(normalMissions, startNormalMission, normal);
    SetUI();
}

// ---- Claiming ---------------------------------------------------------------------------------------

template <class M>
bool MissionManager::Claim(std::vector<M>& list, std::vector<MissionSlots>& slots, int start, int id,
                           eng::SceneObject* coin) {
    // The id is a position within the group, not a mission id: with start 6, id 1 claims list
    // entry 7.
    if (id < 0 || id >= kGroupSize) return false;
    size_t m = static_cast<size_t>(start + id);
    if (m >= list.size()) return false;
    M& mission = list[m];
    // Only a reached task that is not yet claimed pays: its control is off otherwise, and a
    // second press in the same frame must not pay twice.
    if (!mission.Reached() || mission.Claimed()) return false;
    if (UIController* hud = UIController::instance) hud->StartSequence(hud->UpdateCoins(mission.cash));
    // Stored before any drawing, since this mark is what makes the check above refuse a second
    // press and what AllClaimed reads afterwards.
    mission.COMPLETED(1);
    // A task without a slot on screen is still paid and marked; only the redraw and the coin
    // animation are left out.
    if (static_cast<size_t>(id) < slots.size()) {
        MissionSlots& s = slots[static_cast<size_t>(id)];
        Show(s.ClaimButton, false);
        Show(s.Completed, true);
        if (s.missionButton) s.missionButton->interactable = false;
        StartSequence(CoinAnim(coin, ObjectOf(s.CoinText)));
    }
    return true;
}

// A claim pays the task, marks it claimed and moves the prize meter (and, with a full normal
// meter, the group): one commit, so a kill at any of its writes neither pays a task twice at the
// next start nor loses a step of the meter.
void MissionManager::ClaimPrizeDailyMission(int id) {
    eng::PreferenceStore::Transaction claim(eng::PreferenceStore::Current());
    if (!Claim(dailyMissions, dailyMissionSlots, startDailyMission, id, dailyCoin)) return;
    UpdateDailyPrizeCount();
    Show(missionBadge, ClaimWaiting());
}

void MissionManager::ClaimPrizeNormalMission(int id) {
    eng::PreferenceStore::Transaction claim(eng::PreferenceStore::Current());
    if (!Claim(normalMissions, normalMissionSlot, startNormalMission, id, normalCoin)) return;
    UpdateNormalPrizeCount();
    Show(missionBadge, ClaimWaiting());
}

template <class M>
bool MissionManager::AllClaimed(const std::vector<M>& list, int start) const {
    if (start < 0 || static_cast<size_t>(start + kGroupSize) > list.size()) return false;
    for (int i = 0; i < kGroupSize; ++i)
        if (!list[static_cast<size_t>(start + i)].Claimed()) return false;
    return true;
}

bool MissionManager::CheckDailyMissionCompletions() const { return AllClaimed(dailyMissions, startDailyMission); }
bool MissionManager::CheckNormalMissionCompletions() const { return AllClaimed(normalMissions, startNormalMission); }

void MissionManager::UpdateDailyPrizeCount() {
    // The daily meter counts whole groups, so the first two claims of a group change nothing and
    // the third adds 1. Seven groups, or 21 claims, fill it.
    if (!CheckDailyMissionCompletions()) return;
    DAILYPRIZECOUNT += 1;
    int n = DAILYPRIZECOUNT;
    DrawMeter(DailyPrizeFill, DailyPrizeText, n, kDailyPrizeGroups);
    if (n >= kDailyPrizeGroups) {
        // Only the stored count returns to 0; the drawn meter stays at 7/7 until CheckMissionID
        // redraws it.
        DAILYPRIZECOUNT = 0;
        OweGift();
    }
}

void MissionManager::UpdateNormalPrizeCount() {
    // Unlike the daily meter, this one moves on every claim. Three claims fill it, as many as a
    // group has tasks, so the group number and the meter advance together.
    NORMALPRIZECOUNT += 1;
    int n = NORMALPRIZECOUNT;
    DrawMeter(NormalPrizeFill, NormalPrizeText, n, kNormalPrizeClaims);
    if (n >= kNormalPrizeClaims) {
        // The slots keep showing the finished group until the gift screen has come up.
        NORMALMISSIONID += 1;
        NORMALPRIZECOUNT = 0;
        OweGift();
    }
}

eng::Sequence MissionManager::CoinAnim(eng::SceneObject* anim, eng::SceneObject* at) {
    if (!anim) co_return;
    if (at) anim->transform.SetPosition(at->transform.position());
    Show(anim, true);
    // Half a second is the fallback for a coin without an Animator; otherwise the coin stays
    // visible for the length of its current state.
    float length = 0.5f;
    if (auto* a = anim->GetComponent<eng::Animator>()) length = a->GetCurrentStateLength();
    co_await eng::RealSeconds(length);
    Show(anim, false);
}

eng::Sequence MissionManager::UnlockPrize() {
    co_await eng::RealSeconds(1.0f);
    UIController* hud = UIController::instance;
    eng::SceneObject* screen = hud ? hud->menus.GiftScreen : nullptr;
    Show(screen, true);
    if (L::MISSION == 1 || L::DAILYMISSION == 1) {
        ShopManager* shop = ShopManager::instance;
        int next = GIFTCOUNT;
        if (shop && next >= 0 && next < static_cast<int>(shop->GiftKnives.size()) && shop->GiftKnives[next]) {
            const KnifeSlot& knife = *shop->GiftKnives[static_cast<size_t>(next)];
            eng::Transform* card =
                screen && screen->transform.childCount() > 2 ? screen->transform.GetChild(2) : nullptr;
            eng::Transform* picture = card && card->childCount() > 2 ? card->GetChild(2) : nullptr;
            if (auto* image = picture ? picture->gameObject()->GetComponent<eng::Image>() : nullptr) {
                image->sprite = knife.shopIcon;
                // A knife without a shop picture shows the frame's stand-in mark and its name.
                image->SetEnabled(static_cast<bool>(knife.shopIcon));
            }
            eng::Transform* frame = card && card->childCount() > 0 ? card->GetChild(0) : nullptr;
            if (frame && frame->childCount() > 0) Show(frame->GetChild(0)->gameObject(), !knife.shopIcon);
            SetText(giftName, eng::Localization::Get().Translate(knife.knifeName));
        }
    }
    co_await eng::RealSeconds(1.0f);
    if ((hud = UIController::instance) && hud->menus.GiftScreen && hud->menus.GiftScreen->transform.childCount() > 3)
        Show(hud->menus.GiftScreen->transform.GetChild(3)->gameObject(), true);
    // Past the last group there is nothing left to show; the last gift closes the missions.
    if (L::MISSION == 1) {
        if (NORMALMISSIONID < NormalGroups()) CheckMissionID();
    } else if (L::DAILYMISSION == 1) {
        if (DAILYYMISSIONID < DailyGroups()) CheckMissionID();
    }
}

// ---- The daily period -------------------------------------------------------------------------------

void MissionManager::ResetDailyMissions() {
    // The wrap wipes every daily task: a kill half-way must not leave some of them wiped.
    eng::PreferenceStore::Transaction turnover(eng::PreferenceStore::Current());
    DAILYYMISSIONID += 1;
    if (DAILYYMISSIONID >= DailyGroups()) {
        DAILYYMISSIONID = 0;
        // A task with nothing to wipe is left alone: writing its zero would add a key (and
        // allocate) in the middle of play for no change.
        for (DailyMissions& m : dailyMissions) {
            if (m.CURRENTCOUNT() != 0) m.CURRENTCOUNT(0);
            if (m.COMPLETED() != 0) m.COMPLETED(0);
        }
    }
    CheckMissionID();
}

}  // namespace twang
