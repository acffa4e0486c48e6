#pragma once

#include "platform/runtime/Settings.h"

namespace qm {

/// Every setting with its default. All hosts end in ".invalid": out of the box nothing leaves the machine.
platform::Settings builtInSettings();

}  // namespace qm
