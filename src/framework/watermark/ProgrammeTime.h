#pragma once

#include "platform/detector/ProgrammeTime.h"

namespace lv {

// The framework writes times as the detector reads them.
using platform::formatProgrammeTime;
using platform::parseProgrammeTime;

}  // namespace lv
