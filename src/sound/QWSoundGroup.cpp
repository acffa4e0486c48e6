/*
 * Holds sounds in named groups and passes changes of volume, mute and pause on to them. The sounds
 * read the group's volume and pause flag back when they compute their level or start, so each
 * setter changes the group's state before it tells them.
 */
#include "sound/QWSoundGroup.h"

#include <algorithm>

#include "platform/runtime/Trace.h"

namespace qm {

using namespace platform;

void QWSoundGroup::addSound(Ref<QWSoundObject> sound) {
    // Must precede update, which multiplies in the group's volume.
    sound->setGroup(this);
    sound->update();
    _sounds.push_back(std::move(sound));
}

void QWSoundGroup::removeSound(const QWSoundObject& sound) {
    // Compares addresses, since several sounds may share a key.
    std::erase_if(_sounds, [&](const auto& each) { return each.get() == &sound; });
}

void QWSoundGroup::setVolume(double volume) {
    _volume = std::clamp(volume, 0.0, 1.0);
    tellSounds(&QWSoundObject::update);
}

void QWSoundGroup::setMute(bool muted) {
    // Only a real change is passed on, so a repeated call leaves alone a sound whose own mute was
    // set since.
    if (std::exchange(_isMute, muted) != muted) {
        tellSounds(muted ? &QWSoundObject::mute : &QWSoundObject::unmute);
    }
}

void QWSoundGroup::pause() {
    _isPaused = true;
    tellSounds(&QWSoundObject::pause);
}

void QWSoundGroup::resume() {
    _isPaused = false;
    tellSounds(&QWSoundObject::resume);
}

void QWSoundGroup::fadeOut(Seconds time) {
    for (const auto& sound : sounds()) {
        sound->fadeOut(time);
    }
}

void QWSoundGroup::loadSettings(const Settings& settings) {
    if (settings.volume != 0) {
        setVolume(settings.volume);
    }
    if (settings.mute) {
        mute();
    }
}

void QWSoundGroup::tellSounds(void (QWSoundObject::*operation)()) const {
    for (const auto& sound : sounds()) {
        std::invoke(operation, sound);
    }
}

QWSoundGroup& QWSoundGroupList::addGroup(std::string_view key) {
    if (hasGroup(key)) {
        trace("QWSoundManager - Group already exists");
        return getGroup(key);
    }
    return _groups.emplace_back(key);
}

bool QWSoundGroupList::hasGroup(std::string_view key) const {
    return std::ranges::find(_groups, key, &QWSoundGroup::key) != _groups.end();
}

QWSoundGroup& QWSoundGroupList::getGroup(std::string_view key) {
    if (const auto found = std::ranges::find(_groups, key, &QWSoundGroup::key); found != _groups.end()) {
        return *found;
    }
    trace(fmt::format("QWSoundManager - No group with key [{}] , making a new one!", key));
    // Appending to a deque leaves references to the earlier groups valid; sounds keep such
    // pointers.
    return _groups.emplace_back(key);
}

}  // namespace qm
