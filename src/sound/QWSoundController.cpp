/*
 * Plays sounds through named groups and keeps the mute and volume settings in a store. The play
 * methods all end in playSound, which puts a new sound object in its group, starts it and arranges
 * for its destruction at the end. Stopping, pausing and muting go through groups(), which turns an
 * optional key into one group or all of them. The constructor makes the two standard groups and
 * then applies the stored settings.
 */
#include "sound/QWSoundController.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/runtime/Trace.h"
#include "sound/QWSoundEvent.h"

namespace qm {

using namespace platform;
using nlohmann::json;

namespace {

constexpr const char* SETTINGS_KEY = "settings";

// Fields left out here, such as the pan and the completion callback, keep the defaults of
// QWSoundParams.
QWSoundParams paramsOf(const QWSoundController::ClassOptions& options) {
    return {.group = options.group,
            .volume = options.volume,
            .loops = options.loops,
            .fadeIn = options.fadeIn,
            .delay = options.delay,
            .startTime = options.startTime};
}

std::string_view nameOf(QWSoundController::SoundType type) {
    return type != nullptr ? type->name : "";
}

}  // namespace

QWSoundController::QWSoundController() : Singleton("Singleton and can only be accessed through Singleton.instance") {
    trace("QWSoundController - version", VERSION, "initilizing",
          storedSettings() ? " with cached vars" : " without cached vars");
    addSoundGroup(SG_MUSIC);
    addSoundGroup(SG_SOUNDS);
    // Comes after the groups are made, because the global mute is passed only to groups that exist
    // at that moment.
    loadCache();
}

Ref<QWSoundObject> QWSoundController::playSound(SoundType type, const QWSoundParams& options) {
    QWSoundGroup& group = getSoundGroup(options.group);
    if (group.isMaxSounds()) {
        return nullptr;
    }
    auto sound = options.typeCast ? options.typeCast() : make<QWSoundObject>();
    // An object from typeCast that already has a source keeps it, as setSoundSource fills only an
    // empty one.
    sound->setSoundSource(type != nullptr ? Sound(*type) : Sound());
    sound->setKey(nameOf(type));
    // The sound must join its group before initVars, which may start it at once: the first
    // transform needs the group's volume, and play needs to see whether the group is paused.
    group.addSound(sound);
    sound->initVars(options);
    listen(*sound, QWSoundEvent::COMPLETE, [](Event& event) {
        // A sound marked for manual destruction outlives its end, so its holder can play it again.
        if (auto* ended = event.as<QWSoundEvent>().sound(); !ended->isManualDestroy()) {
            ended->destroy();
        }
    });
    dispatchEvent(QWSoundEvent(QWSoundEvent::GROUP_UPDATE));
    return sound;
}

Ref<QWSoundObject> QWSoundController::playRandomSound(std::span<const SoundType> types, const QWSoundParams& options) {
    // With 4 types, a draw of 0.6 gives 2.4, cut to index 2. With no types the index is 0 but is
    // not used, and the sound is played with a null type.
    const auto index = static_cast<std::size_t>(static_cast<double>(types.size()) * randomUnit());
    return playSound(types.empty() ? nullptr : types[index], options);
}

Ref<QWSoundObject> QWSoundController::playMusic(SoundType type, QWSoundParams options, bool crossfade) {
    options.group = SG_MUSIC;
    // Elsewhere 0 means a single pass; here it counts as not set.
    if (options.loops == 0) {
        options.loops = QWSoundParams::ENDLESS;
    }
    if (crossfade) {
        // Comes before the new sound joins the group, which would otherwise be faded out with the
        // old music.
        stopMusic(options.fadeIn);
    }
    return playSound(type, options);
}

Ref<QWSoundObject> QWSoundController::playSoundClass(SoundType type, const ClassOptions& options) {
    return playSound(type, paramsOf(options));
}

Ref<QWSoundObject> QWSoundController::playSoundRandomClass(std::span<const SoundType> types,
                                                           const ClassOptions& options) {
    return playRandomSound(types, paramsOf(options));
}

void QWSoundController::stopSound(SoundType type, Seconds fadeTime, bool onlyThatType) {
    for (const QWSoundGroup* group : groups({})) {
        for (const auto& sound : group->sounds()) {
            // Null gives an empty name, so a null type with onlyThatType picks the sounds that
            // were played without an embedded type.
            if (!onlyThatType || sound->key() == nameOf(type)) {
                sound->fadeOut(fadeTime);
            }
        }
    }
}

void QWSoundController::stopAllSounds(Seconds fadeTime, GroupKey key) {
    for (QWSoundGroup* group : groups(key)) {
        group->fadeOut(fadeTime);
    }
}

void QWSoundController::pauseAllSounds(GroupKey key) {
    std::ranges::for_each(groups(key), &QWSoundGroup::pause);
}

void QWSoundController::resumeAllSounds(GroupKey key) {
    std::ranges::for_each(groups(key), &QWSoundGroup::resume);
}

bool QWSoundController::isMusicPlaying() {
    // Music that is on its way out does not count, even while it can still be heard.
    return std::ranges::any_of(musicGroup().sounds(),
                               [](const auto& sound) { return sound->isPlaying() && !sound->isFadingOut(); });
}

QWSoundGroup& QWSoundController::addSoundGroup(std::string_view key, int maximum) {
    if (!_groupList.hasGroup(key)) {
        _groupList.addGroup(key);
        dispatchEvent(QWSoundEvent(QWSoundEvent::GROUP_UPDATE));
    } else if (key == SG_MUSIC || key == SG_SOUNDS) {
        // This only warns; the call goes on and may still change the reserved group's limit.
        trace("QWSoundController - the sound group", key, "is reserved for sound engine, use with caution");
    }
    QWSoundGroup& group = getSoundGroup(key);
    if (maximum > 0) {
        group.setMax(maximum);
    }
    return group;
}

QWSoundController::Settings QWSoundController::saveCache(bool autoFlush) {
    Settings settings{.mute = _isMute};
    json entries = json::array();
    for (const QWSoundGroup& group : _groupList.list()) {
        // The names refer to the element inside the vector. They are used up before the next
        // emplace_back, which may move the elements.
        const auto& [key, volume, mute] = settings.groups.emplace_back(group.saveSettings());
        entries.push_back({{"key", key}, {"volume", volume}, {"mute", mute}});
    }
    // Kept for setMute, which saves again with the same choice.
    _autoFlushCache = autoFlush;
    if (autoFlush) {
        _settingsStore.set(SETTINGS_KEY, {{"groups", entries}, {"mute", _isMute}});
    }
    return settings;
}

void QWSoundController::loadCache(std::optional<Settings> settings) {
    trace("loading");
    if (!settings) {
        settings = storedSettings();
    }
    if (!settings) {
        return;
    }
    for (const auto& group : settings->groups) {
        getSoundGroup(group.key).loadSettings(group);
    }
    // Comes last and sets every group, so the global flag wins: a group stored as muted is audible
    // again if the global flag is false.
    toggleMute(settings->mute);
}

std::vector<QWSoundGroup*> QWSoundController::groups(GroupKey key) {
    if (key) {
        return {&getSoundGroup(*key)};
    }
    std::vector<QWSoundGroup*> all;
    for (QWSoundGroup& group : _groupList.list()) {
        all.push_back(&group);
    }
    return all;
}

void QWSoundController::setMute(bool muted, GroupKey key) {
    if (!key) {
        _isMute = muted;
        saveCache(_autoFlushCache);
    }
    for (QWSoundGroup* group : groups(key)) {
        group->setMute(muted);
    }
}

std::optional<QWSoundController::Settings> QWSoundController::storedSettings() const {
    // A mutable copy, so that looking up a missing key adds a null instead of failing. A missing
    // mute then reads as false, and missing groups give a loop with no rounds.
    json stored = _settingsStore.get(SETTINGS_KEY);
    if (!stored.is_object()) {
        return std::nullopt;
    }
    // A value of the wrong type counts as absent.
    Settings settings{.mute = stored["mute"] == true};
    for (json& group : stored["groups"]) {
        if (group.is_object() && group["key"].is_string()) {
            // A missing volume becomes 0, which loadSettings ignores, so the group keeps the
            // volume it has.
            const double volume = group["volume"].is_number() ? group["volume"].get<double>() : 0;
            settings.groups.push_back({group["key"], volume, group["mute"] == true});
        }
    }
    return settings;
}

}  // namespace qm
