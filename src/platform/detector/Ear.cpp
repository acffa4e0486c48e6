#include "platform/detector/Ear.h"

#include <algorithm>
#include <utility>

#include "platform/detector/receiver/Receiver.h"
#include "platform/runtime/Run.h"

namespace platform {

namespace {

static_assert(SAMPLE_RATE == mark::INPUT_RATE);

constexpr std::size_t BATCH = SAMPLE_RATE / 10;
/// On a device too busy to keep up, older sound is dropped. To the receiver that is a seek.
constexpr std::size_t MAX_WAITING = 4 * SAMPLE_RATE;

}  // namespace

Ear::Ear(Handlers handlers) : _handlers(std::move(handlers)) {
    _polling = everyFrame([this](Seconds) { poll(); });
}

void Ear::poll() {
    // Opening a sound device can take a tenth of a second or more, so it waits for the first frame, which comes after
    // the first picture is on the screen.
    if (!std::exchange(_isOpened, true)) {
        _microphone = device().openMicrophone();
    }
    if (!_microphone || !_microphone->read(_waiting)) {
        _microphone.reset();
        _polling.cancel();
        _decoding.cancel();
        _handlers.onDeaf();
        return;
    }
    if (_waiting.size() > MAX_WAITING) {
        _waiting.erase(_waiting.begin(), _waiting.end() - MAX_WAITING);
    }
    if (_waiting.size() >= BATCH && !_decoding.isActive()) {
        decode();
    }
}

void Ear::decode() {
    float peak = 0;
    for (const float sample : _waiting) {
        peak = std::max(peak, std::abs(sample));
    }
    auto work = [this, samples = std::exchange(_waiting, {})] {
        if (!_receiver) {
            _receiver = std::make_shared<mark::Receiver>();
        }
        return _receiver->push(samples);
    };
    _decoding = _worker.run(*this, std::move(work), [this, heardAt = device().uptime()](const mark::News& news) {
        if (news.lost) {
            _handlers.onLost();
        }
        if (news.fix) {
            _handlers.onFix(*news.fix, heardAt);
        }
    });
    _handlers.onLevel(std::min(peak, 1.0f));
}

}  // namespace platform
