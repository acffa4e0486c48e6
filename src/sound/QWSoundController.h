#pragma once

#include "platform/runtime/NamedStore.h"
#include "platform/runtime/Run.h"
#include "sound/QWSoundGroup.h"

namespace qm {

/// The grouped sound engine. It keeps the global mute in a named store, so that a sound-off choice survives a restart.
/// An operation that takes a group's key acts on every group without one, and makes a group that is missing.
class QWSoundController : public platform::EventDispatcher, public platform::Singleton<QWSoundController> {
public:
    static constexpr std::string_view SG_SOUNDS = "sounds";
    static constexpr std::string_view SG_MUSIC = "music";
    static constexpr std::string_view VERSION = "2.0.6";

    using Seconds = platform::Seconds;
    /// Null stands for a sound that the option `url` names.
    using SoundType = const platform::EmbeddedSound*;
    using GroupKey = std::optional<std::string_view>;

    struct Settings {
        std::vector<QWSoundGroup::Settings> groups;
        bool mute = false;
    };

    /// The options of the two short forms. Their default group is the one with the empty name.
    struct ClassOptions {
        double volume = 1;
        int loops = 0;
        Seconds fadeIn{};
        Seconds delay{};
        Seconds startTime{};
        /// Has no effect.
        std::optional<platform::Point> location;
        std::string group;
    };

    QWSoundController();

    /// Null when the group is full.
    platform::Ref<QWSoundObject> playSound(SoundType type, const QWSoundParams& options = {});
    platform::Ref<QWSoundObject> playRandomSound(std::span<const SoundType> types, const QWSoundParams& options = {});
    /// Plays in the music group, without end unless `loops` says otherwise. With `crossfade`, the music before it fades
    /// out over the `fadeIn` time.
    platform::Ref<QWSoundObject> playMusic(SoundType type, QWSoundParams options = {}, bool crossfade = true);
    platform::Ref<QWSoundObject> playSoundClass(SoundType type, const ClassOptions& options);
    platform::Ref<QWSoundObject> playSoundClass(SoundType type) { return playSoundClass(type, {}); }
    platform::Ref<QWSoundObject> playSoundRandomClass(std::span<const SoundType> types, const ClassOptions& options);
    platform::Ref<QWSoundObject> playSoundRandomClass(std::span<const SoundType> types) {
        return playSoundRandomClass(types, {});
    }

    /// Fades out every sound, whatever its type, unless `onlyThatType`.
    void stopSound(SoundType type, Seconds fadeTime = {}, bool onlyThatType = false);
    void stopMusic(Seconds fadeTime = {}) { musicGroup().fadeOut(fadeTime); }
    void stopAllSounds(Seconds fadeTime = {}, GroupKey key = {});
    void pauseAllSounds(GroupKey key = {});
    void resumeAllSounds(GroupKey key = {});

    /// With a key, these two leave the global flag and the store alone.
    void muteAllSounds(GroupKey key = {}) { setMute(true, key); }
    void unmuteAllSounds(GroupKey key = {}) { setMute(false, key); }
    void toggleMute(bool state) { setMute(state, {}); }

    /// The user's sound-off choice.
    bool isMute() const { return _isMute; }
    bool isMusicPlaying();

    /// A `maximum` above 0 becomes the group's limit.
    QWSoundGroup& addSoundGroup(std::string_view key, int maximum = 0);
    QWSoundGroup& getSoundGroup(std::string_view key) { return _groupList.getGroup(key); }
    QWSoundGroup& soundGroup() { return getSoundGroup(SG_SOUNDS); }
    QWSoundGroup& musicGroup() { return getSoundGroup(SG_MUSIC); }

    /// `autoFlush` says whether the store is written, now and at every later global mute and unmute.
    Settings saveCache(bool autoFlush = true);
    /// Applies the given settings, or else the stored ones.
    void loadCache(std::optional<Settings> settings = {});

private:
    std::vector<QWSoundGroup*> groups(GroupKey key);
    void setMute(bool muted, GroupKey key);
    std::optional<Settings> storedSettings() const;

    platform::NamedStore _settingsStore{"vop_sound_setting"};
    QWSoundGroupList _groupList;
    bool _isMute = false;
    bool _autoFlushCache = true;
};

}  // namespace qm
