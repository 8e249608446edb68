// The members an embedder has beside the automation interface's: one
// column's mapping set as its field list sets it, the number of rows, and
// where a cell is drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/GridState.h"
#include "support/PaintFixture.h"

namespace marlwick::test {
namespace {

const char* const kEmployees = "G1\tMary Smith\tW7\t1234567T\r\nG2\tTom Brown\tW9\t7654321X";

class EmbedderApiTest : public PaintFixture {
protected:
    // Three lines whose column 1 holds works numbers, matched by them.
    void loadMatchable() {
        load("a\tW9\t1.00\r\nb\tW7\t2.00\r\nc\tW8\t3.00\r\n");
        grid.SetEmpList(kEmployees);
        grid.MatchWith(eWorksNo);
    }
    std::vector<std::string> matchedNames() const {
        std::vector<std::string> names;
        for (int32_t line = 0; line <= grid.Rows(); ++line)
            names.push_back(*grid.GetEmployeeDataForLine(line, EmpName).asString());
        return names;
    }
};

TEST_F(EmbedderApiTest, SetFieldMappingForColStoresShowsAndMatchesAsTheFieldListDoes) {
    loadMatchable();
    const Image unmapped = paint();
    const int before = paints();
    ASSERT_TRUE(grid.SetFieldMappingForCol(2, "Gross"));
    EXPECT_EQ(grid.GetAllFieldMappings(), "(Ignore)\t(Ignore)\tGross");
    EXPECT_EQ(paints(), before) << "only the header band is drawn";
    // The mapping boxes are filled before their names are drawn, so drawn
    // again they are what a whole paint gives.
    const Image band = surfaceOnly();
    const Rect boxes = g.m_rcMapStrip;
    EXPECT_FALSE(sameIn(band, unmapped, boxes)) << "the new name is drawn";
    EXPECT_TRUE(sameIn(band, paint(), boxes)) << "as a whole paint draws it";
    EXPECT_EQ(matchedNames(), (std::vector<std::string>{"", "", ""})) << "another field matches nothing again";

    // A key field's name matches every line again, replacing a match by hand.
    ASSERT_TRUE(grid.SetFieldMappingForCol(1, "Works No"));
    EXPECT_EQ(matchedNames(), (std::vector<std::string>{"Tom Brown", "Mary Smith", ""}));
    state.m_iEmpMatch[2] = 1;
    ASSERT_TRUE(grid.SetFieldMappingForCol(0, "Employee"));
    EXPECT_EQ(matchedNames(), (std::vector<std::string>{"Tom Brown", "Mary Smith", "Mary Smith"}))
        << "a name that is no key field leaves the matches";
    ASSERT_TRUE(grid.SetFieldMappingForCol(1, "Works No"));
    EXPECT_EQ(matchedNames()[2], "") << "the key field again: matched anew";

    // Any other name is stored as it stands, the empty one and "(Ignore)" too.
    EXPECT_TRUE(grid.SetFieldMappingForCol(0, ""));
    EXPECT_TRUE(grid.SetFieldMappingForCol(2, "(Ignore)"));
    EXPECT_TRUE(grid.SetFieldMappingForCol(1, " works no "));
    EXPECT_EQ(grid.GetAllFieldMappings(), "\t works no \t(Ignore)");
    EXPECT_EQ(grid.GetFieldMappingForCol(Variant(1)), " works no ");

    // A name that is no UTF-8 is read as SetAllFieldMappings reads its string.
    grid.SetAllFieldMappings("Caf\xE9\tx\ty");
    const std::string asTheStringReadsIt = grid.GetFieldMappingForCol(Variant(0));
    ASSERT_NE(asTheStringReadsIt, "Caf\xE9");
    EXPECT_TRUE(grid.SetFieldMappingForCol(2, "Caf\xE9"));
    EXPECT_EQ(grid.GetFieldMappingForCol(Variant(2)), asTheStringReadsIt);
}

TEST_F(EmbedderApiTest, SetFieldMappingForColAnnouncesTheColumnItChanged) {
    loadMatchable();
    std::vector<GridChanges> heard;
    host.setChangeListener([&](const GridChanges& c) { heard.push_back(c); });
    ASSERT_TRUE(grid.SetFieldMappingForCol(2, "Gross"));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].mappings.runs(), (std::vector<IndexSet::Run>{{2, 2}}));
    EXPECT_TRUE(heard[0].matches.empty());

    ASSERT_TRUE(grid.SetFieldMappingForCol(1, "Works No"));
    ASSERT_EQ(heard.size(), 2u) << "the mapping and the matches it brought, in one";
    EXPECT_EQ(heard[1].mappings.runs(), (std::vector<IndexSet::Run>{{1, 1}}));
    EXPECT_TRUE(heard[1].matchedByRun);

    EXPECT_TRUE(grid.SetFieldMappingForCol(2, "Gross")) << "the name it has";
    EXPECT_FALSE(grid.SetFieldMappingForCol(7, "Gross"));
    EXPECT_EQ(heard.size(), 2u) << "nothing changed, nothing announced";
    host.setChangeListener({});
}

TEST_F(EmbedderApiTest, SetFieldMappingForColRefusesWhatTheMappingStringCannotHold) {
    EXPECT_FALSE(grid.SetFieldMappingForCol(0, "Gross")) << "before a load there is no mapping";
    EXPECT_EQ(grid.GetAllFieldMappings(), "");
    loadMatchable();
    grid.SetAllFieldMappings("Works No\tName\tGross\tPPS No");  // one entry past the file's columns
    paint();
    const int before = paints();
    const Image picture = surfaceOnly();
    struct Case {
        int32_t col;
        const char* field;
    };
    const Case refused[] = {{-1, "Gross"}, {4, "Gross"}, {1 << 30, "Gross"}, {0, "Works\tNo"}, {1, "\t"}};
    for (const Case& c : refused) {
        EXPECT_FALSE(grid.SetFieldMappingForCol(c.col, c.field)) << c.col << " " << c.field;
        EXPECT_EQ(grid.GetAllFieldMappings(), "Works No\tName\tGross\tPPS No") << c.col << " " << c.field;
    }
    EXPECT_EQ(paints(), before);
    EXPECT_TRUE(sameIn(surfaceOnly(), picture, Rect{0, 0, 600, 400})) << "a refusal draws nothing";
    EXPECT_TRUE(grid.SetFieldMappingForCol(3, "Net")) << "an entry past the file's columns is a mapping";
    EXPECT_EQ(grid.GetAllFieldMappings(), "Works No\tName\tGross\tNet");
}

TEST_F(EmbedderApiTest, RowCountIsTheRowsOnceAFileIsLoaded) {
    EXPECT_EQ(grid.RowCount(), 0) << "before a load";
    struct Case {
        const char* file;
        int32_t rows;
    };
    const Case cases[] = {
        {"a\tb\r\nc\td\r\ne\r\n", 3},
        {"one line, no line end", 1},
        {"\r\n\r\n", 2},  // lines without a field
        {"", 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(tryLoad(c.file)) << c.file;
        EXPECT_EQ(grid.RowCount(), c.rows) << c.file;
        EXPECT_EQ(grid.RowCount(), grid.Rows() + 1) << c.file;
    }
    load("h1\th2\r\nx\ty\r\n");
    grid.HasHeaders(true);
    EXPECT_EQ(grid.RowCount(), 2) << "the header line is a row";
}

// 40 lines of 8 columns: both bars are needed, so the data area ends at
// x 582 and y 382; rows are 23 high from y 46, columns 105 wide from x 190.
TEST_F(EmbedderApiTest, CellRectIsWhereTheCellIsDrawnAndWhatHitTestFindsThere) {
    load(numberedLines(40, 8));
    paint();
    struct Case {
        int32_t row, col;
        PixelRect rect;
    };
    std::vector<Case> cases = {
        {0, 0, {190, 46, 105, 23}},
        {1, 2, {400, 69, 105, 23}},
        {0, 3, {505, 46, 77, 23}},   // cut off by the vertical bar
        {14, 0, {190, 368, 105, 14}},  // cut off by the horizontal bar
        {15, 0, {}},                 // below the data area
        {0, 4, {}},                  // right of it
        {-1, 0, {}},
        {0, -1, {}},
        {40, 0, {}},  // past the last line
        {0, 8, {}},   // past the last column
    };
    const auto check = [&](const char* when) {
        for (const Case& c : cases) {
            const PixelRect r = grid.CellRect(c.row, c.col);
            EXPECT_EQ(r, c.rect) << when << ": " << c.row << ", " << c.col;
            if (r.empty()) continue;
            for (const auto& [x, y] : {std::pair{r.left, r.top}, std::pair{r.left + r.width - 1, r.top + r.height - 1}}) {
                const TabulonHit hit = grid.HitTest(static_cast<float>(x), static_cast<float>(y));
                EXPECT_EQ(hit.part, TabulonPart::Cell) << when << ": " << x << ", " << y;
                EXPECT_EQ(hit.line, c.row) << when << ": " << x << ", " << y;
                EXPECT_EQ(hit.column, c.col) << when << ": " << x << ", " << y;
            }
        }
    };
    check("at the top");

    // Scrolled by three lines and two columns, the same cells lie that far
    // on; a header line is never shown in the body.
    container.VScroll1().Value(3);
    container.HScroll1().Value(2);
    for (Case& c : cases) {
        if (c.rect.empty()) continue;
        c.row += 3;
        c.col += 2;
    }
    check("scrolled");
    EXPECT_EQ(grid.CellRect(2, 2), PixelRect{}) << "scrolled away";
    grid.HasHeaders(true);
    EXPECT_EQ(grid.CellRect(0, 2), PixelRect{}) << "the header line";

    // A column given its own width moves those after it.
    grid.ColumnWidth(2, 50);
    EXPECT_EQ(grid.CellRect(1, 3), (PixelRect{240, 46, 105, 23}));
}

TEST_F(EmbedderApiTest, CellRectBeforeALoadIsEmpty) {
    paint();
    EXPECT_EQ(grid.CellRect(0, 0), PixelRect{});
    EXPECT_EQ(grid.RowCount(), 0);
}

}  // namespace
}  // namespace marlwick::test
