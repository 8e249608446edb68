// What a host with a toolkit's own event loop uses: when the platform next
// has work (so the loop can wait instead of polling), and the toolkit's font
// as the container's ambient font.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "marlwick/HeadlessHost.h"

namespace marlwick {
namespace {

std::string sheet() {
    std::string text;
    for (int i = 0; i < 60; ++i) text += "W" + std::to_string(i) + "\tPerson " + std::to_string(i) + "\t12.50\r\n";
    return text;
}

// The vertical bar's lower arrow on a 600 x 400 surface showing `sheet()`
// in the default font.
constexpr float kDownArrowX = 591;
constexpr float kDownArrowY = 392;

TEST(HostLoop, AHeldArrowIsTheOnlyWorkLeftAndItsTimeIsKnown) {
    HeadlessHost host(600, 400);
    const std::string path = ::testing::TempDir() + "host-loop.tsv";
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const std::string text = sheet();
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    ASSERT_TRUE(host.control().OpenFile(path, eTabFormat));
    host.pumpMessages();
    EXPECT_EQ(host.nextWorkMs(), std::nullopt) << "an idle control has nothing to wake for";

    host.mouseDown(kLeftButton, 0, kDownArrowX, kDownArrowY);
    ASSERT_EQ(host.window("VScroll1").visible, true);
    const std::optional<int32_t> wait = host.nextWorkMs();
    ASSERT_TRUE(wait.has_value()) << "the held arrow repeats on a timer";
    EXPECT_GT(*wait, 0);
    EXPECT_LE(*wait, 400);

    host.mouseUp(kLeftButton, 0, kDownArrowX, kDownArrowY);
    EXPECT_EQ(host.nextWorkMs(), std::nullopt) << "released: the repeat stopped";
    std::remove(path.c_str());
}

TEST(HostLoop, AControlOnTheAmbientFontFollowsItAndOneGivenAFontKeepsIt) {
    const StdFont serif("DejaVu Serif", 12);
    struct Case {
        const char* name;
        bool hostSetsFont;
        StdFont expected;
    } cases[] = {
        {"a new placement follows", false, serif},
        {"a font the host set stays", true, StdFont("DejaVu Sans Mono", 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessHost host(300, 200);
        if (c.hostSetsFont) host.control().Font(StdFont("DejaVu Sans Mono", 10));
        const std::size_t changes = host.propertyChanges().size();
        const Image before = host.snapshot();
        ASSERT_TRUE(host.setAmbientFont(serif));
        EXPECT_EQ(host.control().Font(), c.expected);
        EXPECT_EQ(host.propertyChanges().size(), changes) << "the ambient font is not a property change";
        if (!c.hostSetsFont) {
            EXPECT_NE(host.snapshot().pixels(), before.pixels()) << "laid out and repainted in the new font";
            EXPECT_EQ(host.storedProperties().find("Font"), std::string::npos)
                << "the ambient font is not stored: " << host.storedProperties();
        }
    }
}

TEST(HostLoop, AnAmbientFontTheControlWouldRefuseChangesNothing) {
    HeadlessHost host(300, 200);
    const StdFont before = host.control().Font();
    for (const StdFont& refused : {StdFont("", 10), StdFont("DejaVu Sans", 0.5), StdFont("DejaVu Sans", 601)}) {
        EXPECT_FALSE(host.setAmbientFont(refused)) << refused.Name() << " " << refused.Size();
        EXPECT_EQ(host.control().Font(), before);
    }
}

}  // namespace
}  // namespace marlwick
