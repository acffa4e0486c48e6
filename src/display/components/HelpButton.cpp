/*
 * Builds a card with two texts on the same spot, the answer hidden, and lets a single tap move
 * them apart and show both.
 */
#include "display/components/HelpButton.h"

#include "core/QMGlobals.h"
#include "core/QMLogger.h"
#include "platform/scene/Image.h"

namespace qm {

HelpButton::HelpButton(Texture background, std::string_view question, std::string_view answer) {
    QMLogger::log(this, "QUESTION:", question);
    QMLogger::log(this, "ANSWER:", answer);
    const auto card = add<Image>(std::move(background));
    card->alignPivot();

    // Each text gets half the card's height and shrinks to fit, which leaves room for both once
    // the answer shows.
    const auto addText = [&](std::string_view text, double size) {
        auto field = add<TextField>(
            card->width() - 30, card->height() / 2, text,
            TextFormat{.font = QMGlobals::FONT_BALDER, .size = size, .color = BLACK, .fit = TextFit::shrink});
        field->alignPivot();
        return field;
    };
    _question = addText(question, 30);
    _answer = addText(answer, 18);
    _answer->setVisible(false);

    setPointer(Pointer::hand);
    _tap = onTap(*this, [this] { reveal(); });
}

void HelpButton::reveal() {
    _question->setY(-12);
    _answer->setY(15);
    _answer->setVisible(true);
    setPointer(Pointer::arrow);
    // Ending the tap here makes the reveal final, in keeping with the plain arrow pointer.
    _tap.cancel();
}

}  // namespace qm
