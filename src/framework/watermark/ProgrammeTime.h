#pragma once

#include "platform/detector/ProgrammeTime.h"
#include "platform/runtime/Number.h"

namespace lv {

// The framework writes times as the detector reads them.
using platform::formatProgrammeTime;
using platform::parseProgrammeTime;
using platform::readNumber;

}  // namespace lv
