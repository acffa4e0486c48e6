/*
 * Makes the watermark detector when its id is asked for on a device whose facts include it, and
 * throws for any other request.
 */
#include "platform/detector/ExtensionContext.h"

#include "platform/detector/WatermarkDetector.h"
#include "platform/runtime/Run.h"

namespace platform {

Ref<ExtensionContext> ExtensionContext::create(std::string_view extensionId) {
    if (extensionId != WatermarkDetector::EXTENSION_ID || !device().facts().hasWatermarkDetector) {
        throw std::runtime_error("This device has no extension " + std::string(extensionId));
    }
    return make<WatermarkDetector>();
}

}  // namespace platform
