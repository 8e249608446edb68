#include <gtest/gtest.h>

#include <string>

#include "marlwick/Version.h"

namespace marlwick {
namespace {

// The string is what hosts print and the numbers are what they compare; a
// template edit that lets them disagree would go unnoticed anywhere else.
TEST(Version, StringSpellsTheNumbers) {
    const std::string numbers = std::to_string(MARLWICK_VERSION_MAJOR) + "." +
                                std::to_string(MARLWICK_VERSION_MINOR) + "." +
                                std::to_string(MARLWICK_VERSION_PATCH);
    EXPECT_EQ(std::string(MARLWICK_VERSION_STRING), numbers);
}

}  // namespace
}  // namespace marlwick
