#include "data/PlayerModel.h"

#include <utility>

#include "data/Fields.h"
#include "platform/runtime/Text.h"

namespace qm {

PlayerModel::PlayerModel(pugi::xml_node element)
    : _name(fields::text(element.parent(), element.name())),
      _gender(platform::lowerCase(element.attribute("gender").value())) {}

PlayerModel::PlayerModel(std::string name) : _name(std::move(name)) {}

}  // namespace qm
