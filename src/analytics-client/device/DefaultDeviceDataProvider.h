#pragma once

#include "analytics-client/interfaces/VantraDeviceDataProvider.h"

namespace vantra {

/// Knows no device id, and counts a context that is not on a stage as portrait.
class DefaultDeviceDataProvider final : public VantraDeviceDataProvider {
public:
    OptionalText getDeviceId(Context) const override { return std::nullopt; }
    std::string getOrientationString(Context context) const override;
    std::string getScreenReaderEnabled(Context context) const override;
};

}  // namespace vantra
