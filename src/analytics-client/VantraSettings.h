#pragma once

#include "platform/runtime/Settings.h"

namespace vantra {

/// `settings` with the built-in hosts, customer ids and publisher secrets of the library added. Every host ends in
/// ".invalid", so nothing leaves the device until a deployment names real ones.
platform::Settings withBuiltInSettings(platform::Settings settings = {});

}  // namespace vantra
