/*
 * Keeps the player's progress, scores and settings on the device. Progress goes to one JSON array
 * per episode, the scores of all episodes to one JSON object, and the settings to named stores.
 * Reads and writes are tied together by remembered failures: data that is there but could not be
 * read blocks later writes over it until a read succeeds, while data that was read and has the
 * wrong shape is moved aside to make room. Progress saves are written in the background; a score
 * update or a clear has its result before it returns.
 */
#include "core/QMData.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "core/QMGlobals.h"
#include "core/QMLogger.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/NamedStore.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int INDENT = 4;
constexpr std::string_view SCORE_FILE = "globalscores.json";
constexpr std::string_view NO_MEDIA_FILE = ".nomedia";
/// Around the episode id in the name of a progress file.
constexpr std::string_view PROGRESS_PREFIX = "episode_data_";
constexpr std::string_view PROGRESS_SUFFIX = ".json";
constexpr std::string_view READING_ALL_SCORES = "GET GLOBAL FROM FILE";

/// One value of a named store.
struct Setting {
    const char* store;
    const char* key;

    json get() const { return NamedStore(store).get(key); }
    void set(const json& value) const { NamedStore(store).set(key, value); }

    /// Empty when the value is absent or not text.
    std::string text() const {
        // The type is checked first because `get<std::string>()` throws on a number or null.
        const json value = get();
        return value.is_string() ? value.get<std::string>() : "";
    }
};

constexpr Setting INSTALL_VERSION{"properties", "version"};
constexpr Setting UPDATE_DATE{"properties", "updateDate"};
constexpr Setting NOTIFICATIONS{"notifications", "notifications"};

std::string versionText(const std::optional<Version>& version) {
    return jsonText(version ? json{{"major", version->major}, {"minor", version->minor}, {"build", version->build}}
                            : json());
}

// Gives no version unless the text is a JSON object. A part that is missing or not an integer
// counts as 0, so {"major": 2} gives 2, 0, 0.
std::optional<Version> parseVersion(std::string_view text) {
    json object = parseJson(text);
    if (!object.is_object()) {
        return std::nullopt;
    }
    // `object` is not const on purpose: `[]` then adds a null for a missing key, which fails the
    // integer test, where a const lookup of a missing key is undefined.
    const auto field = [&](const char* name) { return object[name].is_number_integer() ? object[name].get<int>() : 0; };
    return Version{field("major"), field("minor"), field("build")};
}

// Looks at the entry itself and not at a link's target, so a dangling link counts as present. A
// failed query, such as a denied one, is not "absent" either, which keeps callers from treating
// the place as free.
bool isAbsent(const fs::path& file) {
    std::error_code error;
    return fs::symlink_status(file, error).type() == fs::file_type::not_found;
}

bool isPlayerFile(const fs::path& file) {
    const std::string name = file.filename().string();
    // The size test demands at least one character of id. Prefix and suffix take 13 + 5 = 18
    // characters, so "episode_data_7.json" with 19 passes and "episode_data_.json" does not.
    return name == SCORE_FILE || name == NO_MEDIA_FILE ||
           (name.size() > PROGRESS_PREFIX.size() + PROGRESS_SUFFIX.size() && name.starts_with(PROGRESS_PREFIX) &&
            name.ends_with(PROGRESS_SUFFIX));
}

/// What a kill left of the write of a player file, of a name that the app gives one.
bool isUnfinishedPlayerWrite(const fs::path& entry) {
    const auto written = unfinishedWriteOf(entry);
    return written && isPlayerFile(*written);
}

}  // namespace

QMData::QMData() : Singleton("Error: Use QMData.inst instead of the new keyword.") {
    QMLogger::log(this, "INIT");
    // Done in the constructor, before this object has started a write of its own, so that the
    // leftovers found here are not writes it still has under way.
    for (const fs::path& entry : listFolder(QMGlobals::USER_DIR())) {
        if (isUnfinishedPlayerWrite(entry)) {
            Files::inst().removeLeftover(entry);
        }
    }
    // Tells the device's media scanner to skip the folder. Once there it stays, and writing it again at every start
    // would make the first picture wait for the disk.
    if (const fs::path noMedia = QMGlobals::USER_DIR() / NO_MEDIA_FILE; isAbsent(noMedia)) {
        // `write` returns an error code, which is true on failure. A failure is only logged; the
        // marker is then still absent, and the next start tries again.
        if (const auto error = Files::inst().write(noMedia, "")) {
            QMLogger::log(this, "UNABLE TO PREPARE DATA FOLDER:", error.message());
        }
    }
}

json QMData::loadEpisode(std::string_view id) const {
    QMLogger::log(this, "LOAD EPISODE FROM FILE:", id);
    const auto file = episodeFile(id);
    std::error_code unreadable;
    const auto text = file ? Files::inst().read(*file, unreadable) : std::nullopt;
    if (file && !text && isFile(*file)) {
        // It may well be whole. The episode plays without it, and nothing is written over it until a load reads it.
        _unreadProgress.insert(*file);
        QMLogger::log(this, "UNABLE TO LOAD EPISODE:", unreadable.message(), "(KEPT, AND NOT SAVED OVER)");
        return nullptr;
    }
    if (file) {
        // The file was read or is gone, so the block that an earlier failed load put on saves is
        // lifted.
        _unreadProgress.erase(*file);
    }
    // A missing file gives null here and takes the same path as damaged text; the check for
    // absence below keeps it from being moved.
    json rounds = text ? parseJson(*text) : json();
    if (rounds.is_array()) {
        return rounds;
    }
    QMLogger::log(this, "UNABLE TO LOAD EPISODE");
    // The next save would write over what is not progress.
    if (file && !isAbsent(*file)) {
        // The result can be ignored: if the move fails, `mayReplaceProgress` meets the same file
        // at the next save and tries again.
        moveAside(*file);
    }
    return nullptr;
}

void QMData::saveEpisode(std::string_view id, const json& rounds) {
    QMLogger::log(this, "SAVE EPISODE TO FILE:", id);
    // One handler serves both outcomes: the background write calls it with its result, and a
    // refused save calls it directly with an error.
    const auto report = guard([this](std::error_code error) {
        if (error) {
            QMLogger::log(this, "UNABLE TO SAVE EPISODE");
        }
    });
    if (const auto file = episodeFile(id); file && mayReplaceProgress(*file)) {
        // The rounds are turned into text before the write is queued, so the caller may change
        // them as soon as this returns.
        Files::inst().writeAsync(*file, jsonText(rounds, INDENT), report);
    } else {
        report(std::make_error_code(std::errc::invalid_argument));
    }
}

void QMData::clearEpisode(std::string_view id) {
    QMLogger::log(this, "CLEAR EPISODE FROM FILE:", id);
    const auto file = episodeFile(id);
    // The steps stop at the first failure, and `write` counts as one when it returns an error.
    // Writing "[]" instead of deleting leaves valid progress: the next load returns an empty
    // array, not null.
    if (!file || !mayReplaceProgress(*file) || Files::inst().write(*file, "[]")) {
        QMLogger::log(this, "UNABLE TO CLEAR EPISODE");
    }
}

json QMData::getGlobal() const {
    return readScores(READING_ALL_SCORES).value_or(json::object());
}

json QMData::getGlobalEpisode(std::string_view id) const {
    QMLogger::log(this, "GET EPISODE FROM FILE:", id);
    auto scores = readScores();
    // `[]` adds a null for an unknown episode, but just to this local copy; the file is not
    // touched.
    return scores ? (*scores)[globalKey(id)] : json::object();
}

bool QMData::updateGlobalEpisode(std::string_view id, const json& summary) {
    QMLogger::log(this, "UPDATE GLOBAL EPISODE FROM FILE:", id);
    // A summary that was made without the earlier one would drop the prize and the spheres won before.
    const bool madeBlind = _scoresWithheld;
    // The flag had to be copied before this line, because the read sets it anew.
    const auto stored = readScores(READING_ALL_SCORES);
    json scores = stored.value_or(json::object());
    scores[globalKey(id)] = summary;

    const fs::path file = playerFile(SCORE_FILE);
    // Replacing is allowed when the old scores were read, when there is no file, or when a damaged
    // one could be moved away. If the earlier read had failed, this call refuses even though its
    // own read worked; the caller must fetch the old summary again, merge and retry.
    const bool mayReplace = !madeBlind && !_scoresWithheld && (stored || isAbsent(file) || moveAside(file));
    if (!mayReplace || Files::inst().write(file, jsonText(scores, INDENT))) {
        QMLogger::log(this, "UNABLE TO UPDATE GLOBAL EPISODE");
        return false;
    }
    return true;
}

std::string QMData::globalKey(std::string_view id) {
    return fmt::format("episode_{}", id);
}

std::optional<Version> QMData::getInstallVersion() const {
    const auto version = parseVersion(INSTALL_VERSION.text());
    QMLogger::log(this, "GET INSTALL VERSION:", versionText(version));
    return version;
}

bool QMData::canReadInstallProperties() const {
    return NamedStore(INSTALL_VERSION.store).isReadable();
}

void QMData::saveInstallVersion(std::optional<Version> version) {
    const std::string text = versionText(version);
    QMLogger::log(this, "SAVE INSTALL VERSION:", text);
    // A null is not text, so clearing makes the getter report no version.
    INSTALL_VERSION.set(version ? json(text) : json());
}

std::optional<WallTime> QMData::getUpdateDate() const {
    const std::string text = UPDATE_DATE.text();
    std::int64_t milliseconds = 0;
    // On text that is no number, or too large a one, `from_chars` leaves the 0 in place, which the
    // return below takes for "no date".
    std::from_chars(text.data(), text.data() + text.size(), milliseconds);
    QMLogger::log(this, "GET UPDATE DATE:", milliseconds);
    return milliseconds == 0 ? std::nullopt : std::optional(WallTime(std::chrono::milliseconds(milliseconds)));
}

void QMData::saveUpdateDate(std::optional<WallTime> date) {
    if (!date) {
        QMLogger::log(this, "CLEAR UPDATE DATE");
        UPDATE_DATE.set(nullptr);
        return;
    }
    // Stored as text because the getter accepts nothing else; a JSON number would read back as no
    // date.
    const std::string milliseconds = std::to_string(date->time_since_epoch().count());
    QMLogger::log(this, "SAVE UPDATE DATE:", milliseconds);
    UPDATE_DATE.set(milliseconds);
}

bool QMData::getNotificationState() const {
    // An absent value compares unequal to 1, so reminders are off until they have been switched
    // on. A stored `true` would not match either, since JSON booleans and numbers differ.
    const bool enabled = NOTIFICATIONS.get() == 1;
    QMLogger::log(this, "GET NOTIFICATION STATE:", enabled);
    return enabled;
}

void QMData::saveNotificationState(bool enabled) {
    QMLogger::log(this, "SAVE NOTIFICATION STATE:", enabled);
    NOTIFICATIONS.set(enabled ? 1 : 0);
}

fs::path QMData::playerFile(std::string_view name) const {
    fs::path file = QMGlobals::USER_DIR() / name;
    QMLogger::log(this, "GET FILE STREAM:", file);
    setExcludedFromBackup(file, false);
    return file;
}

std::optional<fs::path> QMData::episodeFile(std::string_view id) const {
    // The id comes from outside, and must not steer the path.
    if (id.find('/') != std::string_view::npos || id.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    return playerFile(fmt::format("{}{}{}", PROGRESS_PREFIX, id, PROGRESS_SUFFIX));
}

std::optional<json> QMData::readScores(std::string_view tag) const {
    const fs::path file = playerFile(SCORE_FILE);
    const auto text = Files::inst().read(file);
    std::error_code unreadable;
    // Set anew by every read. It is true just for a regular file that gave no text; a missing file
    // clears it, and so does damaged JSON, which may be moved aside.
    _scoresWithheld = !text && fs::is_regular_file(file, unreadable);
    if (!text) {
        return std::nullopt;
    }
    if (!tag.empty()) {
        QMLogger::log(this, tag);
    }
    json scores = parseJson(*text);
    if (!scores.is_object()) {
        return std::nullopt;
    }
    return std::make_optional(std::move(scores));
}

bool QMData::mayReplaceProgress(const fs::path& file) const {
    // Checked before the disk is asked, because the file may be readable again by now. The current
    // play started without that progress, so a save would lose it; a successful load has to come
    // first.
    if (_unreadProgress.contains(file)) {
        QMLogger::log(this, "PROGRESS THAT COULD NOT BE READ IS NOT WRITTEN OVER:", file);
        return false;
    }
    if (isAbsent(file)) {
        return true;
    }
    const auto text = Files::inst().read(file);
    if (!text && isFile(file)) {
        return false;  // the disk would not give it now, but it may well be whole
    }
    // An array may be overwritten where it stands. Damaged text, or something that is not a file,
    // has to be moved away first, and if that fails the save is refused.
    return (text && parseJson(*text).is_array()) || moveAside(file);
}

bool QMData::moveAside(const fs::path& file) const {
    const auto aside = Files::inst().moveAside(file);
    QMLogger::log(this, aside ? "MOVE UNREADABLE FILE TO:" : "UNABLE TO MOVE UNREADABLE FILE:", aside.value_or(file));
    return aside.has_value();
}

}  // namespace qm
