/*
 * Checks the arithmetic that lays out a list box: which rows show, when the scroll bar appears,
 * where its parts lie and what a point hits. A geometry is built from a size, a row height, an
 * item count and a wanted top index, which it brings into range; the queries then answer from
 * those. A different top index is tested by building another geometry. Rectangles exclude their
 * right and bottom edges, so adjoining parts share a coordinate without sharing a pixel. The later
 * tests compare queries with each other instead of with fixed numbers.
 */
#include "platform/controls/ListBoxGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace marlwick {
namespace {

// The designed lists are 93 pixels high: 91 inside the frame, seven rows of
// the ambient font's 13.
constexpr Size kList1{106, 93};
constexpr int32_t kRow = 13;

// The five parts of the bar from top to bottom. The hit test goes through them to count how many
// hold a point.
const ListPart kBarParts[] = {ListPart::LineUp, ListPart::PageUp, ListPart::Thumb, ListPart::PageDown,
                              ListPart::LineDown};

// What a list of the designed size must give for a number of items, with the top index at 0.
struct FitCase {
    int32_t count;
    bool bar;
    int32_t maxTop;
    Rect itemArea;
};

// The bar takes 17 pixels from the right of the item area, moving its edge from 105 to 88. The
// last top index is the count less the seven rows of a page: 8 items give 1, and 100 give 93.
TEST(ListBoxGeometry, TheBarShowsOnlyWhenTheItemsOverflowTheRows) {
    const FitCase cases[] = {
        {0, false, 0, {1, 1, 105, 92}},
        {1, false, 0, {1, 1, 105, 92}},
        {7, false, 0, {1, 1, 105, 92}},  // exactly as many as fit
        {8, true, 1, {1, 1, 88, 92}},
        {100, true, 93, {1, 1, 88, 92}},
    };
    for (const FitCase& c : cases) {
        const ListBoxGeometry geo(kList1, kRow, c.count, 0);
        EXPECT_EQ(geo.pageRows(), 7) << c.count;
        EXPECT_EQ(geo.hasScrollBar(), c.bar) << c.count;
        EXPECT_EQ(geo.maxTopIndex(), c.maxTop) << c.count;
        EXPECT_EQ(geo.itemArea(), c.itemArea) << c.count;
        EXPECT_EQ(geo.scrollBarRect(), c.bar ? (Rect{88, 1, 105, 92}) : Rect{}) << c.count;
    }
}

// With top index 5, item i starts at 1 + 13 * (i - 5), so item 11 starts at 79 and ends at 92,
// where the frame begins. Items outside the rows get an empty rectangle.
TEST(ListBoxGeometry, RowsRunFromTheTopIndexAndStopAtTheFrame) {
    const ListBoxGeometry geo(kList1, kRow, 20, 5);
    EXPECT_EQ(geo.itemRect(4), Rect{}) << "above the rows";
    EXPECT_EQ(geo.itemRect(5), (Rect{1, 1, 88, 14}));
    EXPECT_EQ(geo.itemRect(11), (Rect{1, 79, 88, 92}));
    EXPECT_EQ(geo.itemRect(12), Rect{}) << "below the rows";

    // Five pixels more: an eighth row shows in part, cut at the frame, and a
    // page is still the seven wholly shown.
    const ListBoxGeometry taller({106, 98}, kRow, 20, 0);
    // 98 pixels leave 96 inside the frame, which is seven rows of 13 and 5 pixels over. The
    // partial row can be hit but does not count towards the page.
    EXPECT_EQ(taller.pageRows(), 7);
    EXPECT_EQ(taller.itemRect(7), (Rect{1, 92, 88, 97}));
    EXPECT_EQ(taller.hit({40, 96}), (ListHit{ListPart::Item, 7}));
    EXPECT_EQ(taller.topIndexShowing(7), 1) << "shown in part: scrolled to be the last whole row";
}

// The top index is limited to 0 through the count less a page, here 20 - 7 = 13.
TEST(ListBoxGeometry, TopIndexIsKeptInRangeAndFollowsAnItemShown) {
    EXPECT_EQ(ListBoxGeometry(kList1, kRow, 20, 99).topIndex(), 13) << "the last page stays full";
    EXPECT_EQ(ListBoxGeometry(kList1, kRow, 20, -4).topIndex(), 0);
    EXPECT_EQ(ListBoxGeometry(kList1, kRow, 5, 3).topIndex(), 0) << "all the items fit";

    // topIndexShowing moves as little as it can. Items 5 to 11 are visible and leave it at 5,
    // while item 12 needs 12 - 7 + 1 = 6.
    const ListBoxGeometry geo(kList1, kRow, 20, 5);
    EXPECT_EQ(geo.topIndexShowing(5), 5);
    EXPECT_EQ(geo.topIndexShowing(11), 5) << "shown already";
    EXPECT_EQ(geo.topIndexShowing(12), 6) << "below: becomes the last shown";
    EXPECT_EQ(geo.topIndexShowing(19), 13);
    EXPECT_EQ(geo.topIndexShowing(4), 4) << "above: becomes the first shown";
    EXPECT_EQ(geo.topIndexShowing(0), 0);
}

TEST(ListBoxGeometry, TheThumbIsAsLongAsThePageIsOfTheItems) {
    // Arrows of 17 x 17 at both ends leave a track of 57 pixels, 18 to 75.
    const ListBoxGeometry eight(kList1, kRow, 8, 0);
    EXPECT_EQ(eight.barPartRect(ListPart::LineUp), (Rect{88, 1, 105, 18}));
    EXPECT_EQ(eight.barPartRect(ListPart::LineDown), (Rect{88, 75, 105, 92}));
    // 57 * 7 / 8 is 49.875, rounded down to 49, so the thumb runs from 18 to 67. That leaves 8
    // pixels of travel, which is why it starts at 26 for the last top index.
    EXPECT_EQ(eight.barPartRect(ListPart::Thumb), (Rect{88, 18, 105, 67})) << "57 * 7 / 8";
    EXPECT_EQ(eight.barPartRect(ListPart::PageUp).isEmpty(), true);
    EXPECT_EQ(eight.barPartRect(ListPart::PageDown), (Rect{88, 67, 105, 75}));
    EXPECT_EQ(ListBoxGeometry(kList1, kRow, 8, 1).barPartRect(ListPart::Thumb), (Rect{88, 26, 105, 75}))
        << "at the last top index the thumb ends where the track does";

    const ListBoxGeometry many(kList1, kRow, 100000, 0);
    // In proportion the thumb would be 57 * 7 / 100000, less than a pixel, so the minimum length
    // applies.
    EXPECT_EQ(many.barPartRect(ListPart::Thumb).height64(), ListBoxGeometry::kMinThumb);

    // A bar too short for a thumb keeps its arrows only.
    const ListBoxGeometry shortBar({106, 40}, kRow, 8, 0);
    // 38 pixels inside the frame less two arrows of 17 leave a track of 4, from 18 to 22.
    EXPECT_EQ(shortBar.barPartRect(ListPart::LineUp), (Rect{88, 1, 105, 18}));
    EXPECT_EQ(shortBar.barPartRect(ListPart::LineDown), (Rect{88, 22, 105, 39}));
    for (ListPart part : {ListPart::Thumb, ListPart::PageUp, ListPart::PageDown})
        EXPECT_TRUE(shortBar.barPartRect(part).isEmpty());
}

// Every pixel (and one ring outside) is named by the part whose rectangle
// holds it, and the bar's parts never overlap.
TEST(ListBoxGeometry, HitNamesThePartWhoseRectangleHoldsThePoint) {
    // The sizes include the awkward ones: an empty list, a partly shown last row, a bar with no
    // room for a thumb, a very narrow list and one with a single pixel inside its frame.
    const ListBoxGeometry geometries[] = {
        {kList1, kRow, 0, 0},     {kList1, kRow, 3, 0},      {kList1, kRow, 7, 0},
        {kList1, kRow, 8, 1},     {kList1, kRow, 100, 40},   {kList1, kRow, 100, 93},
        {{134, 98}, kRow, 12, 2}, {{106, 40}, kRow, 9, 0},   {{20, 93}, 20, 30, 3},
        {{3, 3}, kRow, 5, 0},
    };
    for (const ListBoxGeometry& geo : geometries) {
        const Rect b = geo.bounds();
        // The bounds exclude their right and bottom edges, so running up to and including them
        // covers the ring just outside.
        for (int32_t y = b.top - 1; y <= b.bottom; ++y) {
            for (int32_t x = b.left - 1; x <= b.right; ++x) {
                const Point p{x, y};
                const ListHit hit = geo.hit(p);
                int inParts = 0;
                for (ListPart part : kBarParts) inParts += geo.barPartRect(part).contains(p) ? 1 : 0;
                ASSERT_LE(inParts, 1) << x << "," << y;
                switch (hit.part) {
                    case ListPart::Item:
                        ASSERT_TRUE(geo.itemRect(hit.item).contains(p)) << x << "," << y;
                        break;
                    case ListPart::Empty:
                        ASSERT_TRUE(geo.itemArea().contains(p)) << x << "," << y;
                        // Empty is right only where the row under the point lies past the last
                        // item. With 3 items and y at 40, (40 - 1) / 13 + 0 is 3, which is not
                        // below the count.
                        ASSERT_GE(static_cast<int64_t>(y - geo.itemArea().top) / geo.itemHeight() + geo.topIndex(),
                                  geo.count())
                            << x << "," << y;
                        break;
                    case ListPart::None:
                        ASSERT_EQ(inParts, 0) << x << "," << y;
                        ASSERT_FALSE(geo.itemArea().contains(p)) << x << "," << y;
                        break;
                    default:
                        ASSERT_TRUE(geo.barPartRect(hit.part).contains(p)) << x << "," << y;
                        break;
                }
            }
        }
    }
}

// Dragging the thumb to where a top index puts it gives that index back; with
// more top indices than pixels, every pixel of the thumb's travel is reached.
TEST(ListBoxGeometry, ThumbPositionAndTopIndexUndoEachOther) {
    // The counts lie on both sides of the point where top indices outnumber the pixels of travel,
    // so both branches below are run.
    for (int32_t count : {8, 20, 56, 57, 300, 100000}) {
        const ListBoxGeometry first(kList1, kRow, count, 0);
        const int32_t maxTop = first.maxTopIndex();
        const int32_t start = first.barPartRect(ListPart::Thumb).top;
        // The end of the travel is read from a geometry at the last top index, since the thumb's
        // position depends on the index it was built with.
        const int32_t end = ListBoxGeometry(kList1, kRow, count, maxTop).barPartRect(ListPart::Thumb).top;
        ASSERT_GT(end, start) << count;
        // With enough pixels each index has a thumb place of its own, and going from index to
        // pixel and back must be exact.
        if (maxTop <= end - start) {
            for (int32_t top = 0; top <= maxTop; ++top) {
                const ListBoxGeometry geo(kList1, kRow, count, top);
                ASSERT_EQ(geo.topIndexForThumb(geo.barPartRect(ListPart::Thumb).top), top) << count;
            }
        } else {
            // Here several indices share a pixel, so the way from index to pixel and back cannot
            // be exact. The check goes from pixel to index to pixel instead.
            for (int32_t edge = start; edge <= end; ++edge) {
                const ListBoxGeometry at(kList1, kRow, count, first.topIndexForThumb(edge));
                ASSERT_EQ(at.barPartRect(ListPart::Thumb).top, edge) << count;
            }
        }
        EXPECT_EQ(first.topIndexForThumb(start - 30), 0) << "dragged above the track";
        EXPECT_EQ(first.topIndexForThumb(end + 30), maxTop) << "dragged below the track";
    }
}

}  // namespace
}  // namespace marlwick
