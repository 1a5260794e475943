/*
 * Checks the bookkeeping of DeliveryTally by itself, with no mission or world: piece ids are
 * booked into entries that pair a cargo name with a required count, and taken out again by id.
 * Each test starts from Reset.
 */
#include "missions/objectives/delivery_tally.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

TEST(DeliveryTallyTest, APieceCountsOnceForTheFirstEntryWithRoom) {
    DeliveryTally tally;
    tally.Reset({"Bricks", "Bricks", "Pipes"}, {1, 1, 2});
    EXPECT_EQ(tally.GetRequiredTotal(), 4);
    EXPECT_TRUE(tally.Count("a", "Bricks"));
    // Refused because of the id, not for lack of room: the second Bricks entry is still empty and
    // takes "b" next.
    EXPECT_FALSE(tally.Count("a", "Bricks")) << "one piece, one count";
    EXPECT_TRUE(tally.Count("b", "Bricks"));
    EXPECT_EQ(tally.GetDelivered(0), 1);
    EXPECT_EQ(tally.GetDelivered(1), 1);
    EXPECT_FALSE(tally.Count("c", "Bricks")) << "both brick entries are full";
    EXPECT_FALSE(tally.Count("d", "Sand"));
    EXPECT_EQ(tally.Remaining("Bricks"), 0);
    EXPECT_EQ(tally.Remaining("Pipes"), 2);
    // Two delivered of the four required, 1 + 1 + 2.
    EXPECT_FLOAT_EQ(tally.GetRatio(), 0.5f);
}

TEST(DeliveryTallyTest, OnlyACountedPieceLowersTheCountWhenItLeaves) {
    DeliveryTally tally;
    tally.Reset({"Bricks"}, {2});
    tally.Count("a", "Bricks");
    tally.Count("b", "Bricks");
    EXPECT_FALSE(tally.Count("c", "Bricks"));
    EXPECT_FALSE(tally.Uncount("c")) << "the third piece was never counted";
    EXPECT_EQ(tally.GetDeliveredTotal(), 2);
    EXPECT_TRUE(tally.Uncount("a"));
    EXPECT_EQ(tally.GetDelivered(0), 1);
    EXPECT_EQ(tally.GetCountedIds(), std::vector<std::string>{"b"});
}

TEST(DeliveryTallyTest, NothingRequiredIsNoProgressAndShortListsAreEvenedOut) {
    DeliveryTally tally;
    tally.Reset({}, {});
    EXPECT_FLOAT_EQ(tally.GetRatio(), 0.0f);
    // Pipes has no count of its own and so requires 0: the total stays 3 and a pipe finds no room.
    tally.Reset({"Bricks", "Pipes"}, {3});
    EXPECT_EQ(tally.GetRequiredTotal(), 3);
    EXPECT_FALSE(tally.Count("a", "Pipes"));
}

} // namespace
} // namespace sitework
