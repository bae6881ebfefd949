// The catalogue of the English table: for every conversation its room and key, the speaker's portrait and
// how it runs, the page count and what the conversation changes when it opens. The pages themselves are
// data, one file per language in data/text/.
#include "text/conversation.hpp"

#include <algorithm>

#include "velmora_assets.hpp"

namespace {

using E = ConvEffect;

// One keyed entry with an animated portrait.
ConvEntry at(vm::RoomId room, ConvKey key, vm::SpriteId portrait, int pages, E effect = E::None) {
    // Fields not set here keep their defaults: no second room, no borrowed pages, no input
    // variants, and a portrait that plays from frame 0. The helpers below take an entry by value
    // and return it changed, so they can be nested.
    ConvEntry e;
    e.room = room;
    e.key = key;
    e.portrait = portrait;
    e.pages = pages;
    e.effect = effect;
    return e;
}
// The room's single entry, whatever the key.
ConvEntry any(vm::RoomId room, vm::SpriteId portrait, int pages, E effect = E::None) {
    // The key 0 is a filler. findEntry tests anyKey before it compares keys, and the block header
    // says "any" in place of a number.
    ConvEntry e = at(room, 0.0, portrait, pages, effect);
    e.anyKey = true;
    return e;
}
// Needed even for frame 0, as in still(..., 0): without the flag the portrait would start at that
// frame and then move on.
ConvEntry still(ConvEntry e, double frame) {
    e.frame = frame;
    e.still = true;
    return e;
}
// Sets just the starting frame; the portrait still plays. From 2 it goes on to 2.15 and 2.3 at the
// box's default speed.
ConvEntry from(ConvEntry e, double frame) {
    e.frame = frame;
    return e;
}
// A dream talk: the still frame of the dream people names the speaker and the speaker's light.
ConvEntry dream(vm::RoomId room, double key, double frame, int pages) {
    // The key comes before the frame in the arguments: dream(rmDream1, 0, 1, 3) is key 0 with
    // frame 1, three pages and the cyan light. Any frame other than 0 and 1 gives red, so the
    // rmSequence12c entry, which has frame 3 and changes no light, is built with still(at(...))
    // instead.
    const E light = frame == 0 ? E::LightYellow : frame == 1 ? E::LightCyan : E::LightRed;
    return still(at(room, key, sprDreamPeople, pages, light), frame);
}
// The page count holds for each input setup by itself. tutorial(0, 7) stands for three blocks of
// seven pages, "rmTutorial 0 gamepad", "rmTutorial 0 touch" and "rmTutorial 0 keyboard".
ConvEntry tutorial(double key, int pages) {
    ConvEntry e = at(rmTutorial, key, sprHoboFace, pages);
    e.inputVariants = true;
    return e;
}
// Lookups match either room, but the block name uses the first, so the pages are written once,
// under that room.
ConvEntry twoRooms(ConvEntry e, vm::RoomId second) {
    e.room2 = second;
    return e;
}

// The other two tables are derived from this list, so a change here reaches them too. Order
// matters in two ways: a lookup takes the first match, and buildRussian expects the
// rmPoliceHQFloor3 entry with key 3 to come after that room's other keys. The page counts matter
// most for Russian, where lookup() refuses an entry whose text has a different number of pages.
std::vector<ConvEntry> build() {
    const ConvKey machine = kKeyAnsweringMachine;
    return {
        at(rmSequence1, machine, sprPhone, 6, E::Phone),
        at(rmSequence1, kKeyOpenedBox, sprMaskLetter, 3, E::Package),
        at(rmSequence2, machine, sprPhone, 8, E::Done),
        at(rmSequence2, 1, sprForms, 4),
        at(rmMCSequence2, 0, sprPhone, 7, E::Done),
        at(rmMCSequence2, 1, sprForms, 4),
        any(rmMCSequence3, sprPhone, 7, E::Done),
        any(rmMCSequence4, sprPhone, 7, E::Done),
        any(rmSequence14, sprFilesBig, 6, E::Done),
        at(rmCorvaneer, 0, sprWexlorFace, 1),
        at(rmCorvaneer, 1, sprCobbetFace, 2),
        at(rmCorvaneer, 2, sprWexlorFace, 1),
        any(rmSecretSewer, sprCrocodileFace, 6),
        still(at(rmJanitors, 0, sprGolvikFace, 1), 0),
        still(at(rmJanitors, 1, sprBiker, 3), 0),
        still(at(rmJanitors, 2, sprBiker, 8), 0),
        at(rmPhoneHomUpstairsBiker, 0, sprCEOFace, 4),
        at(rmPhoneHomUpstairsBiker, 1, sprBiker, 3),
        at(rmPhoneHomUpstairsBiker, 2, sprBiker, 4),
        at(rmPhoneHomUpstairsBiker, 3, sprBiker, 1),
        at(rmMCBar, 0, sprBiker, 7),
        at(rmMCBar, 1, sprBartenderFace, 7),
        at(rmNoodleShop, 0, sprBiker, 5),
        at(rmNoodleShop, 1, sprSushiGuyFace, 10),
        at(rmSequence10, machine, sprPhone, 6, E::Done),
        at(rmSequence4, machine, sprPhone, 5, E::Done),
        at(rmSequence4, 1, sprClueBig, 2),
        at(rmSequence5, machine, sprPhone, 7, E::Done),
        at(rmSequence5, 1, sprClueBig, 3),
        still(any(rmSequence7Downstairs, sprGolvikFace, 1), 0),
        still(any(rmHotelSuite, sprTavrinFace, 1), 0),
        at(rmSequence6, machine, sprPhone, 6, E::Done),
        at(rmSequence6, 1, sprClueBig, 3),
        at(rmSequence7, machine, sprPhone, 6, E::Done),
        at(rmSequence7, 1, sprClueBig, 3),
        at(rmSequence7, 2, sprClueBig, 2),
        at(rmSequence8, machine, sprPhone, 6, E::Done),
        at(rmSequence8, 1, sprClueBig, 4),
        at(rmSequence3, machine, sprPhone, 6, E::Done),
        at(rmSequence3, 1, sprClueBig, 2),
        at(rmSequence3, 2, sprClueBig, 1),
        at(rmSequence11, machine, sprPhone, 5, E::Done),
        at(rmSequence9, machine, sprPhone, 5, E::Done),
        at(rmSequence12, machine, sprPhone, 10, E::Done),
        at(rmSequence12, 1, sprFatCorpseFace, 2),
        at(rmSequence12b, 0, sprAssassinRatFace, 3),
        at(rmSequence12b, 1, sprGirlfriendDeadFace, 1),
        at(rmOfficeEntrance, 0, sprBoss3Face, 1),
        dream(rmDream1, 0, 1, 3),
        dream(rmDream1, 1, 0, 3),
        dream(rmDream1, 2, 2, 3),
        dream(rmDream1, 3, 1, 3),
        dream(rmDream1, 4, 0, 5),
        dream(rmDream2, 0, 1, 2),
        dream(rmDream2, 1, 0, 3),
        dream(rmDream2, 2, 2, 3),
        dream(rmDream2, 3, 1, 4),
        dream(rmDream2, 4, 0, 11),
        dream(rmDream3, 0, 1, 3),
        dream(rmDream3, 1, 2, 3),
        dream(rmDream3, 2, 0, 3),
        dream(rmDream3, 3, 1, 4),
        dream(rmDream3, 4, 0, 7),
        still(at(rmSequence12c, 0, sprDreamPeople, 10), 3),
        at(rmBuildingFloor4, 0, sprPhone, 6),
        at(rmPhoneHomUpstairs, 0, sprBiker, 1),
        at(rmPhoneHomUpstairs, 1, sprBikerHurt, 3),
        at(rmBossClubFloor3, 0, sprClubOwnerFace, 5),
        at(rmBossClubFloor3, 1, sprClubOwnerScaredFace, 3),
        at(rmStore1, 0, sprUlvarStoreFace, 9),
        at(rmPizzeria1, 0, sprUlvarPizzaFace, 5),
        at(rmVideoStore1, 0, sprUlvarVideoFace, 8),
        at(rmBar1, 0, sprUlvarBarFace, 6),
        tutorial(0, 7),
        tutorial(2, 7),
        tutorial(4, 11),
        tutorial(7, 9),
        at(rmPoliceHQFloor3, 0, sprChiefFace, 4),
        at(rmPoliceHQFloor3, 1, sprAssassinFace, 6),
        from(at(rmPoliceHQFloor3, 2, sprAssassinBruisedFace, 9, E::Files), 1),
        from(at(rmPoliceHQFloor3, 3, sprAssassinFace, 9, E::Files), 2),
        at(rmStore2, 0, sprUlvarStoreFace, 6),
        from(at(rmPizzeria2, 0, sprUlvarPizzaFace, 8), 1),
        at(rmAlley, 0, sprHoboFace, 1),
        twoRooms(at(rmHospitalTopFloor, 0, sprDoctorFace, 2), rmHospitalEntrance),
        twoRooms(at(rmHospitalTopFloor, 1, sprPoliceFace, 2), rmHospitalEntrance),
        at(rmHospitalCutscene, 0, sprPoliceFace, 1),
        at(rmHospitalCutscene, 1, sprDoctorFace, 1),
        at(rmHospitalCutscene, 2, sprPoliceFace, 2),
        at(rmHospitalCutscene, 3, sprDoctorFace, 3),
        at(rmHospitalCutscene, 4, sprPoliceFace, 4),
        at(rmHospitalCutscene, 5, sprDoctorFace, 1),
        at(rmVideoStore2, 0, sprUlvarVideoFace, 11),
        at(rmBar2, 0, sprUlvarBarFace, 9),
        at(rmStore3, 0, sprUlvarStoreFace, 3),
        at(rmStore3, 1, sprBikerDestroyedFace, 1),
        at(rmStore3, 2, sprUlvarStoreFace, 3),
        at(rmStore3, 3, sprUlvarStoreFace, 4),
        at(rmPizzeria3, 0, sprAssassinBloodyFace, 2),
        at(rmPizzeria3, 1, sprDogCorpseFace, 2),
        at(rmPizzeria3, 2, sprDogFace, 1),
        at(rmVideoStore3, 0, sprAssassinBloodyFace, 3),
        at(rmBar3, 0, sprAssassinBloodyFace, 2),
        at(rmBar3, 1, sprDeadGuyFace, 2),
        at(rmMansionMainHall, 0, sprBoss4Face, 4),
        at(rmMansionMainHall, 1, sprBoss4Face, 5),
        at(rmMansionMainHall, 2, sprBodyguardFace, 1),
        at(rmMansionMainHall, 3, sprBoss4CrazyFace, 2),
        at(rmMansionMainHall, 4, sprPhone, 7, E::Done),
        at(rmMansionBalcony, 0, sprOldmanFace, 7),
        at(rmHouse1Downstairs, 0, sprBlackGuy, 1),
        at(rmHouse1Downstairs, 1, sprBlackGuyHurt, 1),
        at(rmHouse1Downstairs, 2, sprGirlfriendFace, 4),
        at(rmHouse1Downstairs, 3, sprGirlfriendFace, 2),
    };
}

// The Russian table: the English entries, where each dream figure has a face of its own that talks, the
// Rat shows his own face at home, the Biker has a last word on the phone company's top floor, and the
// hard police floor has the talks of the police floor.
vm::SpriteId dreamFace(double frame) {
    // Frames 0 to 2 are the ones dream() is given; the last line serves the rmSequence12c entry
    // with its frame 3. Exact comparison works because the table holds whole numbers.
    if (frame == 0) return sprFaceDreamMallor;
    if (frame == 1) return sprFaceDreamOstroVan;
    if (frame == 2) return sprFaceDreamTibbet;
    return sprFaceMallor;
}

// Walks the English entries in order and changes a copy of each, so the English table is left as
// it was. Added entries are placed right after the one that triggers them, which means that
// removing the trigger from the English list also removes the addition.
std::vector<ConvEntry> buildRussian(const std::vector<ConvEntry>& english) {
    std::vector<ConvEntry> out;
    std::vector<ConvEntry> police;
    for (ConvEntry e : english) {
        // The face has to be chosen before the frame is reset, since the frame says who speaks.
        // The light was stored as the entry's effect when it was built and does not change: a
        // figure with frame 2 becomes sprFaceDreamTibbet, plays from frame 0 and still brings up
        // the red light.
        if (e.portrait == sprDreamPeople) {
            e.portrait = dreamFace(e.frame);
            e.frame = 0;
            e.still = false;
        }
        if (e.room == rmSequence12b && e.key == ConvKey(0.0)) e.portrait = sprAssassinFace;
        out.push_back(e);
        // Key 4 of this room exists in the Russian table alone. In another language the same
        // request finds no entry and opens no box.
        if (e.room == rmPhoneHomUpstairsBiker && e.key == ConvKey(3.0))
            out.push_back(at(rmPhoneHomUpstairsBiker, 4, sprBikerSurvived, 2));
        if (e.room == rmPoliceHQFloor3) {
            // Gathers the entries as they now stand, with their start frames and the Files effect,
            // so the copies behave alike on both floors.
            police.push_back(e);
            // Key 3 is the last talk of this room in the list, so all four have been gathered when
            // the copies are made. An entry placed after it would not reach the hard floor.
            if (e.key == ConvKey(3.0))
                for (ConvEntry p : police) {
                    // The two rooms have separate uses: findEntry matches the room and blockName
                    // reads pagesRoom. The copy with key 2 is found on the hard floor and takes
                    // its pages from the block "rmPoliceHQFloor3 2".
                    p.room = rmPoliceHQFloor3TigerHard;
                    p.pagesRoom = rmPoliceHQFloor3;
                    // Changes the copy only; on the ordinary floor key 0 keeps the portrait of the
                    // English table.
                    if (p.key == ConvKey(0.0)) p.portrait = sprPoliceFace;
                    out.push_back(p);
                }
        }
    }
    return out;
}

// The French table: the English entries of the rooms and keys it speaks, with its own differences. Its
// tutorial has one wording for every input setup, which names the mouse and keys.
std::vector<ConvEntry> buildFrench() {
    const ConvKey machine = kKeyAnsweringMachine;
    // All English entries of these rooms are dropped, so frenchAnswers() is false there and the
    // usual language speaks. rmCorvaneer is the exception: it gets a single entry of its own at
    // the end, and its English entries must go first because findEntry would otherwise meet them
    // before that one.
    const std::vector<vm::RoomId> silentRooms = {
        rmMCSequence2, rmMCSequence3, rmMCSequence4, rmSequence14, rmSecretSewer, rmJanitors,
        rmPhoneHomUpstairsBiker, rmMCBar, rmNoodleShop, rmSequence11, rmBar3, rmCorvaneer};
    struct RoomKey {
        vm::RoomId room;
        ConvKey key;
    };
    // Keys without a French wording (the notes read in the start rooms among them): the table of the
    // language in use answers them.
    const std::vector<RoomKey> silentKeys = {
        {rmSequence2, 1.0}, {rmSequence3, 1.0}, {rmSequence3, 2.0}, {rmSequence4, 1.0}, {rmSequence5, 1.0},
        {rmSequence6, 1.0}, {rmSequence7, 1.0}, {rmSequence7, 2.0}, {rmSequence8, 1.0}, {rmSequence12, 1.0},
        {rmSequence12b, 1.0}, {rmPizzeria3, 1.0}, {rmPizzeria3, 2.0}};
    std::vector<ConvEntry> fr;
    // Starts from a fresh list, so the edits below touch neither the English nor the Russian
    // table.
    for (ConvEntry e : build()) {
        // Compares the first room only. To silence a talk shared by two rooms, list the room it
        // was built with, such as rmHospitalTopFloor.
        if (std::find(silentRooms.begin(), silentRooms.end(), e.room) != silentRooms.end()) continue;
        // An any-key entry stores key 0 as a filler, so it is kept out of this comparison and can
        // be silenced only by its room.
        if (std::any_of(silentKeys.begin(), silentKeys.end(),
                        [&](const RoomKey& k) { return k.room == e.room && k.key == e.key && !e.anyKey; }))
            continue;
        // Also shortens the block name: the French file has "rmTutorial 0" with no input setup
        // behind it.
        e.inputVariants = false;
        // The count drops from 6 to 5 here, and two entries below gain a page, 7 to 8 and 3 to 4.
        // lookup() does not compare French counts with the text, so these numbers do not decide
        // whether a talk opens.
        if (e.room == rmSequence10 && e.key == machine) e.pages = 5;
        // Tests the room alone, which is enough while the room has one entry. The portrait starts
        // at this frame and plays on, as with from().
        if (e.room == rmPizzeria1) e.frame = 1;
        if (e.room == rmVideoStore1) e.frame = 2;
        if (e.room == rmBar1) e.frame = 3;
        // Only the portrait differs; the start frame 1 and the Files effect come over from the
        // English entry.
        if (e.room == rmPoliceHQFloor3 && e.key == ConvKey(2.0)) e.portrait = sprAssassinFace;
        if (e.room == rmMansionBalcony) e.pages = 8;
        if (e.room == rmBossClubFloor3 && e.key == ConvKey(1.0)) e.pages = 4;
        fr.push_back(e);
    }
    // The boat bar has one talk in French, whoever is spoken to.
    fr.push_back(any(rmCorvaneer, sprCobbetFace, 2));
    return fr;
}

}  // namespace

const std::vector<ConvEntry>& conversationCatalogue() {
    // Built at the first call and not changed afterwards, so the entry pointers that findEntry
    // returns stay good for the rest of the run.
    static const std::vector<ConvEntry> entries = build();
    return entries;
}

const std::vector<ConvEntry>& frenchCatalogue() {
    static const std::vector<ConvEntry> entries = buildFrench();
    return entries;
}

const std::vector<ConvEntry>& conversationCatalogue(std::string_view language) {
    // The Russian table is made at the first call for any language, and that call builds the
    // English one first as its source.
    static const std::vector<ConvEntry> russian = buildRussian(conversationCatalogue());
    if (language == "fr") return frenchCatalogue();
    // A code without a table of its own gets the English entries, so an unknown language still
    // finds every English conversation.
    return language == "ru" ? russian : conversationCatalogue();
}
