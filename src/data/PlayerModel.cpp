/*
 * Normalises a contestant's name and gender from XML; a player made from a bare name keeps the
 * default gender.
 */
#include "data/PlayerModel.h"

#include <utility>

#include "platform/runtime/Text.h"

namespace qm {

PlayerModel::PlayerModel(pugi::xml_node element)
    : _name(platform::trimmed(element.text().get())),
      _gender(platform::lowerCase(element.attribute("gender").value())) {}

PlayerModel::PlayerModel(std::string name) : _name(std::move(name)) {}

}  // namespace qm
