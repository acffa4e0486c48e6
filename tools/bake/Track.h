#pragma once

#include <pugixml.hpp>
#include <vector>

namespace bake {

/// How one property of a film's layer changes: from the layer's own attribute through each `<key>` that names it.
class Track {
public:
    /// Throws for keys that are out of order or name an unknown easing.
    Track(pugi::xml_node layer, const char* property, double byDefault);

    double at(double seconds) const;

private:
    struct Key {
        double seconds = 0;
        double value = 0;
        double (*ease)(double) = nullptr;  ///< Of the way to this key.
    };

    std::vector<Key> _keys;
};

}  // namespace bake
