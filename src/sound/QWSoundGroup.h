#pragma once

#include <deque>

#include "sound/QWSoundObject.h"

namespace qm {

/// A named set of live sound objects, which it owns, with a volume, a mute and a pause of its own.
class QWSoundGroup {
public:
    struct Settings {
        std::string key;
        double volume = 1;
        bool mute = false;

        bool operator==(const Settings&) const = default;
    };

    explicit QWSoundGroup(std::string_view key) : _key(key) {}
    QWSoundGroup(const QWSoundGroup&) = delete;
    QWSoundGroup& operator=(const QWSoundGroup&) = delete;

    const std::string& key() const { return _key; }

    /// A copy, so that objects may come and go while it is walked.
    std::vector<platform::Ref<QWSoundObject>> sounds() const { return _sounds; }
    void addSound(platform::Ref<QWSoundObject> sound);
    void removeSound(const QWSoundObject& sound);

    int max() const { return _max; }
    void setMax(int max) { _max = max; }
    /// More than `max` objects are registered.
    bool isMaxSounds() const { return std::ssize(_sounds) > _max; }

    /// 0 while muted.
    double volume() const { return _isMute ? 0 : _volume; }
    /// The group's own volume, muted or not.
    double getVolume() const { return _volume; }
    void setVolume(double volume);

    bool isMute() const { return _isMute; }
    void setMute(bool muted);
    void mute() { setMute(true); }
    void unmute() { setMute(false); }

    bool isPaused() const { return _isPaused; }
    void pause();
    void resume();

    /// Fades out and destroys every object.
    void fadeOut(platform::Seconds time);

    Settings saveSettings() const { return {_key, _volume, _isMute}; }
    /// A volume of 0 and a mute of false change nothing.
    void loadSettings(const Settings& settings);

private:
    void tellSounds(void (QWSoundObject::*operation)()) const;

    std::string _key;
    std::vector<platform::Ref<QWSoundObject>> _sounds;
    int _max = 65535;
    double _volume = 1;
    bool _isMute = false;
    bool _isPaused = false;
};

/// The groups, which are never removed and never move.
class QWSoundGroupList {
public:
    /// Gives the existing group when there is one.
    QWSoundGroup& addGroup(std::string_view key);
    bool hasGroup(std::string_view key) const;
    /// Makes the group when it is missing.
    QWSoundGroup& getGroup(std::string_view key);

    /// In the order of creation.
    std::deque<QWSoundGroup>& list() { return _groups; }

private:
    std::deque<QWSoundGroup> _groups;
};

}  // namespace qm
