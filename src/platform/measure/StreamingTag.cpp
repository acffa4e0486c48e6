/*
 * Turns playback events into measurements: `notify` looks up the event's name and next state in a
 * table, layers the stored labels and hands them to the application tag. Playlist and clip labels
 * are taken only while idle, so they must be set before playback starts or after an `END`.
 */
#include "platform/measure/StreamingTag.h"

#include <fmt/core.h>

#include <array>

#include "platform/measure/ApplicationTag.h"

namespace platform {
namespace {

struct Transition {
    const char* name;
    std::optional<StreamingTag::State> state;
};

/// In the order of `StreamingTag::Event`.
constexpr std::array<Transition, 5> TRANSITIONS{{
    {"play", StreamingTag::State::PLAYING},
    {"pause", StreamingTag::State::PAUSED},
    {"buffer", StreamingTag::State::BUFFERING},
    {"end", StreamingTag::State::IDLE},
    {"custom", std::nullopt},
}};

}  // namespace

void StreamingTag::setPlaylist(const MeasurementLabels& labels) {
    if (_state == State::IDLE) {
        _playlist = labels;
        // A new playlist drops the clip's labels, so `setClip` has to come after `setPlaylist`.
        _clip = {};
    }
}

void StreamingTag::setClip(const MeasurementLabels& labels) {
    if (_state == State::IDLE) {
        _clip._labels = labels;
    }
}

void StreamingTag::notify(Event event, std::chrono::duration<double, std::milli> position,
                          const MeasurementLabels& labels) {
    const auto& [name, state] = TRANSITIONS.at(static_cast<std::size_t>(event));
    // An empty `state` equals no `_state`, so `CUSTOM` gets past this; a second `PLAY` without
    // labels stops here.
    if (state == _state && labels.empty()) {
        return;
    }
    _state = state.value_or(_state);

    MeasurementLabels all = _labels;
    applyLabels(all, _playlist);
    applyLabels(all, _clip._labels);
    applyLabels(all, {{"ns_st_ev", name}, {"m_position_ms", fmt::format("{:.0f}", position.count())}});
    applyLabels(all, labels);
    ApplicationTag::inst().measure("stream", all);
}

}  // namespace platform
