/*
 * Checks guidText and parseGuid against each other: fixed spellings pin the text form, a round
 * trip covers the library's identifiers, and a list of near misses must be refused.
 */
#include <gtest/gtest.h>

#include "marlwick/Identifiers.h"
#include "support/GuidText.h"

namespace marlwick {
namespace {

TEST(GuidText, ShowsTheFourPartsInOrderAndReadsBackEveryFixedIdentifier) {
    // The pinned text matters because a round trip alone would still pass if both functions
    // swapped the same two parts.
    EXPECT_EQ(guidText(kTabulonClassId), "{7d1c43a8-c60c-42b4-6c8d-6c10368ee9b7}");
    EXPECT_EQ(guidText(Guid{}), "{00000000-0000-0000-0000-000000000000}");
    EXPECT_EQ(guidText(Guid{0xFFFFFFFF, 0xFFFF, 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}),
              "{ffffffff-ffff-ffff-ffff-ffffffffffff}");
    for (const Guid& id : {kLibraryId, kTabulonClassId, kTabulonInterfaceId, kTabulonEventsId, kEmpArrayId,
                           kGridMatchKeyId, kImportFormatsId, kTabulonAlias0Id, kTabulonAlias5Id, kUnknownInterfaceId,
                           kClassFactoryInterfaceId, kHeadlessViewInterfaceId})
        EXPECT_EQ(parseGuid(guidText(id)), id) << guidText(id);
    // Upper-case digits are read too, although guidText writes lower case.
    EXPECT_EQ(parseGuid("{7D1C43A8-C60C-42B4-6C8D-6C10368EE9B7}"), kTabulonClassId);
}

// Several entries keep the right length of 38 characters, such as the moved dashes and the sign,
// so a parser that checks only the length fails here.
TEST(GuidText, RefusesAnyOtherSpelling) {
    for (const char* text : {
             "",
             "7d1c43a8-c60c-42b4-6c8d-6c10368ee9b7",      // no braces
             "{7d1c43a8-c60c-42b4-6c8d-6c10368ee9b7",     // one brace
             "{7d1c43a8c60c-42b4-6c8d-6c10368ee9b7a}",    // a dash moved
             "{7d1c43a8-c60c-42b4-6c8d6c10368ee9b7-}",    // the last dash moved
             "{7d1c43a8-c60c-42b4-6c8d-6c10368ee9bg}",    // not hex
             "{7d1c43a8-c60c-42b4-6c8d-6c10368ee9b7 }",   // a space
             "{+d1c43a8-c60c-42b4-6c8d-6c10368ee9b7}",    // a sign
             "{7d1c43a8-c60c-42b4-6c8d-6c10368ee9b7}}",   // too long
         })
        EXPECT_FALSE(parseGuid(text).has_value()) << text;
}

}  // namespace
}  // namespace marlwick
