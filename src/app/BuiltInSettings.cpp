/*
 * Passes the application's own settings through the analytics library, which returns the complete
 * set.
 */
#include "app/BuiltInSettings.h"

#include "analytics-client/VantraSettings.h"

namespace qm {

platform::Settings builtInSettings() {
    return vantra::withBuiltInSettings({
        {"configUrl", "https://data.quagmarsh.invalid/krtv-quag-marsh/config.xml"},
        {"caFile", ""},
    });
}

}  // namespace qm
