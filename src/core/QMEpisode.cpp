/*
 * Runs one episode from its files to its stored result. `loadAssets` clears the old play, loads
 * the files unless they are already there, and leads to `build`, which reads the rounds and
 * schedules first the restoring of progress and then the completion event. After that
 * `setCurrentQuestion` picks the round that answers, points and sphere picks refer to, and each
 * recorded answer or pick saves the progress. `complete` merges the result into the stored scores
 * before it clears the progress. The rounds are filled only while an episode id is set, and the
 * code that dereferences the id relies on this.
 */
#include "core/QMEpisode.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/QMData.h"
#include "core/QMGlobals.h"
#include "core/QMLogger.h"
#include "core/QMScreenManager.h"
#include "data/Fields.h"
#include "data/PlayerRecords.h"
#include "display/screens/ScreenConnected.h"
#include "framework/watermark/ProgrammeTime.h"
#include "platform/runtime/Json.h"
#include "utils/Random.h"

namespace qm {
namespace {

constexpr int VIEWER = PlayerModel::PLAYER_CONTESTANT;
// The board size sets the valid slots: 0 to 11 on the table, 0 to 7 on the pyramid.
constexpr int TABLE_SPHERES = 12;
constexpr int PYRAMID_SPHERES = 8;
constexpr int GAME_SECONDS = 20;

// Frames for which the connected screen is left in peace, before the build and after it.
constexpr int SETTLE_FRAMES = 30;
constexpr int RESTORE_FRAMES = 2;

// The meaning of `number` depends on the state. Spheres are counted from 1, so sphere state 3
// belongs to round index 2; states without a round of their own give `NO_ROUND`.
int roundOfState(int number, StateType type) {
    switch (type) {
        case StateType::TYPE_QUESTION: return EpisodeContent::roundOfQuestion(number);
        case StateType::TYPE_GAME: return EpisodeContent::roundOfGame(number);
        case StateType::TYPE_YEAR_SPHERE: return std::max(number - 1, EpisodeContent::NO_ROUND);
        default: return EpisodeContent::NO_ROUND;
    }
}

/// In whole seconds, rounded down; 0 when a time has no value.
int lengthOf(pugi::xml_node event) {
    // Times are rounded to whole milliseconds before they are subtracted. With 12.3 and 42.3 this
    // gives 42300 - 12300 = 30000, exactly 30 seconds, where raw fractions could land just below
    // 30 and be floored to 29.
    const auto milliseconds = [&](const char* attribute) {
        return std::round(lv::parseProgrammeTime(event.attribute(attribute).value()) * 1000);
    };
    const double seconds = std::floor((milliseconds("end") - milliseconds("begin")) / 1000);
    // Converting a NaN or an oversized double to int is undefined. A NaN fails this comparison
    // too, so both end as 0.
    return std::abs(seconds) <= fields::MAX_NUMBER ? static_cast<int>(seconds) : 0;
}

}  // namespace

QMEpisode::QMEpisode() : Singleton("Error: Use QMEpisode.inst instead of the new keyword.") {}

void QMEpisode::loadAssets(const std::string& id) {
    QMLogger::log(this, "LOADING EPISODE:", id);
    // A game screen that is still on its way in belongs to the old episode, and has to give way too.
    auto& screens = QMScreenManager::inst();
    screens.whenNoScreenPending(*this, [&screens] { screens.showScreen<ScreenConnected>(); });
    reset();
    // `reset` has already dropped the rounds, so a loaded episode must be built again from the
    // files at hand. If the same episode is still loading, nothing is started: the load under way,
    // or its scheduled build, will finish the job.
    if (id != _episodeID) {
        loadFiles(id);
    } else if (!_isLoading) {
        QMLogger::log(this, "EPISODE ASSETS ALREADY LOADED:", id);
        build();
    }
}

void QMEpisode::reset() {
    QMLogger::log(this, "RESET EPISODE");
    // A restore or completion event still waiting belongs to the rounds being dropped. The
    // scheduled build is left alone, since a repeated request for the same episode depends on it.
    _pendingRestore.cancel();
    _pendingComplete.cancel();
    _complete = false;
    _yearspheres.clear();
    _content = {};
    // XML nodes are only handles into documents that the asset store owns, so they are let go
    // before `loadFiles` disposes of that store.
    _eventsXML = _dataXML = {};
    // Enough to disable the current question as well, because `getQuestion` asks for the round
    // first.
    _currentRoundID = EpisodeContent::NO_ROUND;
}

void QMEpisode::loadFiles(const std::string& id) {
    // A build still waiting for the previous files would otherwise run against the new,
    // half-filled store.
    _pendingBuild.cancel();
    _assets->dispose();
    _assets = make<AssetStore>(QMGlobals::SCALE_FACTOR());
    _episodeID = id;
    _isLoaded = false;
    _isLoading = true;

    const auto folder = QMGlobals::EPISODE_PATH(id);
    // The pictures depend on the screen scale: a factor of 2 reads them from "x2/", while both XML
    // files of the episode itself are shared by all scales.
    const auto atlas = folder / fmt::format("x{}/", QMGlobals::SCALE_FACTOR());
    QMLogger::log(this, "EPISODE DIRECTORY:", atlas);
    for (const auto& file : {folder / "data.xml", folder / "events.xml", atlas / "assets.xml", atlas / "assets.atf"}) {
        _assets->enqueue(file);
    }
    _assets->load(*this, [this](double progress) {
        // Progress 1 means that the loading has ended, not that it went well; `build` checks for
        // failures.
        if (progress == 1) {
            _pendingBuild = afterFrames(SETTLE_FRAMES, [this] { build(); });
        }
    });
}

void QMEpisode::build() {
    QMLogger::log(this, "LOAD COMPLETE");
    // The store keeps an XML file as a document only when it is not an atlas.
    if (_assets->hasFailures() || _assets->xml("assets")) {
        // A document under the name "assets" means that the file was not taken as an atlas, so its
        // pictures would be missing.
        fail("a file is missing or damaged");
        return;
    }
    const auto episode = _assets->xml("data").child("episode");
    try {
        // If reading throws, the assignment does not happen and the content stays empty, as
        // `reset` left it.
        _content = EpisodeContent::read(episode);
    } catch (const BadEpisode& error) {
        fail(error.what());
        return;
    }
    _dataXML = episode;
    _eventsXML = _assets->xml("events");
    // `_dataXML` must be set before this line, because `hasPyramid` takes the season from it.
    // Season 2 gives 12 slots, season 3 gives 8, all 0 for "not picked yet".
    _yearspheres.assign(hasPyramid() ? PYRAMID_SPHERES : TABLE_SPHERES, 0);
    _isLoading = false;
    _isLoaded = true;

    // The restore waits 2 frames and the event 30, so listeners find the viewer's progress already
    // in place. Both handles are kept so that `reset` can cancel them.
    _pendingRestore = afterFrames(RESTORE_FRAMES, [this] { restoreProgress(); });
    _pendingComplete = afterFrames(SETTLE_FRAMES, [this] {
        QMLogger::log(this, "CREATION COMPLETE");
        dispatch(Event::COMPLETE);
    });
}

void QMEpisode::fail(std::string_view reason) {
    QMLogger::log(this, "UNABLE TO BUILD EPISODE:", _episodeID, "-", reason);
    // Forgotten, so that the files are read afresh once an update has mended them.
    _episodeID.reset();
    _assets = make<AssetStore>();
    _isLoading = false;
    _isLoaded = false;
    // Sent last, when id, store and flags are already cleared, so a listener may call `loadAssets`
    // again at once.
    dispatch(FAILED);
}

EpisodeData QMEpisode::episodeData() const {
    return {.id = _episodeID.value_or(""),
            .season = _dataXML.attribute("season").value(),
            .episode = _dataXML.attribute("episode").value()};
}

int QMEpisode::seasonID() const {
    return episodeData().seasonNumber();
}

void QMEpisode::setCurrentQuestion(int number, StateType type) {
    _currentID = number;
    _currentType = type;
    _currentRoundID = roundOfState(number, type);
    QMLogger::log(this, "ROUND ID:", _currentRoundID);
    QMLogger::log(this, "CURRENT - ID:", number, " TYPE:", nameOf(type), " ROUND:", _currentRoundID);
}

// The index is checked at each use, since `setCurrentQuestion` accepts any number and a reset
// empties the rounds. The pointer is good until the content is next replaced.
const RoundModel* QMEpisode::round() const {
    const bool exists = _currentRoundID >= 0 && _currentRoundID < std::ssize(_content.rounds);
    return exists ? &_content.rounds[_currentRoundID] : nullptr;
}

RoundModel* QMEpisode::currentRound() {
    return round() != nullptr ? &_content.rounds[_currentRoundID] : nullptr;
}

const QuestionModel* QMEpisode::getQuestion() const {
    return round() != nullptr ? round()->getQuestion(_currentID) : nullptr;
}

std::string QMEpisode::category() const {
    return round() != nullptr ? round()->category() : "";
}

std::string QMEpisode::getQuestionCategory(int number) const {
    // Searches the XML and not the rounds, so it needs no current round. The first question with
    // the number wins.
    for (const auto question : _dataXML.child("questionBank").children("question")) {
        if (fields::integer(question.attribute("q").value()) == number) {
            return fields::text(question, "category");
        }
    }
    return {};
}

int QMEpisode::getQuestionTime(std::string_view eventID) const {
    if (_currentType != TYPE_QUESTION) {
        return GAME_SECONDS;
    }
    // The lookup takes a C string, and a string view need not end in NUL, hence the copy.
    const int seconds = lengthOf(_eventsXML.find_child_by_attribute("event", "id", std::string(eventID).c_str()));
    // The length is still returned after the log entry, so callers must expect 0 or a negative
    // number when the end precedes the begin.
    if (seconds <= 0) {
        QMLogger::log(this, "TIME IS INCORRECT");
    }
    return seconds;
}

void QMEpisode::setQuestionAnswer(const AnswerCode& answer) {
    // A question implies a round, so `currentRound()` below cannot be null.
    if (getQuestion() == nullptr) {
        return;
    }
    // A new answer changes the result, so the episode has to be completed again.
    _complete = false;
    currentRound()->addAnswer(_currentID, answer);
    saveProgress();
}

AnswerCode QMEpisode::getPlayerAnswer() const {
    return getQuestion() != nullptr ? getQuestion()->playerAnswer() : std::nullopt;
}

PlayerPoints QMEpisode::getRoundPoints() const {
    QMLogger::log(this, "GET ROUND POINTS:", nameOf(_currentType));
    if (round() == nullptr) {
        return {};
    }
    if (_currentType == TYPE_QUESTION) {
        return round()->getRoundPoints(_currentID);
    }
    QMLogger::log(this, "GET ROUND TOTAL");
    return round()->getTotalRoundPoints();
}

std::vector<int> QMEpisode::getRoundWinners() const {
    return round() != nullptr ? round()->getRoundWinners() : std::vector<int>();
}

int QMEpisode::countWins(int player, int rounds) const {
    // `first` must not ask for more than there is, and the current round index may lie past the
    // last round. With round index 2 the caller passes 3, and rounds 0 to 2 are counted.
    const auto played = std::span(_content.rounds).first(std::min<std::size_t>(rounds, _content.rounds.size()));
    return static_cast<int>(
        std::ranges::count_if(played, [&](const auto& one) { return one.hasWonYearSphere(player); }));
}

bool QMEpisode::canPlayerChooseYearSphere() const {
    return round() != nullptr && round()->player().hasWonYearSphere();
}

bool QMEpisode::hasPlayerRecievedYearSphere() const {
    return round() != nullptr && round()->player().hasYearSphere();
}

int QMEpisode::getCurrentYearSphereID() const {
    return hasPlayerRecievedYearSphere() ? round()->player().yearSphereID() : RoundPlayerModel::NO_SPHERE;
}

int QMEpisode::getYearSphereValue(int slot) const {
    // An invalid slot gives the same 0 as a sphere that has not been picked.
    return slot >= 0 && slot < std::ssize(_yearspheres) ? _yearspheres[slot] : 0;
}

std::vector<int> QMEpisode::getRecievedYearSpheres() const {
    std::vector<int> slots;
    for (const auto& one : _content.rounds) {
        if (one.player().hasYearSphere()) {
            slots.push_back(one.player().yearSphereID());
        }
    }
    return slots;
}

int QMEpisode::drawYear() {
    constexpr int MAX_MILLENNIA_BC = 25;
    int year = 0;
    while (year == 0) {
        // A draw of 16 or more gives a year AD, 15 or less a BC one: 3 becomes -3000, and 25 the
        // earliest, -25000. If either draw yields 0, the loop starts over, choice of era included.
        year = Random::randomRange(0, 100) > YEAR_SPHERE_BC_CHANCE
                   ? Random::randomRangeInt(0, MAX_YEAR_SPHERE_VALUE)
                   : Random::randomRangeInt(0, MAX_MILLENNIA_BC) * -1000;
    }
    return year;
}

void QMEpisode::saveYearSphere(int slot) {
    if (round() == nullptr || slot < 0 || slot >= std::ssize(_yearspheres)) {
        return;
    }
    _complete = false;
    // A reference, so that a drawn year lands on the board itself. A slot that has a year keeps
    // it, and a later pick of the same sphere scores the same.
    int& year = _yearspheres[slot];
    if (year == 0) {
        year = drawYear();
    }
    QMLogger::log(this, "SAVE YEAR SPHERE:", slot, " VAL:", year);
    QMLogger::log(this, "ZERE VUZUVUD:", jsonText(_yearspheres));
    currentRound()->player().addYearSphere(slot, year);
    saveProgress();
}

Texture QMEpisode::getPlayerTexture(int number) const {
    // Number 2 in episode "14" looks for "PlayerProfilePic2ep14".
    return _assets->findTexture(fmt::format("PlayerProfilePic{}ep{}", number, _episodeID.value_or("")));
}

int QMEpisode::gamePlayerID() const {
    return round() != nullptr ? round()->getGamePlayerID() : PlayerModel::PLAYER_ONE;
}

int QMEpisode::finalScore(int player) const {
    int score = 0;
    for (const auto& one : _content.rounds) {
        // BC years are negative and lower the total: 1990 and -3000 make -1010.
        score += one.getPlayerScore(player);
    }
    return score;
}

bool QMEpisode::hasWonEpisode() const {
    // At least equal to the best contestant is enough: 1500 against 1500 wins. Without rounds the
    // totals are all 0 and this is true, which is why `complete` checks for rounds first.
    const bool won =
        finalScore(VIEWER) >= std::max({finalScore(PlayerModel::PLAYER_ONE), finalScore(PlayerModel::PLAYER_TWO),
                                        finalScore(PlayerModel::PLAYER_THREE)});
    QMLogger::log(this, "HAS WON EPISODE:", won);
    return won;
}

void QMEpisode::complete() {
    if (_complete || _content.rounds.empty()) {
        return;
    }
    auto& store = QMData::inst();
    // The earlier summary is fetched right before the merge on every attempt. If that read fails,
    // `updateGlobalEpisode` refuses the result, and the next call starts with a fresh read.
    const auto summary = records::mergeSummary(store.getGlobalEpisode(*_episodeID), _content.rounds, hasWonEpisode());
    _complete = store.updateGlobalEpisode(*_episodeID, summary);
    if (_complete) {
        // A failed clear is only logged; the episode stays complete because its summary is stored.
        store.clearEpisode(*_episodeID);
    }
}

void QMEpisode::completeReset() {
    _complete = false;
    std::ranges::for_each(_content.rounds, &RoundModel::reset);
    // The board has to be emptied together with the rounds, or `saveYearSphere` would hand out the
    // years of the previous play.
    std::ranges::fill(_yearspheres, 0);
    saveProgress();
}

void QMEpisode::saveProgress() const {
    // Without rounds there may be no episode id either, and dereferencing it below would be
    // undefined.
    if (_content.rounds.empty()) {
        return;
    }
    const auto progress = records::progress(_content.rounds);
    QMLogger::log(this, "SAVE LOCAL DATA:", jsonText(progress));
    QMData::inst().saveEpisode(*_episodeID, progress);
}

void QMEpisode::restoreProgress() {
    QMLogger::log(this, "LOAD LOCAL DATA");
    records::restoreProgress(QMData::inst().loadEpisode(*_episodeID), _content.rounds,
                             static_cast<int>(_yearspheres.size()));
    for (const auto& one : _content.rounds) {
        if (one.player().hasYearSphere()) {
            // The board is not stored; it is rebuilt from the rounds, so a round holding slot 4
            // with 1969 sets entry 4 to 1969. The slot is used as an index as it is and must be
            // below the board size passed above.
            _yearspheres[one.player().yearSphereID()] = one.player().yearSphereScore();
        }
    }
    QMLogger::log(this, "LOADED ZERE VUZUVUD:", jsonText(_yearspheres));
}

}  // namespace qm
