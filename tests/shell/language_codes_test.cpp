/*
 * Runs a table of codes through normalize_language: case and surrounding blanks do not matter, an
 * alias such as zh becomes CN, and an empty code or fr becomes EN.
 */
#include "shell/texts/language_codes.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(LanguageCodes, NormalizesAliasesCaseAndUnknownCodes)
{
    const struct {
        const char* code;
        const char* expected;
    } cases[] = {
        {"", "EN"}, {"en", "EN"}, {"ko", "KR"}, {"KR", "KR"}, {"zh", "CN"}, {"cn", "CN"},
        {"esp", "ES"}, {"es", "ES"}, {"fr", "EN"}, {" kr ", "KR"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(normalize_language(QString::fromLatin1(c.code)), QString::fromLatin1(c.expected)) << c.code;
    }
}

}  // namespace
}  // namespace orv
