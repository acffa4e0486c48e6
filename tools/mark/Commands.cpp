#include "Commands.h"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>

#include "WavWriter.h"
#include "platform/detector/ProgrammeClock.h"
#include "platform/detector/embedder/Embedder.h"
#include "platform/detector/receiver/Receiver.h"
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
            const mark::News news = _receiver.push(samples.first(count));
            samples = samples.subspan(count);
            _heard += count;
            _clock.advanceTo(position());
            if (news.lost) {
                _clock.lose();
            }
            if (const std::optional<mark::Fix>& fix = news.fix) {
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

/// Refuses a soundtrack that already carries a mark, since of two the app would follow now one, now the other, or
/// that is longer than the mark's counter spans, before any of it is marked. Only the opening is searched, since
/// searching a whole programme takes many times as long as marking it; the rest is only counted.
void checkInput(const std::filesystem::path& input) {
    constexpr double OPENING_SECONDS = 15;
    SoundFile file(input);
    FileListener listener(file);
    const auto maxLength = static_cast<std::uint64_t>(mark::MAX_SECONDS * file.rate());
    std::uint64_t length = 0;
    for (auto piece = file.read(); !piece.empty(); piece = file.read()) {
        length += piece.size() / file.channels();
        if (length > maxLength) {
            throw std::runtime_error(fmt::format("{} is longer than the {:.1f} hours that the mark's counter spans",
                                                 input.string(), mark::MAX_SECONDS / 3600));
        }
        if (!WavWriter::holds(length, file.channels(), file.bitsPerSample())) {
            throw std::runtime_error(fmt::format(
                "{} is too long to mark: its marked soundtrack would be larger than the 4 GiB that a WAV file can hold",
                input.string()));
        }
        if (listener.position() < OPENING_SECONDS) {
            listener.hear(piece);
        }
        if (listener.episode() != 0) {
            throw std::runtime_error(
                fmt::format("{} already carries the mark of episode {}", input.string(), listener.episode()));
        }
    }
}

/// Marks a file's sound as it is read, and writes it out. It holds only the sound that waits for its mark: that of
/// the embedder's latency.
class Marker {
public:
    Marker(const SoundFile& file, int episode, const std::filesystem::path& output)
        : _episode(episode),
          _channels(file.channels()),
          _toMark(file.rate(), mark::RATE),
          _fromMark(mark::RATE, file.rate()),
          _embedder(episode),
          _panner(file.rate(), file.channels()),
          _listener(file),
          _wav(output, file.rate(), file.channels(), file.bitsPerSample()) {}

    /// Takes the next interleaved samples.
    void take(std::span<const float> piece) {
        _waiting.insert(_waiting.end(), piece.begin(), piece.end());
        hide(_toMark.convert(mixToMono(piece, _channels)));
    }

    /// Once all the sound has been taken.
    void finish() {
        hide(_toMark.flush());
        hideMark(_embedder.finish());
        hideMark(_fromMark.flush());
        // Resampling may leave the mark a sample short of the sound.
        _mark.resize(_markUsed + (_waiting.size() - _waitingUsed) / _channels);
        addMark();
        _listener.finish();
    }

    bool isHeard() const {
        const auto needed =
            std::clamp(static_cast<int>(_hostLength / static_cast<std::int64_t>(SAMPLES_PER_FIX)), 1, CONVINCING_FIXES);
        return _listener.fixes() >= needed && _listener.episode() == _episode;
    }

    void commit() { _wav.finish(); }

private:
    void hide(const std::vector<float>& host) {
        _hostLength += std::ssize(host);
        hideMark(_embedder.push(host));
    }

    void hideMark(const std::vector<float>& mark) {
        const std::vector<float> atFileRate = _fromMark.convert(mark);
        _mark.insert(_mark.end(), atFileRate.begin(), atFileRate.end());
        addMark();
    }

    /// Adds the mark to as much of the waiting sound as it reaches, and writes that out.
    void addMark() {
        const std::size_t count = std::min(_mark.size() - _markUsed, (_waiting.size() - _waitingUsed) / _channels);
        const std::span<float> marked = std::span(_waiting).subspan(_waitingUsed, count * _channels);
        for (std::size_t i = 0; i < count; ++i) {
            _panner.add(_mark[_markUsed + i], marked.subspan(i * _channels, _channels));
        }
        _wav.append(marked);
        if (_listener.fixes() < CONVINCING_FIXES) {
            _listener.hear(marked);
        }
        _markUsed += count;
        _waitingUsed += count * _channels;
        dropUsed(_mark, _markUsed);
        dropUsed(_waiting, _waitingUsed);
    }

    /// Removes what has been used once it is more than what is left, so that each sample is moved once or twice.
    static void dropUsed(std::vector<float>& samples, std::size_t& used) {
        if (used > samples.size() / 2) {
            samples.erase(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(used));
            used = 0;
        }
    }

    int _episode;
    int _channels;
    Resampler _toMark;
    Resampler _fromMark;
    mark::Embedder _embedder;
    Panner _panner;
    FileListener _listener;
    WavWriter _wav;
    std::int64_t _hostLength = 0;
    /// Interleaved sound that waits for its mark, and the mark at the file's rate that waits for its sound, each from
    /// its first unused sample on.
    std::vector<float> _waiting;
    std::size_t _waitingUsed = 0;
    std::vector<float> _mark;
    std::size_t _markUsed = 0;
};

}  // namespace

void embed(const std::filesystem::path& input, const std::filesystem::path& output, int episode) {
    if (episode < mark::FIRST_EPISODE || episode > mark::LAST_EPISODE) {
        throw std::runtime_error(fmt::format("the episode id must be from {} to {}, not {}", mark::FIRST_EPISODE,
                                             mark::LAST_EPISODE, episode));
    }
    checkOutput(output);
    checkInput(input);
    SoundFile file(input);
    Marker marker(file, episode, output);
    for (auto piece = file.read(); !piece.empty(); piece = file.read()) {
        marker.take(piece);
    }
    marker.finish();
    if (!marker.isHeard()) {
        throw std::runtime_error(
            fmt::format("cannot hear the mark in {}: the sound is too short, too quiet or too dull", input.string()));
    }
    marker.commit();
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
