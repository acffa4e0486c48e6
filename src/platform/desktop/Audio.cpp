#include "platform/desktop/Audio.h"

#include <SDL.h>

#include <utility>

namespace platform {
namespace {

/// Sample frames in each exchange with the sound device: about 21 ms.
constexpr Uint16 BLOCK = 1024;

class DefaultMicrophone : public Microphone {
public:
    DefaultMicrophone() {
        const SDL_AudioSpec format{.freq = SAMPLE_RATE, .format = AUDIO_F32SYS, .channels = 1, .samples = BLOCK};
        if (_audio.isStarted()) {
            _device = SDL_OpenAudioDevice(nullptr, SDL_TRUE, &format, nullptr, 0);
            SDL_PauseAudioDevice(_device, SDL_FALSE);
        }
    }

    ~DefaultMicrophone() override { SDL_CloseAudioDevice(_device); }

    bool isOpen() const { return SDL_GetAudioDeviceStatus(_device) == SDL_AUDIO_PLAYING; }

    bool read(std::vector<float>& samples) override {
        const std::size_t before = samples.size();
        const std::size_t waiting = SDL_GetQueuedAudioSize(_device) / sizeof(float);
        samples.resize(before + waiting);
        const Uint32 bytes =
            SDL_DequeueAudio(_device, samples.data() + before, static_cast<Uint32>(waiting * sizeof(float)));
        samples.resize(before + bytes / sizeof(float));
        return isOpen();
    }

private:
    SdlSubsystem _audio{SDL_INIT_AUDIO};
    SDL_AudioDeviceID _device = 0;
};

}  // namespace

Loudspeaker::Loudspeaker(const std::filesystem::path& programme) {
    if (!programme.empty()) {
        _programme.emplace(programme);
    }
}

Loudspeaker::~Loudspeaker() {
    SDL_CloseAudioDevice(_device);
}

void Loudspeaker::setSource(SoundSource* source) {
    const std::scoped_lock lock(_mutex);
    _source = source;
}

void Loudspeaker::update(Seconds uptime) {
    if (_device != 0) {
        return;
    }
    const auto due = static_cast<std::size_t>(uptime.count() * SAMPLE_RATE);
    std::vector<float> unheard(2 * (due - std::exchange(_framesPlayed, due)));
    fill(unheard);
    if (!_audio) {
        open();
    }
}

void Loudspeaker::open() {
    const auto callback = [](void* self, Uint8* stream, int bytes) {
        static_cast<Loudspeaker*>(self)->fill({reinterpret_cast<float*>(stream), bytes / sizeof(float)});
    };
    const SDL_AudioSpec format{.freq = SAMPLE_RATE,
                               .format = AUDIO_F32SYS,
                               .channels = 2,
                               .samples = BLOCK,
                               .callback = callback,
                               .userdata = this};
    if (_audio.emplace(SDL_INIT_AUDIO).isStarted()) {
        _device = SDL_OpenAudioDevice(nullptr, SDL_FALSE, &format, nullptr, 0);
        SDL_PauseAudioDevice(_device, SDL_FALSE);
    }
}

void Loudspeaker::fill(std::span<float> samples) {
    std::ranges::fill(samples, 0.0F);
    const std::scoped_lock lock(_mutex);
    if (_source != nullptr) {
        _source->mixInto(samples);
    }
    if (_programme) {
        _programmeSamples.clear();
        _programme->read(samples.size() / 2, _programmeSamples);
    }
    for (std::size_t index = 0; index < samples.size(); ++index) {
        samples[index] = std::clamp(samples[index] + (_programme ? _programmeSamples[index / 2] : 0), -1.0F, 1.0F);
    }
}

std::unique_ptr<Microphone> openDefaultMicrophone() {
    auto microphone = std::make_unique<DefaultMicrophone>();
    return microphone->isOpen() ? std::move(microphone) : nullptr;
}

}  // namespace platform
