#include "app/BuiltInSettings.h"

namespace qm {

platform::Settings builtInSettings() {
    return {
        {"configUrl", "https://data.quagmarsh.invalid/krtv-quag-marsh/config.xml"},
        {"caFile", ""},
        {"secureCollectionHost", "collect.quagmarsh.invalid"},
    };
}

}  // namespace qm
