/*
 * Checks which values a media object ignores and what it still shares with a clone.
 */
#include "analytics-client/Media.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantra {
namespace {

TEST(MediaTest, IgnoresSenselessValuesAndSharesOnlyItsIdsWithAClone) {
    Media source(MediaAvType::AUDIO, ConsumptionMode::LIVE);
    source.setLength(Milliseconds(90.7));
    // Must leave the 90 in place, to which 90.7 was cut.
    source.setLength(Milliseconds(NAN));
    source.setCodec(" aac ");
    source.setCodec(" ");
    const auto clone = source.getClone();
    // Changed after cloning: the length must stay with the source, while the id must reach the
    // clone.
    source.setLength(Milliseconds(5));
    source.setVersionId("not.valid");

    EXPECT_EQ(clone->getLength().count(), 90);
    EXPECT_EQ(clone->getCodec(), "aac");
    EXPECT_EQ(clone->getVersionId(), "not.valid");
    EXPECT_FALSE(clone->getVersionIdObject().isValueValid());
}

}  // namespace
}  // namespace vantra
