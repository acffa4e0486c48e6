/*
 * Gathers the cost of frames and draws in milliseconds and sums it up as one line of JSON,
 * together with the process's memory and live objects at that moment.
 */
#include "drive/FrameStats.h"

#include <fmt/core.h>
#include <unistd.h>

#include <ctime>
#include <fstream>

#include "platform/scene/DisplayObject.h"

namespace drive {

using namespace platform;

namespace {

// Takes a copy because nth_element reorders it. The rank is rounded to the nearest value: of 101
// values, 0.99 picks index 99, and 1 picks the largest. Without values the result is 0.
float percentile(std::vector<float> values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    const auto rank = values.begin() + std::lround(fraction * static_cast<double>(values.size() - 1));
    std::ranges::nth_element(values, rank);
    return *rank;
}

long residentBytes() {
    long size = 0;
    long resident = 0;
    // The second field counts resident pages, hence the multiplication by the page size.
    std::ifstream("/proc/self/statm") >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

}  // namespace

Seconds FrameStats::threadTime() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

void FrameStats::addDraw(Seconds time, int drawCalls) {
    _drawMs.push_back(milliseconds(time));
    _drawCallsMax = std::max(_drawCallsMax, drawCalls);
}

std::string FrameStats::report() const {
    return fmt::format(R"({{"frames":{}, "framesDrawn":{}, "drawCallsMax":{}, "logicMsP99":{:.3f}, )"
                       R"("logicMsMax":{:.3f}, "drawMsP50":{:.3f}, "objects":{}, "textureBytes":{}, "rssBytes":{}}})",
                       _logicMs.size(), _drawMs.size(), _drawCallsMax, percentile(_logicMs, 0.99),
                       percentile(_logicMs, 1), percentile(_drawMs, 0.5), DisplayObject::liveCount(),
                       TexturePage::liveBytes(), residentBytes());
}

}  // namespace drive
