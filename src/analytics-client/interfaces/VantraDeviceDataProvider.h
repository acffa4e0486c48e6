/*
 * Describes the device for reports; the id may be missing, the other two answers are always text.
 */
#pragma once

#include "analytics-client/Types.h"

namespace vantra {

class VantraDeviceDataProvider {
public:
    virtual ~VantraDeviceDataProvider() = default;

    // Empty when no id is known, as `DefaultDeviceDataProvider` answers for every context.
    virtual OptionalText getDeviceId(Context context) const = 0;
    /// "landscape" or "portrait".
    virtual std::string getOrientationString(Context context) const = 0;
    /// "1" or "0".
    virtual std::string getScreenReaderEnabled(Context context) const = 0;
};

}  // namespace vantra
