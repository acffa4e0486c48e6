/*
 * Builds the delegates that the configuration switches on and returns them in a map keyed by
 * service name. The master switch is read first: without it the map is empty, whatever the other
 * switches say.
 */
#include "analytics-client/factory/DefaultDelegateFactory.h"

#include "analytics-client/VantraConfigKeys.h"
#include "analytics-client/delegate/ComScoreDelegate.h"
#include "analytics-client/delegate/SpringDelegate.h"
#include "analytics-client/device/DefaultDeviceDataProvider.h"
#include "analytics-client/util/Helper.h"
#include "platform/runtime/Number.h"

namespace vantra {

using namespace VantraConfigKeys;

Delegates DefaultDelegateFactory::getDelegates(const Application& application, const Config& config) {
    Delegates delegates;
    if (!Helper::isTrue(config, VANTRA_ENABLED)) {
        return delegates;
    }
    // Compared as a number, so 2 switches debug on just as 1 does.
    const bool debug = platform::readNumber(Helper::valueOf(config, VANTRA_DEBUG)) >= 1;
    if (Helper::isTrue(config, COMSCORE_ENABLED)) {
        try {
            // The delegate is built before `emplace` runs, so a constructor that throws leaves no
            // "csd" entry behind.
            delegates.emplace("csd", std::make_unique<ComScoreDelegate>(
                                         application, std::make_unique<DefaultDeviceDataProvider>(),
                                         std::make_unique<platform::StreamingTag>(), createAppTag(), config));
        } catch (const UnsupportedComscoreVersion&) {
            // In debug mode the exception ends the whole call and no delegate is returned;
            // otherwise the work goes on with "spring".
            if (debug) {
                throw;
            }
        }
    }
    if (Helper::isTrue(config, BARB_ENABLED)) {
        auto sensor = std::make_unique<SpringStreamsWrapper>(Helper::valueOf(config, BARB_SITE_CODE));
        delegates.emplace("spring", std::make_unique<SpringDelegate>(std::move(sensor), config, debug));
    }
    return delegates;
}

std::unique_ptr<CSAppTag> DefaultDelegateFactory::createAppTag() const {
    return std::make_unique<CSAppTag>();
}

}  // namespace vantra
