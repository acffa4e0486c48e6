#pragma once

#include <string>

/// The switch through which library code reports misuse. It is off at the start of a run, and reports are then
/// silent. It has nothing to do with a client's "debug" configuration value.
namespace vantra::VantraDebug {

void enable();
void disable();
bool DEBUG_ENABLED();

/// Throws `IllegalOperationError` while the switch is on.
void reportError(const std::string& message);
/// Throws `std::invalid_argument` while the switch is on.
void reportArgumentError(const std::string& message);

}  // namespace vantra::VantraDebug
