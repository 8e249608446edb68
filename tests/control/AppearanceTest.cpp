// The appearance properties through the public control: where each value
// lives, its change notification, what a write does not do, the defaults of a
// new placement, saving and reading a placement (round trips and spoiled
// storage), and what a border, a transparent back and a disabled control
// look and behave like.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "control/Control.h"
#include "control/TabulonAccess.h"
#include "marlwick/HeadlessHost.h"
#include "platform/gdi/SystemColors.h"
#include "state/GridState.h"
#include "support/GridPoints.h"
#include "support/HostFixture.h"
#include "support/PaintFixture.h"

namespace marlwick {
namespace {

using namespace std::string_literals;

// The six as a host reads them.
struct Six {
    // A colour is either 0x00BBGGRR, so that 0x000000FF is pure red, or 0x800000nn for entry nn of
    // the system colours.
    uint32_t backColor = 0;
    uint32_t foreColor = 0;
    bool enabled = false;
    StdFont font;
    int16_t backStyle = 0;
    int16_t borderStyle = 0;

    friend bool operator==(const Six&, const Six&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Six& s) {
        return out << std::hex << "{BackColor 0x" << s.backColor << ", ForeColor 0x" << s.foreColor << std::dec
                   << ", Enabled " << s.enabled << ", Font {\"" << s.font.Name() << "\" " << s.font.Size()
                   << " bold " << s.font.Bold() << " italic " << s.font.Italic() << " underline " << s.font.Underline()
                   << " strike " << s.font.Strikethrough() << " weight " << s.font.Weight() << " charset "
                   << s.font.Charset() << "}, BackStyle " << s.backStyle << ", BorderStyle " << s.borderStyle << "}";
    }
};

// The values fill Six by position, so this order must follow the order of its members.
Six readSix(const Tabulon& grid) {
    return {grid.BackColor(), grid.ForeColor(), grid.Enabled(), grid.Font(), grid.BackStyle(), grid.BorderStyle()};
}

// Goes through the public setters one by one, so a full write leaves six change notifications, not
// one.
void writeSix(Tabulon& grid, const Six& s) {
    grid.BackColor(s.backColor);
    grid.ForeColor(s.foreColor);
    grid.Enabled(s.enabled);
    grid.Font(s.font);
    grid.BackStyle(s.backStyle);
    grid.BorderStyle(s.borderStyle);
}

const StdFont kAmbient("DejaVu Sans", 8);
const Six kDefaults{0x8000000F, 0x80000012, true, kAmbient, 1, 0};

TEST(AppearanceDefaults, ANewPlacementAndAnEmptyStorageStartAtTheDefaults) {
    HeadlessHost fresh(300, 200);
    EXPECT_EQ(readSix(fresh.control()), kDefaults);
    EXPECT_EQ(fresh.storedProperties(), "") << "nothing differs from its default";
    EXPECT_TRUE(fresh.propertyChanges().empty());

    // A storage holding just a comment and blank lines has to read like an empty one.
    for (const char* stored : {"", "\n# saved with nothing set\n\n"}) {
        HeadlessHost read(300, 200, stored);
        EXPECT_EQ(readSix(read.control()), kDefaults) << stored;
        EXPECT_EQ(read.storedProperties(), "");
        EXPECT_TRUE(read.propertyChanges().empty());
    }
}

TEST(AppearanceWrite, EachValueGoesToTheSurfaceAndItsKeyToTheContainer) {
    const StdFont serif = StdFont("DejaVu Serif", 12.5).Bold(true).Italic(true).Underline(true).Strikethrough(true).Charset(2);
    const struct {
        const char* key;
        std::function<void(Tabulon&)> write;
        std::function<void(Six&)> expect;
        std::function<bool(HeadlessContainer&)> onSurface;
    } cases[] = {
        {"BackColor", [](Tabulon& t) { t.BackColor(0x00336699); }, [](Six& s) { s.backColor = 0x00336699; },
         [](HeadlessContainer& c) { return c.drawing().backColor() == 0x00336699u; }},
        {"BackColor", [](Tabulon& t) { t.BackColor(0x80000005); }, [](Six& s) { s.backColor = 0x80000005; },
         [](HeadlessContainer& c) { return c.drawing().backColor() == 0x80000005u; }},
        {"BackColor", [](Tabulon& t) { t.BackColor(rgb(0x33, 0x66, 0x99)); }, [](Six& s) { s.backColor = 0x00996633; },
         [](HeadlessContainer& c) { return c.drawing().backColor() == 0x00996633u; }},
        {"ForeColor", [](Tabulon& t) { t.ForeColor(systemColour(8)); }, [](Six& s) { s.foreColor = 0x80000008; },
         [](HeadlessContainer& c) { return c.drawing().foreColor() == 0x80000008u; }},
        {"ForeColor", [](Tabulon& t) { t.ForeColor(0x000000FF); }, [](Six& s) { s.foreColor = 0x000000FF; },
         [](HeadlessContainer& c) {
             return c.drawing().foreColor() == 0x000000FFu && GetTextColor(c.hDC()) == RGB(255, 0, 0);
         }},
        {"Enabled", [](Tabulon& t) { t.Enabled(false); }, [](Six& s) { s.enabled = false; },
         [](HeadlessContainer& c) { return !c.surfaceWindow().Enabled(); }},
        {"Font", [&](Tabulon& t) { t.Font(serif); }, [&](Six& s) { s.font = serif; },
         [](HeadlessContainer& c) {
             const FontDesc& f = c.drawing().font();
             return f.name == "DejaVu Serif" && f.size == 12.5 && f.weight == 700 && f.italic && f.underline &&
                    f.strikethrough && f.charset == 2;
         }},
        {"BackStyle", [](Tabulon& t) { t.BackStyle(0); }, [](Six& s) { s.backStyle = 0; },
         [](HeadlessContainer& c) { return c.drawing().backStyle() == 0; }},
        {"BorderStyle", [](Tabulon& t) { t.BorderStyle(1); }, [](Six& s) { s.borderStyle = 1; },
         [](HeadlessContainer& c) {
             return c.surfaceWindow().border() == 1 && c.ScaleWidth() == 298 && c.ScaleHeight() == 198;
         }},
    };
    for (const auto& c : cases) {
        HeadlessHost host(300, 200);
        c.write(host.control());
        Six expected = kDefaults;
        c.expect(expected);
        EXPECT_EQ(readSix(host.control()), expected) << c.key;
        EXPECT_TRUE(c.onSurface(TabulonAccess::container(host))) << c.key;
        EXPECT_EQ(host.propertyChanges(), std::vector<std::string>{c.key});
        c.write(host.control());
        EXPECT_EQ(host.propertyChanges(), (std::vector<std::string>{c.key, c.key})) << "the same value again";
    }
}

TEST(AppearanceWrite, AValueTheSurfaceDoesNotTakeChangesNothingAndReportsNothing) {
    const StdFont good("DejaVu Serif", 10);
    const auto font = [&](std::function<void(StdFont&)> spoil) {
        StdFont f = good;
        spoil(f);
        return [f](Tabulon& t) { t.Font(f); };
    };
    const struct {
        const char* what;
        std::function<void(Tabulon&)> write;
    } cases[] = {
        {"an unused system colour index", [](Tabulon& t) { t.BackColor(0x80000019); }},
        {"a system colour past the table", [](Tabulon& t) { t.BackColor(0x8000001F); }},
        {"a top byte of neither 0 nor 0x80", [](Tabulon& t) { t.BackColor(0x01000000); }},
        {"all bits set", [](Tabulon& t) { t.ForeColor(0xFFFFFFFF); }},
        {"a system index past one byte", [](Tabulon& t) { t.ForeColor(0x80000112); }},
        {"font size 0", font([](StdFont& f) { f.Size(0); })},
        {"negative font size", font([](StdFont& f) { f.Size(-8); })},
        {"font size below a point", font([](StdFont& f) { f.Size(0.5); })},
        {"font size above 600 points", font([](StdFont& f) { f.Size(601); })},
        {"font size 1e300", font([](StdFont& f) { f.Size(1e300); })},
        {"font size NaN", font([](StdFont& f) { f.Size(std::nan("")); })},
        {"font size infinite", font([](StdFont& f) { f.Size(INFINITY); })},
        {"empty font name", font([](StdFont& f) { f.Name(""); })},
        {"font name with a NUL", font([](StdFont& f) { f.Name("DejaVu\0Serif"s); })},
        {"font name of 256 bytes", font([](StdFont& f) { f.Name(std::string(256, 'N')); })},
        {"negative weight", font([](StdFont& f) { f.Weight(-1); })},
        {"weight 1001", font([](StdFont& f) { f.Weight(1001); })},
        {"negative charset", font([](StdFont& f) { f.Charset(-1); })},
        {"charset 256", font([](StdFont& f) { f.Charset(256); })},
        {"back style 2", [](Tabulon& t) { t.BackStyle(2); }},
        {"back style -1", [](Tabulon& t) { t.BackStyle(-1); }},
        {"border style 2", [](Tabulon& t) { t.BorderStyle(2); }},
        {"border style 7", [](Tabulon& t) { t.BorderStyle(7); }},
    };
    HeadlessHost host(300, 200);
    for (const auto& c : cases) {
        c.write(host.control());
        EXPECT_EQ(readSix(host.control()), kDefaults) << c.what;
        EXPECT_TRUE(host.propertyChanges().empty()) << c.what;
    }

    // The limits are where they say: the font every spoilt case started from,
    // and the values at each edge, are taken.
    const StdFont edges[] = {good, StdFont("N", 1).Weight(1).Charset(255), StdFont(std::string(255, 'N'), 600).Weight(1000)};
    for (const StdFont& f : edges) {
        host.control().Font(f);
        EXPECT_EQ(readSix(host.control()).font, f) << f.Name().substr(0, 10) << " " << f.Size();
    }
    EXPECT_EQ(host.propertyChanges().size(), std::size(edges));
}

// A host changes one member of the font it read and writes it back: the
// surface's font changes in that member alone (Bold and Weight being one).
TEST(AppearanceWrite, ChangingOneMemberOfTheFontReadChangesThatMember) {
    const StdFont bold = StdFont("DejaVu Serif", 11).Bold(true);
    const StdFont styled = StdFont("DejaVu Serif", 11).Italic(true).Underline(true).Strikethrough(true).Charset(2);
    const struct {
        const char* what;
        StdFont start;
        std::function<void(StdFont&)> change;
        std::function<void(FontDesc&)> expect;
    } cases[] = {
        {"Name", kAmbient, [](StdFont& f) { f.Name("DejaVu Serif"); }, [](FontDesc& d) { d.name = "DejaVu Serif"; }},
        {"Size", kAmbient, [](StdFont& f) { f.Size(12.5); }, [](FontDesc& d) { d.size = 12.5; }},
        {"Bold set", kAmbient, [](StdFont& f) { f.Bold(true); }, [](FontDesc& d) { d.weight = 700; }},
        {"Bold cleared", bold, [](StdFont& f) { f.Bold(false); }, [](FontDesc& d) { d.weight = 400; }},
        {"Bold set on a black font", StdFont(bold).Weight(900), [](StdFont& f) { f.Bold(true); }, [](FontDesc&) {}},
        {"Bold cleared on a light font", StdFont(kAmbient).Weight(300), [](StdFont& f) { f.Bold(false); },
         [](FontDesc&) {}},
        {"Weight up", kAmbient, [](StdFont& f) { f.Weight(600); }, [](FontDesc& d) { d.weight = 600; }},
        {"Weight to bold", kAmbient, [](StdFont& f) { f.Weight(800); }, [](FontDesc& d) { d.weight = 800; }},
        {"Weight down from bold", bold, [](StdFont& f) { f.Weight(400); }, [](FontDesc& d) { d.weight = 400; }},
        {"Weight 0 is normal", bold, [](StdFont& f) { f.Weight(0); }, [](FontDesc& d) { d.weight = 400; }},
        {"Italic set", kAmbient, [](StdFont& f) { f.Italic(true); }, [](FontDesc& d) { d.italic = true; }},
        {"Italic cleared", styled, [](StdFont& f) { f.Italic(false); }, [](FontDesc& d) { d.italic = false; }},
        {"Underline set", kAmbient, [](StdFont& f) { f.Underline(true); }, [](FontDesc& d) { d.underline = true; }},
        {"Underline cleared", styled, [](StdFont& f) { f.Underline(false); },
         [](FontDesc& d) { d.underline = false; }},
        {"Strikethrough set", kAmbient, [](StdFont& f) { f.Strikethrough(true); },
         [](FontDesc& d) { d.strikethrough = true; }},
        {"Strikethrough cleared", styled, [](StdFont& f) { f.Strikethrough(false); },
         [](FontDesc& d) { d.strikethrough = false; }},
        {"Charset", kAmbient, [](StdFont& f) { f.Charset(238); }, [](FontDesc& d) { d.charset = 238; }},
    };
    for (const auto& c : cases) {
        HeadlessHost host(300, 200);
        const FontDesc& surface = TabulonAccess::container(host).drawing().font();
        host.control().Font(c.start);
        FontDesc expected = surface;
        c.expect(expected);

        StdFont f = host.control().Font();
        c.change(f);
        host.control().Font(f);
        EXPECT_EQ(surface, expected) << c.what << ": weight " << surface.weight;
        EXPECT_EQ(host.control().Font().Bold(), expected.weight >= 700) << c.what;
    }
}

using AppearanceLayout = test::HostFixture;

TEST_F(AppearanceLayout, WritesOtherThanTheBorderNeitherLayOutNorRepaintUntilTheNextLayout) {
    const std::string lines = "a\tb\r\nc\td\r\ne\tf\r\n";
    load(lines);
    const int paintsBefore = paints();
    const int32_t rowHeight = state.m_iRowHeight;
    const Rect cells = state.m_rcCells;

    const StdFont larger("DejaVu Sans", 14);
    writeSix(grid, {0x00336699, 0x000000FF, false, larger, 0, 0});
    EXPECT_EQ(host.propertyChanges().size(), 6u) << "every write was taken";
    EXPECT_EQ(paints(), paintsBefore) << "no write repaints";
    EXPECT_EQ(state.m_iRowHeight, rowHeight) << "rows keep their height until the next layout";
    EXPECT_EQ(state.m_rcCells, cells);

    // The next layout uses the new font: the layout of a control made with it.
    grid.LayoutRectangles();
    HeadlessHost reference(600, 400);
    reference.control().Font(larger);
    ASSERT_TRUE(reference.control().OpenFile(dir.write("reference.txt", lines), eTabFormat));
    const GridState& expected = TabulonAccess::state(reference.control());
    EXPECT_GT(state.m_iRowHeight, rowHeight);
    EXPECT_EQ(state.m_iRowHeight, expected.m_iRowHeight);
    EXPECT_EQ(state.m_rcCells, expected.m_rcCells);
    EXPECT_EQ(state.m_rcHeader, expected.m_rcHeader);
    EXPECT_EQ(paints(), paintsBefore) << "a layout does not repaint either";
}

// A border changes the client area, so the control hears of it as of a
// resize: it lays out for the size inside the border and repaints.
TEST_F(AppearanceLayout, ABorderLaysOutAndRepaintsAsAResizeDoes) {
    std::string lines;
    for (int i = 0; i < 40; ++i) lines += "a\tb\tc\td\te\r\n";
    load(lines);
    for (const int16_t border : {int16_t{1}, int16_t{0}}) {
        const int paintsBefore = paints();
        grid.BorderStyle(border);
        const int32_t inner = border ? 598 : 600;
        EXPECT_EQ(paints(), paintsBefore + 1) << border;

        HeadlessHost reference(inner, border ? 398 : 400);
        ASSERT_TRUE(reference.control().OpenFile(dir.write("reference.txt", lines), eTabFormat));
        const GridState& expected = TabulonAccess::state(reference.control());
        EXPECT_EQ(state.m_rcCells, expected.m_rcCells) << border;
        EXPECT_EQ(container.VScroll1().Left(), inner - 18) << border;
        EXPECT_LE(state.m_rcCells.right, container.VScroll1().Left()) << border << ": the cells end at the bar";

        // What shows is the reference's picture, inside the border.
        const Image shown = host.snapshot();
        const Image drawn = reference.snapshot();
        int64_t differing = 0;
        for (int32_t y = 0; y < drawn.height(); ++y)
            for (int32_t x = 0; x < drawn.width(); ++x)
                if (shown.pixel(x + border, y + border) != drawn.pixel(x, y)) ++differing;
        EXPECT_EQ(differing, 0) << border;
    }
    // The same border again is no change of the client area.
    const int paintsBefore = paints();
    grid.BorderStyle(0);
    EXPECT_EQ(paints(), paintsBefore);
}

TEST(AppearanceStorage, ARoundTripKeepsEveryProperty) {
    const struct {
        const char* what;
        Six values;
        std::string text;  // what is stored, or empty to check the round trip only
    } cases[] = {
        {"every property away from its default",
         {0x00336699, 0x80000008, false, StdFont("DejaVu Serif", 11.5).Bold(true).Italic(true).Underline(true).Strikethrough(true).Charset(2), 0, 1},
         "BackColor = 0x00336699\n"
         "ForeColor = 0x80000008\n"
         "Enabled = 0\n"
         "Font {\n"
         "    Name = \"DejaVu Serif\"\n"
         "    Size = 11.5\n"
         "    Bold = 1\n"
         "    Italic = 1\n"
         "    Underline = 1\n"
         "    Strikethrough = 1\n"
         "    Charset = 2\n"
         "}\n"
         "BackStyle = 0\n"
         "BorderStyle = 1\n"},
        {"only the font's size", {0x8000000F, 0x80000012, true, StdFont("DejaVu Sans", 8.25), 1, 0},
         "Font {\n    Size = 8.25\n}\n"},
        {"a weight of its own", {0x8000000F, 0x80000012, true, StdFont("DejaVu Sans", 8).Weight(600), 1, 0},
         "Font {\n    Weight = 600\n}\n"},
        {"a bold weight of its own", {0x8000000F, 0x80000012, true, StdFont("DejaVu Sans", 8).Weight(900), 1, 0},
         "Font {\n    Bold = 1\n    Weight = 900\n}\n"},
        {"a name to escape, black and white, the largest font",
         {0x00000000, 0x00FFFFFF, true, StdFont("Quote \" back\\slash\nline \xC3\xA9", 600).Italic(true).Weight(1).Charset(255), 1, 0},
         ""},
    };
    for (const auto& c : cases) {
        HeadlessHost saved(300, 200);
        writeSix(saved.control(), c.values);
        const Six expected = c.values;
        ASSERT_EQ(readSix(saved.control()), expected) << c.what;

        const std::string text = saved.storedProperties();
        if (!c.text.empty()) {
            EXPECT_EQ(text, c.text) << c.what;
        }
        HeadlessHost read(300, 200, text);
        EXPECT_EQ(readSix(read.control()), expected) << c.what << "\n" << text;
        EXPECT_TRUE(read.propertyChanges().empty()) << c.what << ": reading notifies nothing";
        EXPECT_EQ(read.storedProperties(), text) << c.what;
        HeadlessContainer& container = TabulonAccess::container(read);
        EXPECT_EQ(container.ScaleWidth(), expected.borderStyle == 1 ? 298 : 300) << c.what;
        EXPECT_EQ(container.surfaceWindow().Enabled(), expected.enabled) << c.what;
    }
}

// The storage every spoilt case starts from: each property away from its
// default, one part per property.
struct Part {
    const char* key;
    std::string lines;
};
const std::vector<Part> kGoodParts = {
    {"BackColor", "BackColor = 0x00336699\n"},
    {"ForeColor", "ForeColor = 0x000000FF\n"},
    {"Enabled", "Enabled = 0\n"},
    {"Font", "Font {\n    Name = \"DejaVu Serif\"\n    Size = 11.5\n}\n"},
    {"BackStyle", "BackStyle = 0\n"},
    {"BorderStyle", "BorderStyle = 1\n"},
};
const StdFont kGoodFont("DejaVu Serif", 11.5);
const Six kGood{0x00336699, 0x000000FF, false, kGoodFont, 0, 1};

// Takes the inner lines with their line ends and closes the block, so a case can spoil one field
// and leave the block well formed.
std::string fontBlock(std::string_view inside) { return "Font {\n" + std::string(inside) + "}\n"; }

TEST(AppearanceStorage, ABadStoredValueLeavesThatPropertyAtItsDefaultAndTheOthersAreRead) {
    const std::string kName = "    Name = \"DejaVu Serif\"\n";
    const std::string kSize = "    Size = 11.5\n";
    const auto defaultColor = [](Six& s) { s.backColor = kDefaults.backColor; };
    const auto defaultFore = [](Six& s) { s.foreColor = kDefaults.foreColor; };
    const auto defaultEnabled = [](Six& s) { s.enabled = kDefaults.enabled; };
    const auto defaultFont = [](Six& s) { s.font = kAmbient; };
    const auto defaultSize = [](Six& s) { s.font.Size(kAmbient.Size()); };
    const auto defaultName = [](Six& s) { s.font.Name(kAmbient.Name()); };
    const auto defaultBack = [](Six& s) { s.backStyle = kDefaults.backStyle; };
    const auto defaultBorder = [](Six& s) { s.borderStyle = kDefaults.borderStyle; };
    const auto unchanged = [](Six&) {};
    const struct {
        const char* what;
        const char* key;      // the property whose lines are replaced
        std::string lines;    // in their place
        std::string appended;  // at the end of the text
        std::function<void(Six&)> expect;
    } cases[] = {
        {"wrong type: a string for a colour", "BackColor", "BackColor = \"0x00336699\"\n", "", defaultColor},
        {"wrong type: a value for the font block", "Font", "Font = 3\n", "", defaultFont},
        {"wrong type: a block for a flag", "Enabled", "Enabled {\n}\n", "", defaultEnabled},
        {"wrong type: a fraction for a style", "BackStyle", "BackStyle = 0.0\n", "", defaultBack},
        {"wrong type: a word for a font size", "Font", fontBlock(kName + "    Size = large\n"), "", defaultSize},
        {"absurd: back style 7", "BackStyle", "BackStyle = 7\n", "", defaultBack},
        {"absurd: border style -1", "BorderStyle", "BorderStyle = -1\n", "", defaultBorder},
        {"absurd: a style past 16 bits", "BorderStyle", "BorderStyle = 65537\n", "", defaultBorder},
        {"absurd: an unused system colour", "BackColor", "BackColor = 0x80000019\n", "", defaultColor},
        {"absurd: a colour past 32 bits", "ForeColor", "ForeColor = 0x1000000FF\n", "", defaultFore},
        {"absurd: a colour's top byte", "ForeColor", "ForeColor = 0x010000FF\n", "", defaultFore},
        {"absurd: flag 2", "Enabled", "Enabled = 2\n", "", defaultEnabled},
        {"absurd: font size 1e300", "Font", fontBlock(kName + "    Size = 1e300\n"), "", defaultSize},
        {"absurd: a negative font size", "Font", fontBlock(kName + "    Size = -11.5\n"), "", defaultSize},
        {"absurd: font weight 5000", "Font", fontBlock(kName + kSize + "    Weight = 5000\n"), "", unchanged},
        {"absurd: charset 300", "Font", fontBlock(kName + kSize + "    Charset = 300\n"), "", unchanged},
        {"absurd: a font name of 256 bytes", "Font", fontBlock("    Name = \"" + std::string(256, 'N') + "\"\n" + kSize),
         "", defaultName},
        {"unknown key", "BackColor", "BackColour = 0x00336699\n", "", defaultColor},
        {"unknown key: keys are case-sensitive", "BackStyle", "backstyle = 0\n", "", defaultBack},
        {"unknown key inside the font block", "Font", fontBlock(kName + kSize + "    Colour = 1\n"), "", unchanged},
        {"truncated block", "Font", "", "Font {\n" + kName + kSize, defaultFont},
        {"truncated inside a string", "Font", "", "Font {\n    Name = \"DejaVu Se", defaultFont},
        {"truncated after the key", "BorderStyle", "", "BorderStyle =", defaultBorder},
        {"garbage bytes for a value", "ForeColor", "ForeColor = \xFF\xFE\x80\n", "", defaultFore},
        {"a line of garbage bytes between the others", "BackStyle", "\x01\x02\xFF\xC0{{ }} ==\nBackStyle = 0\n", "",
         unchanged},
        {"a NUL byte after a value", "BorderStyle", "BorderStyle = 1\0\n"s, "", defaultBorder},
        {"a NUL byte in a font name", "Font", fontBlock("    Name = \"DejaVu\0Serif\"\n"s + kSize), "", defaultName},
        {"an escaped NUL in a font name", "Font", fontBlock("    Name = \"DejaVu\\x00Serif\"\n" + kSize), "", defaultName},
        {"an enormous value", "Enabled", "Enabled = " + std::string(1 << 20, '0') + "\n", "", defaultEnabled},
        {"an enormous line before a value", "BackStyle", std::string(1 << 20, 'x') + "\nBackStyle = 0\n", "",
         unchanged},
        {"two lines: the last decides", "BackColor", "BackColor = 0x00000001\nBackColor = 0x00336699\n", "", unchanged},
        {"two lines: a bad last one leaves the default", "BackStyle", "BackStyle = 0\nBackStyle = 9\n", "",
         defaultBack},
    };
    for (const auto& c : cases) {
        std::string text;
        for (const Part& part : kGoodParts) text += part.key == std::string_view(c.key) ? c.lines : part.lines;
        text += c.appended;
        Six expected = kGood;
        c.expect(expected);
        HeadlessHost host(300, 200, text);
        EXPECT_EQ(readSix(host.control()), expected) << c.what;
        EXPECT_TRUE(host.propertyChanges().empty()) << c.what;
    }

    std::string good;
    for (const Part& part : kGoodParts) good += part.lines;
    HeadlessHost host(300, 200, good);
    EXPECT_EQ(readSix(host.control()), kGood) << "the storage the cases spoil reads whole";
}

using AppearancePaint = test::PaintFixture;

TEST_F(AppearancePaint, ABorderShrinksTheClientAreaAndShowsOnTheWindowsOutermostRing) {
    load(numberedLines(30, 2));
    EXPECT_TRUE(test::framed(paint(), Rect{0, 0, 49, 46})) << "without a border the corner box starts at (0, 0)";

    grid.BorderStyle(1);
    EXPECT_EQ(container.ScaleWidth(), 598);
    EXPECT_EQ(container.ScaleHeight(), 398);
    const Image picture = host.snapshot();
    ASSERT_EQ(picture.width(), 600) << "the snapshot is the whole window";
    ASSERT_EQ(picture.height(), 400);
    const uint32_t frame = colorToPixel(GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_TRUE(test::filledWith(picture, Rect{0, 0, 600, 1}, frame));
    EXPECT_TRUE(test::filledWith(picture, Rect{0, 399, 600, 400}, frame));
    EXPECT_TRUE(test::filledWith(picture, Rect{0, 0, 1, 400}, frame));
    EXPECT_TRUE(test::filledWith(picture, Rect{599, 0, 600, 400}, frame)) << "the scroll bar stays inside";
    EXPECT_TRUE(test::framed(picture, Rect{1, 1, 50, 47})) << "the corner box starts at (1, 1)";
    EXPECT_EQ(container.VScroll1().Left() + container.VScroll1().Width(), 598) << "placed in the inner size";

    float x = -1;
    float y = -1;
    EXPECT_EQ(container.windows().windowAt(1, 1, x, y), &container.surfaceWindow());
    EXPECT_EQ(x, 0) << "client coordinates count from the first pixel inside the border";
    EXPECT_EQ(y, 0);

    grid.BorderStyle(0);
    EXPECT_EQ(container.ScaleWidth(), 600);
    EXPECT_TRUE(test::framed(host.snapshot(), Rect{0, 0, 49, 46}));
}

TEST_F(AppearancePaint, ATransparentBackShowsTheHostWindowWhereTheGridDoesNotPaint) {
    load(numberedLines(3, 2));
    const uint32_t hostColor = colorToPixel(GetSysColor(COLOR_APPWORKSPACE));
    // If the two colours were equal, the test could not tell a transparent back from an opaque
    // one.
    ASSERT_NE(hostColor, test::kBack);
    const struct {
        const char* where;
        int32_t x, y;
    } unpainted[] = {{"inside the corner box", 20, 20},
                     {"the header band past the last column", 500, 10},
                     {"the line numbers below the last line", 20, 300}};

    const Image opaque = paint();
    for (const auto& p : unpainted) EXPECT_EQ(opaque.pixel(p.x, p.y), test::kBack) << p.where;

    grid.BackStyle(0);
    // A snapshot shows what was painted last, so the old back colour is still there until paint()
    // draws again.
    EXPECT_EQ(host.snapshot().pixel(500, 10), test::kBack) << "the write does not repaint";
    const Image transparent = paint();
    for (const auto& p : unpainted) EXPECT_EQ(transparent.pixel(p.x, p.y), hostColor) << p.where;
    EXPECT_EQ(transparent.pixel(300, 200), test::kWhite) << "what the grid paints stays";
    EXPECT_TRUE(test::framed(transparent, Rect{0, 0, 49, 46}));
    // inkIn counts the pixels that differ from the given colour; 600 * 400 = 240000 is the whole
    // window.
    EXPECT_EQ(test::inkIn(transparent, Rect{0, 0, 600, 400}, test::kBack), 600 * 400)
        << "the back colour shows nowhere";

    grid.BackStyle(1);
    EXPECT_EQ(paint().pixel(500, 10), test::kBack);
}

// Counts the two events and leaves their reference arguments as they came, so recording does not
// alter how the input is handled.
struct InputRecorder : TabulonEvents {
    int mouseDowns = 0;
    int keyDowns = 0;
    void MouseDown(int16_t&, int16_t&, float&, float&) override { ++mouseDowns; }
    void KeyDown(int16_t&, int16_t&) override { ++keyDowns; }
};

using AppearanceEnabled = test::HostFixture;

TEST_F(AppearanceEnabled, ADisabledControlTakesNoInputAndItsMembersStillWork) {
    InputRecorder sink;
    host.setEventSink(&sink);
    load("a\tb\r\nc\td\r\n");
    const Rect box = test::GridPoints(grid).checkBox(1);
    const float x = static_cast<float>(box.left + box.right) / 2;
    const float y = static_cast<float>(box.top + box.bottom) / 2;
    const auto press = [&] {
        container.windows().postMouseDown(1, 0, x, y);
        container.windows().postMouseUp(1, 0, x, y);
        container.windows().postKeyDown(65, 0);
        host.pumpMessages();
    };

    press();
    ASSERT_EQ(sink.mouseDowns, 1) << "enabled, the press on the check box reaches the control";
    ASSERT_EQ(sink.keyDowns, 1);
    const bool checked = grid.GetChecked(1);

    grid.Enabled(false);
    EXPECT_FALSE(container.surfaceWindow().Enabled());
    EXPECT_FALSE(grid.Enabled());
    press();
    EXPECT_EQ(sink.mouseDowns, 1) << "disabled, nothing reaches it";
    EXPECT_EQ(sink.keyDowns, 1);
    EXPECT_EQ(grid.GetChecked(1), checked);

    grid.SelectNone();
    EXPECT_FALSE(grid.GetChecked(1));
    EXPECT_EQ(grid.CheckedRowsCount(), 0);
    EXPECT_TRUE(tryLoad("x\ty\tz\r\n"));
    EXPECT_EQ(grid.Cols(), 3);
    const int before = paints();
    grid.Refresh();
    EXPECT_EQ(paints(), before + 1);

    grid.Enabled(true);
    press();
    EXPECT_EQ(sink.mouseDowns, 2) << "enabled again, input reaches it again";
}

}  // namespace
}  // namespace marlwick
