#pragma once

#include "platform/runtime/Time.h"

namespace qm {

// The app is written in the platform's terms throughout: `Sprite`, `Ref`, `0.5s`.
using namespace platform;

}  // namespace qm
