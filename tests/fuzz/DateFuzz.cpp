// A date text, then on the next line a pattern to write it through.
#include "FuzzRun.h"
#include "platform/runtime/LocalTime.h"
#include "utils/QWDateFormatter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::FuzzRun run;
    const std::string_view input = fuzz::textOf(data, size);
    const std::string_view text = input.substr(0, input.find('\n'));
    const std::string_view pattern = input.substr(std::min(text.size() + 1, input.size()));
    if (const auto date = qm::QWDateFormatter::parseDateString(text)) {
        (void)platform::toLocalTime(*date);
        (void)qm::QWDateFormatter::format(*date, qm::QWDateFormatter::DEFAULT_FORMAT);
    }
    (void)qm::QWDateFormatter::format(text, pattern);
    return 0;
}
