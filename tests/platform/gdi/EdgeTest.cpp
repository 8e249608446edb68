#include <gtest/gtest.h>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiFixture.h"

namespace marlwick::test {
namespace {

class Edges : public GdiTest {};

TEST_F(Edges, CellFrameIsAOnePixelFlatOutline) {
    // The pair of calls the grid outlines its header and side cells with,
    // flags passed as 16-bit values sign-extended to 32 bits.
    Canvas c(6, 5);
    RECT r{1, 1, 6, 4};
    EXPECT_TRUE(DrawEdge(c.dc, &r, BDR_RAISEDINNER, 0xFFFF8003));
    EXPECT_EQ(c.art(),
              "......\n"
              ".GGGG.\n"
              ".G....\n"
              "......\n"
              "......\n")
        << "top and left stop short of the far corners";
    EXPECT_TRUE(DrawEdge(c.dc, &r, BDR_RAISEDOUTER, 0xFFFF800C));
    EXPECT_EQ(c.art(),
              "......\n"
              ".GGGGG\n"
              ".G...G\n"
              ".GGGGG\n"
              "......\n");
    EXPECT_EQ(r, (RECT{1, 1, 6, 4})) << "without BF_ADJUST the rectangle is kept";
}

TEST_F(Edges, RaisedEdgeHasLightTopLeftAndDarkBottomRight) {
    Canvas c(5, 5);
    RECT r{0, 0, 5, 5};
    EXPECT_TRUE(DrawEdge(c.dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST));
    // Outer: 3D light (not in the legend: '?') over 3D dark shadow (black);
    // inner: highlight (white) over shadow (grey); middle: button face.
    EXPECT_EQ(c.art(),
              "????#\n"
              "?WWG#\n"
              "?WgG#\n"
              "?GGG#\n"
              "#####\n");
    EXPECT_EQ(r, (RECT{2, 2, 3, 3}));
}

TEST_F(Edges, EmptyRectangleDrawsNothing) {
    Canvas c(3, 3);
    RECT r{2, 2, 1, 1};
    EXPECT_TRUE(DrawEdge(c.dc, &r, EDGE_SUNKEN, BF_RECT));
    EXPECT_EQ(c.art(), "...\n...\n...\n");
    EXPECT_FALSE(DrawEdge(c.dc, nullptr, EDGE_SUNKEN, BF_RECT));
}

}  // namespace
}  // namespace marlwick::test
