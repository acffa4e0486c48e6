/*
 * Checks that QMUtil::filterString turns each right single quotation mark into an ASCII apostrophe
 * and leaves opening marks, accented letters and a cut-off UTF-8 sequence unchanged.
 */
#include "utils/QMUtil.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(QMUtilTest, TurnsEveryRightSingleQuotationMarkAndNothingElse) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"It’s Ada’s turn’", "It's Ada's turn'"},
        {"‘Anne’", "‘Anne'"},
        {"Zoë’s \xE2\x80", "Zoë's \xE2\x80"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(QMUtil::filterString(text), expected) << text;
    }
}

}  // namespace
}  // namespace qm
