#include "Listening.h"

#include <ctime>

#include "platform/detector/receiver/Receiver.h"
#include "sim/Signals.h"

namespace sim {

namespace {

double threadSeconds() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

}  // namespace

void operator+=(Cost& total, const Cost& more) {
    total = {total.cpu + more.cpu, total.heard + more.heard};
}

void listen(std::span<const float> sound, const std::function<void(double, const platform::mark::News&, Cost)>& step) {
    const std::size_t piece = samplesIn(PIECE_SECONDS);
    platform::mark::Receiver receiver;
    for (std::size_t end = piece; end <= sound.size(); end += piece) {
        const double before = threadSeconds();
        const platform::mark::News news = receiver.push(sound.subspan(end - piece, piece));
        step(static_cast<double>(end) / INPUT_RATE, news, Cost{threadSeconds() - before, PIECE_SECONDS});
    }
}

}  // namespace sim
