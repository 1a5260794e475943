/*
 * Loads the baked localization document and checks that its keys match the generated text names in
 * number, with Ok as a sample.
 */
#include "data/localization/localization_document.h"
#include "engine_api/system/engine_static.h"
#include "foundation/io/file_store.h"
#include "texts/common.h"

#include <gtest/gtest.h>

namespace sitework {

namespace {

TEST(LocalizationDocument, TheBakedOneMatchesTheGeneratedIds) {
    const auto document = FileStore::Load<LocalizationDocument>(LocalizationDocument::kRelativePath);
    ResetEngineStatics();
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->CreationDate());
    EXPECT_EQ(document->CultureNames(), std::vector<std::string>{"en"});

    const std::vector<std::string> keys = document->Keys();
    ASSERT_EQ(keys.size(), AllTextNames().size());
    // The position of a key in Keys() is also its row in the column of texts, here that of
    // English.
    EXPECT_EQ(document->Texts(0).at(std::find(keys.begin(), keys.end(), "Ok") - keys.begin()), "OK");
    EXPECT_EQ(FindTextName("oK")->id, text::kOk);
}

} // namespace

} // namespace sitework
