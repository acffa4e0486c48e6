#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>

#include "core/Prelude.h"
#include "platform/runtime/Run.h"
#include "utils/Version.h"

namespace qm {

/// What must outlive a run: the player's files and the settings. It keeps no copy of them and does not look
/// inside the records. Every file is replaced whole or not at all, and a read sees the writes before it.
class QMData : public Object, public Singleton<QMData> {
public:
    QMData();

    /// The array of round records; null when the episode was never saved, or its file is damaged or cannot be read.
    /// A damaged file, one that was read and is not progress, is moved aside; one that cannot be is never written
    /// over: the saves fail until it can. One that the disk will not give now is left as it is, and the saves and the
    /// clear of that episode fail until a load has read it.
    nlohmann::json loadEpisode(std::string_view id) const;

    /// Written in the background.
    void saveEpisode(std::string_view id, const nlohmann::json& rounds);
    void clearEpisode(std::string_view id);

    /// The summaries of all finished episodes, each under its `globalKey`. Always an object.
    nlohmann::json getGlobal() const;

    /// Null when the score file lacks the episode; an empty object when there is no readable score file.
    nlohmann::json getGlobalEpisode(std::string_view id) const;

    /// True when the summary is on disk. A damaged score file is moved aside, never overwritten. One that the disk
    /// would not give, now or at the read before, is left as it is, and the caller must try again.
    [[nodiscard]] bool updateGlobalEpisode(std::string_view id, const nlohmann::json& summary);

    /// "episode_<id>"
    static std::string globalKey(std::string_view id);

    /// The version of the app that installed the content.
    std::optional<Version> getInstallVersion() const;
    /// False when the install version and the update date read as none only because their store is out of reach.
    bool canReadInstallProperties() const;
    void saveInstallVersion(std::optional<Version> version);

    /// The date of the installed episodes.
    std::optional<WallTime> getUpdateDate() const;
    void saveUpdateDate(std::optional<WallTime> date);

    /// The user's reminder switch.
    bool getNotificationState() const;
    void saveNotificationState(bool enabled);

private:
    /// Every use of a player file starts here, which keeps the file in the device's backups.
    std::filesystem::path playerFile(std::string_view name) const;
    std::optional<std::filesystem::path> episodeFile(std::string_view id) const;

    /// None when the file is missing or unreadable, or holds anything but an object. `tag` is traced once it is read.
    std::optional<nlohmann::json> readScores(std::string_view tag = {}) const;
    bool moveAside(const std::filesystem::path& file) const;
    /// Nothing stands at the progress file, it holds progress, or what it holds has been set aside. Otherwise, also
    /// while the disk will not give it, it is not to be written over.
    bool mayReplaceProgress(const std::filesystem::path& file) const;

    /// The score file was there, but reading it failed the last time that it was tried.
    mutable bool _scoresWithheld = false;
    /// The progress files that the last load of their episode could not read.
    mutable std::set<std::filesystem::path> _unreadProgress;
};

}  // namespace qm
