#include "Commands.h"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>

#include "WavBuilder.h"
#include "platform/detector/ProgrammeClock.h"
#include "platform/detector/signal/Embedder.h"
#include "platform/detector/signal/Receiver.h"
#include "platform/media/Resampler.h"
#include "platform/media/SoundFile.h"
#include "platform/runtime/Files.h"

namespace marktool {

namespace {

using namespace platform;

/// The clicks with which a sound begins and ends can carry a fix each, even where the rest carries nothing.
constexpr int CONVINCING_FIXES = 3;
/// A short soundtrack has time for fewer.
constexpr std::size_t SAMPLES_PER_FIX = 5 * mark::RATE / 2;

/// A file's sound as one channel at the mark's rate, and its length at its own.
struct Host {
    std::vector<float> samples;
    std::uint64_t length = 0;
};

Host readHost(const std::filesystem::path& input) {
    SoundFile file(input);
    Resampler resampler(file.rate(), mark::RATE);
    Host host;
    for (auto piece = file.read(); !piece.empty(); piece = file.read()) {
        host.length += piece.size() / file.channels();
        if (static_cast<double>(host.length) > mark::MAX_SECONDS * file.rate()) {
            throw std::runtime_error(fmt::format("{} is longer than the {:.1f} minutes that the mark's counter spans",
                                                 input.string(), mark::MAX_SECONDS / 60));
        }
        std::ranges::copy(resampler.convert(mixToMono(piece, file.channels())), std::back_inserter(host.samples));
    }
    std::ranges::copy(resampler.flush(), std::back_inserter(host.samples));
    return host;
}

/// Shares the mark among the channels by how loud each is, so that it hides in each of them as well as in their mix.
/// The mark was kept within full scale in the mix; a loud channel takes more than its share, so each channel's part
/// is turned down at once wherever it would pass the ceiling, and back up within some 20 ms.
class Panner {
public:
    Panner(int rate, int channels)
        : _settling(1 / (1 + 0.02f * static_cast<float>(rate))), _levels(channels), _gains(channels, 1.0f) {}

    void add(float mark, std::span<float> instant) {
        for (std::size_t channel = 0; channel < instant.size(); ++channel) {
            _levels[channel] += _settling * (std::abs(instant[channel]) + SILENCE - _levels[channel]);
        }
        const float mean = std::reduce(_levels.begin(), _levels.end()) / static_cast<float>(_levels.size());
        for (std::size_t channel = 0; channel < instant.size(); ++channel) {
            const float part = mark * _levels[channel] / mean;
            const float room = std::max(CEILING - std::abs(instant[channel]), 0.0f);
            float& gain = _gains[channel];
            gain = std::min(gain + _settling * (1 - gain), std::abs(part) > room ? room / std::abs(part) : 1.0f);
            instant[channel] += part * gain;
        }
    }

private:
    static constexpr float SILENCE = 1e-12f;
    static constexpr float CEILING = 0.98f;

    /// Levels follow the sound within about 20 ms.
    float _settling;
    std::vector<float> _levels;
    std::vector<float> _gains;
};

/// The app's detector, hearing a file's sound in place of a microphone.
class FileListener {
public:
    explicit FileListener(
        const SoundFile& file, ProgrammeClock::Raise raise = [](const auto&, const auto&) {})
        : _channels(file.channels()), _resampler(file.rate(), mark::INPUT_RATE), _clock(std::move(raise)) {
        _clock.setTimeOffset(-mark::START_SECONDS);
    }

    /// The episode heard last; 0 before the first.
    int episode() const { return _episode; }
    int fixes() const { return _fixes; }
    double position() const { return static_cast<double>(_heard) / mark::INPUT_RATE; }

    void hear(std::span<const float> interleaved) { push(_resampler.convert(mixToMono(interleaved, _channels))); }
    void finish() { push(_resampler.flush()); }

private:
    void push(std::span<const float> samples) {
        constexpr std::size_t STEP = mark::INPUT_RATE / 100;
        while (!samples.empty()) {
            const std::size_t count = std::min(samples.size(), STEP - _heard % STEP);
            const std::optional<mark::Fix> fix = _receiver.push(samples.first(count));
            samples = samples.subspan(count);
            _heard += count;
            _clock.advanceTo(position());
            if (fix) {
                _episode = fix->episode;
                ++_fixes;
                _clock.hear(*fix, position());
            }
        }
    }

    int _channels;
    Resampler _resampler;
    mark::Receiver _receiver;
    ProgrammeClock _clock;
    std::size_t _heard = 0;
    int _episode = 0;
    int _fixes = 0;
};

/// Writing replaces whatever has the name, which must not happen to a device or a pipe, and would make a mistyped
/// folder.
void checkOutput(const std::filesystem::path& output) {
    if (std::filesystem::exists(output) && !std::filesystem::is_regular_file(output)) {
        throw std::runtime_error(fmt::format("cannot write {}: it is not an ordinary file", output.string()));
    }
    if (!std::filesystem::is_directory(std::filesystem::absolute(output).parent_path())) {
        throw std::runtime_error(fmt::format("cannot write {}: there is no such folder", output.string()));
    }
}

/// Of two marks in one soundtrack the app would follow now one, now the other. Only the opening is searched, since
/// searching a whole programme takes many times as long as marking it.
void checkUnmarked(const std::filesystem::path& input) {
    constexpr double OPENING_SECONDS = 15;
    SoundFile file(input);
    FileListener listener(file);
    for (auto piece = file.read(); !piece.empty() && listener.position() < OPENING_SECONDS; piece = file.read()) {
        listener.hear(piece);
        if (listener.episode() != 0) {
            throw std::runtime_error(
                fmt::format("{} already carries the mark of episode {}", input.string(), listener.episode()));
        }
    }
}

}  // namespace

void embed(const std::filesystem::path& input, const std::filesystem::path& output, int episode) {
    if (episode < mark::FIRST_EPISODE || episode > mark::LAST_EPISODE) {
        throw std::runtime_error(fmt::format("the episode id must be from {} to {}, not {}", mark::FIRST_EPISODE,
                                             mark::LAST_EPISODE, episode));
    }
    checkOutput(output);
    checkUnmarked(input);
    const Host host = readHost(input);
    SoundFile file(input);
    WavBuilder wav(file.rate(), file.channels(), file.bitsPerSample(), host.length);
    const std::vector<float> hidden = resample(mark::makeMark(host.samples, episode), mark::RATE, file.rate());

    const int fixesNeeded = std::clamp(static_cast<int>(host.samples.size() / SAMPLES_PER_FIX), 1, CONVINCING_FIXES);
    FileListener listener(file);
    Panner panner(file.rate(), file.channels());
    std::size_t position = 0;
    for (auto piece = file.read(); !piece.empty(); piece = file.read()) {
        for (std::size_t at = 0; at < piece.size() && position < hidden.size(); at += file.channels()) {
            panner.add(hidden[position++], std::span(piece).subspan(at, file.channels()));
        }
        wav.append(piece);
        if (listener.fixes() < fixesNeeded) {
            listener.hear(piece);
        }
    }
    listener.finish();
    if (listener.fixes() < fixesNeeded || listener.episode() != episode) {
        throw std::runtime_error(
            fmt::format("cannot hear the mark in {}: the sound is too short, too quiet or too dull", input.string()));
    }
    if (const std::error_code error = replaceFile(output, wav.finish())) {
        throw std::runtime_error(fmt::format("cannot write {}: {}", output.string(), error.message()));
    }
}

void detect(const std::filesystem::path& input, std::ostream& out) {
    SoundFile file(input);
    FileListener listener(file, [&](const std::string& code, const std::string& level) {
        out << fmt::format("{:.3f} {} {}\n", listener.position(), code, level);
    });
    for (auto piece = file.read(); !piece.empty(); piece = file.read()) {
        listener.hear(piece);
    }
    listener.finish();
    if (!out.flush()) {
        throw std::runtime_error("cannot write the status events");
    }
}

}  // namespace marktool
