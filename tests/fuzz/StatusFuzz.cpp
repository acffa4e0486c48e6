// The detector's status events, a code and on the next line its payload, through the watermark hub.
#include "FuzzRun.h"
#include "framework/watermark/LumivaneWatermarkDelegate.h"
#include "framework/watermark/WatermarkManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::FuzzRun run;
    static lv::WatermarkManager& hub = [] -> lv::WatermarkManager& {
        auto& manager = lv::WatermarkManager::instance();
        manager.setDelegate(platform::make<lv::LumivaneWatermarkDelegate>(10, 10));
        manager.setTimeOffset(-120);
        manager.init();
        return manager;
    }();
    const std::string_view input = fuzz::textOf(data, size);
    const std::string_view code = input.substr(0, input.find('\n'));
    run.device().status(std::string(code), std::string(input.substr(std::min(code.size() + 1, input.size()))));
    run.frames(1);
    (void)hub.isInLostSync();
    return 0;
}
