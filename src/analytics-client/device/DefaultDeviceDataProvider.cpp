/*
 * Answers from the platform's screen and device facts; only a screen strictly wider than tall is
 * landscape, so 1080 by 1080 gives "portrait".
 */
#include "analytics-client/device/DefaultDeviceDataProvider.h"

#include "platform/runtime/Run.h"
#include "platform/scene/Stage.h"

namespace vantra {
namespace {

// Climbs the parents until a display root turns up. Null, or a chain that ends without a root,
// gives false.
bool isOnStage(const platform::DisplayObject* object) {
    return object && (dynamic_cast<const platform::DisplayRoot*>(object) || isOnStage(object->parent()));
}

}  // namespace

std::string DefaultDeviceDataProvider::getOrientationString(Context context) const {
    const auto screen = platform::NativeStage::inst().size();
    return isOnStage(context) && screen.width > screen.height ? "landscape" : "portrait";
}

std::string DefaultDeviceDataProvider::getScreenReaderEnabled(Context) const {
    return platform::device().facts().hasScreenReader ? "1" : "0";
}

}  // namespace vantra
