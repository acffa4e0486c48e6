#pragma once

#include <chrono>

#include "platform/measure/Measurement.h"

namespace platform {

/// Measures playback, through the application tag. To that tag's labels a measurement adds, later ones winning: the
/// streaming labels, the playlist's, the clip's, "ns_st_ev" (the event's name), "m_position_ms", and the event's own.
class StreamingTag {
public:
    enum class State { IDLE, PLAYING, PAUSED, BUFFERING };
    enum class Event { PLAY, PAUSE, BUFFER, END, CUSTOM };

    class Clip {
    public:
        void setLabel(const std::string& key, const std::string& value) { applyLabels(_labels, {{key, value}}); }

    private:
        friend StreamingTag;

        MeasurementLabels _labels;
    };

    virtual ~StreamingTag() = default;

    virtual std::string getVersion() const { return "4.1505.26"; }
    State getState() const { return _state; }

    /// An empty value removes the streaming label.
    void setLabel(const std::string& key, const std::string& value) { applyLabels(_labels, {{key, value}}); }

    /// These two take effect only while the tag is idle.
    void setPlaylist(const MeasurementLabels& labels);
    void setClip(const MeasurementLabels& labels);
    Clip& getClip() { return _clip; }

    /// Moves to the event's state, which `CUSTOM` has none of, and sends one measurement. An event that changes nothing
    /// and has no labels to report sends none.
    void notify(Event event, std::chrono::duration<double, std::milli> position, const MeasurementLabels& labels = {});

private:
    State _state = State::IDLE;
    MeasurementLabels _labels;
    MeasurementLabels _playlist;
    Clip _clip;
};

}  // namespace platform
