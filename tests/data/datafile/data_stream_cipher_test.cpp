/*
 * Checks the stream cipher for data file entries, first alone and then through StreamCodecs. The
 * entry's flags choose between the cipher and a pass-through; the cipher puts a fresh vector in
 * front of its output, and reading takes it from there. Called directly, the transforms get the
 * pass phrase as an argument, while the codecs look it up in Preferences.
 */
#include "data/datafile/data_stream_cipher.h"
#include "data/datafile/stream_codecs.h"
#include "engine_api/system/preferences.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

TEST(DataStreamCipher, TheFlagsChooseTheCipherOnlyWithBothBitsAndThePassThroughsAreTwo) {
    // 0x22 is 0x20 and 0x02 together. 0x2F contains both, and its other bits must not change the
    // choice; either bit alone, as in the next loop, leaves the bytes plain.
    for (const unsigned flags : {0x22u, 0x2Fu}) {
        EXPECT_EQ(DataStreamCipher::GetReadTransform(flags), &DataStreamCipher::OpenDecrypting) << flags;
        EXPECT_EQ(DataStreamCipher::GetWriteTransform(flags), &DataStreamCipher::OpenEncrypting) << flags;
    }
    for (const unsigned flags : {0x02u, 0x20u, 0u}) {
        EXPECT_EQ(DataStreamCipher::GetReadTransform(flags), &DataStreamCipher::PassThroughRead) << flags;
        EXPECT_EQ(DataStreamCipher::GetWriteTransform(flags), &DataStreamCipher::PassThroughWrite) << flags;
    }
    EXPECT_NE(DataStreamCipher::GetReadTransform(0), DataStreamCipher::GetWriteTransform(0));
    const Bytes value = {1, 2, 3};
    EXPECT_EQ(DataStreamCipher::PassThroughRead(value, "x"), value);
}

TEST(DataStreamCipher, WhatIsWrittenReadsBackWholeFromItsFirstBlockWithAFreshVectorEachTime) {
    const Bytes value(100, 'v');
    const Bytes first = DataStreamCipher::OpenEncrypting(value, "phrase");
    const Bytes second = DataStreamCipher::OpenEncrypting(value, "phrase");
    EXPECT_NE(first, second) << "a fresh vector for each write";
    // 100 bytes are padded with 12 more to 112, seven blocks of 16.
    EXPECT_EQ(first.size(), DataStreamCipher::kVectorSize + 112u) << "the vector, then 7 blocks";
    EXPECT_EQ(DataStreamCipher::OpenDecrypting(first, "phrase"), value);
    EXPECT_EQ(DataStreamCipher::OpenDecrypting(second, "phrase"), value);
}

TEST(DataStreamCipher, NothingFallsBackToPlainBytes) {
    EXPECT_THROW(DataStreamCipher::OpenEncrypting(Bytes(40, 'v'), ""), FormatError) << "no built-in pass phrase";
    // The stored form has no check of its own: a wrong phrase is refused by the padding it leaves, but a garbled last
    // block ends in valid padding for about one vector in 256. So over fresh vectors it is refused, and it never gives
    // the bytes back.
    int refused = 0;
    // Each attempt enciphers anew and so draws another vector. A garbled text may slip past the
    // padding now and then, where EXPECT_NE still checks it, but sixteen times in a row is out of
    // practical reach.
    for (int attempt = 0; attempt < 16; ++attempt) {
        try {
            EXPECT_NE(
                DataStreamCipher::OpenDecrypting(DataStreamCipher::OpenEncrypting(Bytes(40, 'v'), "phrase"), "other"),
                Bytes(40, 'v'));
        } catch (const FormatError&) {
            ++refused;
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_THROW(DataStreamCipher::OpenDecrypting(Bytes(20, 0), "phrase"), FormatError) << "shorter than its vector";
}

using DataStreamCipherSettings = test::EngineTest;

TEST_F(DataStreamCipherSettings, AnEncipheredEntryUsesThePassPhraseOfTheSettingsAndFailsWithoutOne) {
    const Bytes value(300, 'e');
    // No pass phrase is stored yet, so the writer must throw instead of returning the bytes plain.
    EXPECT_THROW(StreamCodecs::GetWriter(DataFileEntryFlags::Enciphered)(value), FormatError);
    Preferences::SetString(DataStreamCipher::kPassPhraseKey, "the machine's own phrase");
    // The codec is used again after the phrase was stored and now has to find it.
    const Bytes stored = StreamCodecs::GetWriter(DataFileEntryFlags::Enciphered)(value);
    EXPECT_NE(stored, value);
    EXPECT_EQ(StreamCodecs::GetReader(DataFileEntryFlags::Enciphered)(stored), value);
}

} // namespace
} // namespace sitework
