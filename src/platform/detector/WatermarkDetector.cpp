/*
 * Answers functions by name, and turns what the microphone hears into status events by way of the
 * programme clock. While detection runs, a tick on each frame takes the device's cues, moves the
 * clock on and feeds it the scripted sound, if there is one; the Ear's fixes arrive between ticks
 * through the handlers that startMic sets up. Both kinds of fix pass through hear, which drops
 * them unless ticking is active, so the microphone can also run alone for its level. Statuses from
 * the clock, the cues and the detector itself all leave through raise.
 */
#include "platform/detector/WatermarkDetector.h"

#include <fmt/format.h>

#include <cmath>
#include <map>
#include <pugixml.hpp>

#include "platform/detector/ProgrammeTime.h"
#include "platform/runtime/Files.h"

namespace platform {

namespace {

using Arguments = ExtensionContext::Arguments;

const std::string& text(const Arguments& arguments, std::size_t index) {
    // A missing argument throws from `at`, and one of another type from `std::get`, which is how
    // call keeps its promise to throw for both.
    return std::get<std::string>(arguments.at(index));
}

// Takes a double alone: an unsigned integer in the variant is not converted, but throws.
double number(const Arguments& arguments, std::size_t index) {
    return std::get<double>(arguments.at(index));
}

/// The event whose type, start and end are the arguments from `first` on.
TimedEvent event(std::string id, const Arguments& arguments, std::size_t first) {
    return {std::move(id), text(arguments, first), number(arguments, first + 1), number(arguments, first + 2)};
}

/// An event document gives a time as "HH:MM:SS:mmm", or in seconds.
double timeOf(const pugi::xml_attribute& attribute) {
    // Plain seconds such as "75.5" have no colons, so they parse as NaN and are read as a number
    // instead. A missing attribute gives 0.
    const double time = parseProgrammeTime(attribute.value());
    return std::isnan(time) ? attribute.as_double() : time;
}

}  // namespace

WatermarkDetector::WatermarkDetector()
    : _clock([this](const std::string& code, const std::string& level) { raise(code, level); }) {}

ExtensionContext::Value WatermarkDetector::call(std::string_view function, const Arguments& arguments) {
    EventTable& events = _clock.events();
    // The answers are copied out of the table on each call, before any command could change it.
    const std::map<std::string_view, Value> questions = {
        {"Lvw_ReadEventType", events.latest().type},
        {"Lvw_ReadEventStartTime", events.latest().start},
        {"Lvw_ReadEventEndTime", events.latest().end},
    };
    // Arguments are looked at when a command runs, not here, so building the map cannot throw for
    // those that another function lacks.
    const std::map<std::string_view, std::function<void()>> commands = {
        {"Lvw_startDetection", [&] { startDetection(); }},
        {"Lvw_stopDetection", [&] { stopDetection(); }},
        {"Lvw_startMic", [&] { startMic(); }},
        {"Lvw_stopMic", [&] { stopMic(); }},
        {"Lvw_reset", [&] { _clock.reset(); }},
        {"Lvw_reloadDataForNewContent", [&] { _clock.reset(); }},
        {"Lvw_setAudioMonitorThreshold", [&] { _monitorThreshold = number(arguments, 0); }},
        {"Lvw_setTimeOffset", [&] { _clock.setTimeOffset(number(arguments, 0)); }},
        {"Lvw_loadEventsFromXML", [&] { loadEvents(text(arguments, 0)); }},
        {"Lvw_loadEventsFromFile", [&] { loadEventsFromFile(text(arguments, 0)); }},
        {"Lvw_createEventWithID", [&] { events.add(event(text(arguments, 0), arguments, 1)); }},
        {"Lvw_createEvent", [&] { events.add(event("", arguments, 0)); }},
        {"Lvw_updateEvent", [&] { events.update(event(text(arguments, 0), arguments, 1)); }},
        {"Lvw_deleteEvent", [&] { events.remove(text(arguments, 0)); }},
        {"Lvw_deleteAllEvents", [&] { events.clear(); }},
    };
    if (const auto question = questions.find(function); question != questions.end()) {
        return question->second;
    }
    const auto command = commands.find(function);
    if (command == commands.end()) {
        throw std::invalid_argument(fmt::format("The watermark detector has no function {}", function));
    }
    // After disposal a known command does nothing, while questions are still answered and an
    // unknown name still throws.
    if (!isDisposed()) {
        command->second();
    }
    return {};
}

void WatermarkDetector::dispose() {
    // The Ear and the ticks call back into this object, so they end before the base class disposes
    // of itself.
    stopDetection();
    ExtensionContext::dispose();
}

void WatermarkDetector::startDetection() {
    startMic();
    // Ticking goes on when the microphone is lost, so a new start may make another Ear while the
    // running tick is kept.
    if (!_ticking.isActive()) {
        _ticking = everyFrame([this](Seconds) { tick(); });
    }
}

void WatermarkDetector::stopDetection() {
    stopMic();
    _ticking.cancel();
}

void WatermarkDetector::startMic() {
    if (_ear) {
        return;
    }
    const auto onFix = [this](const mark::Fix& fix, Seconds heardAt) {
        if (!_scripted) {
            hear(fix, heardAt);
        }
    };
    // This goes straight to the clock and not through hear, so it has to check for itself that
    // detection is running.
    const auto onLost = [this] {
        if (!_scripted && _ticking.isActive()) {
            _clock.lose();
        }
    };
    const auto onLevel = [this](float peak) {
        if (_monitorThreshold && peak >= *_monitorThreshold) {
            raise("audioMonitorEvent", fmt::format("{:.4f}", peak));
        }
    };
    const auto onDeaf = [this] {
        // The Ear is let go before the status is raised, so that a listener may start the
        // microphone anew from its handler.
        stopMic();
        raise("micdenied", "error");
    };
    _ear = make<Ear>(Ear::Handlers{guard(onFix), guard(onLost), guard(onLevel), guard(onDeaf)});
}

void WatermarkDetector::stopMic() {
    // `_ear` is already empty by the time the Ear is disposed, and stopping twice does nothing.
    if (const Ref<Ear> ear = std::exchange(_ear, nullptr)) {
        ear->dispose();
    }
}

// Adds to the events already in the table, so a second document does not replace the first. One
// that fails to parse throws before anything is added.
void WatermarkDetector::loadEvents(const std::string& document) {
    pugi::xml_document xml;
    if (const pugi::xml_parse_result parsed = xml.load_string(document.c_str()); !parsed) {
        throw std::runtime_error(fmt::format("Bad event document: {}", parsed.description()));
    }
    int count = 0;
    for (const pugi::xml_node node : xml.document_element().children("event")) {
        _clock.events().add({node.attribute("id").value(), node.attribute("type").value(),
                             timeOf(node.attribute("begin")), timeOf(node.attribute("end"))});
        ++count;
    }
    // Sent even when the document holds no events, with a count of 0.
    afterFrames(1, [this, count] { raise("xmlLoaded", std::to_string(count)); });
}

void WatermarkDetector::loadEventsFromFile(const std::string& path) {
    const std::optional<std::string> document = Files::inst().read(path);
    if (!document) {
        throw std::runtime_error("Cannot read the event document " + path);
    }
    loadEvents(*document);
}

// Cues come first, so that a sound set by one is heard in this same frame. The clock then moves to
// `now` before it gets the fix, because its hear ticks at the time it already has.
void WatermarkDetector::tick() {
    for (const DetectorCue& cue : device().takeDetectorCues()) {
        follow(cue);
    }
    const Seconds now = device().uptime();
    _clock.advanceTo(now.count());
    if (_scriptedSound) {
        // A sound with mark time 100 s at uptime 20 s gives a fix of 103 s at uptime 23 s.
        hear({_scriptedSound->episode, (_scriptedSound->markTime + now - _scriptedSound->uptime).count()}, now);
    }
}

// A status cue is passed on as it is and does not begin the script. Any other cue does, and for
// good, since nothing sets `_scripted` back. If it is not a sound, fixes stop, and the clock
// coasts until it loses sync.
void WatermarkDetector::follow(const DetectorCue& cue) {
    if (const auto* status = std::get_if<cue::Status>(&cue)) {
        raise(status->code, status->level);
        return;
    }
    const auto* sound = std::get_if<cue::Hear>(&cue);
    _scriptedSound = sound ? std::optional(*sound) : std::nullopt;
    _scripted = true;
}

void WatermarkDetector::hear(const mark::Fix& fix, Seconds heardAt) {
    if (_ticking.isActive()) {
        _clock.hear(fix, heardAt.count());
    }
}

void WatermarkDetector::raise(const std::string& code, const std::string& level) {
    // The device is told before the listeners, so a status that a listener causes in turn is
    // observed after this one.
    device().observe("status", code + " " + level);
    dispatch(STATUS, Status{code, level});
}

}  // namespace platform
