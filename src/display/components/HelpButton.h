#pragma once

#include "core/Prelude.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/TextField.h"

namespace qm {

/// A card, centred on its origin, with a question that shows its answer for good when it is tapped.
class HelpButton : public Sprite {
public:
    HelpButton(Texture background, std::string_view question, std::string_view answer);

private:
    void reveal();

    Ref<TextField> _question;
    Ref<TextField> _answer;
    Handle _tap;
};

}  // namespace qm
