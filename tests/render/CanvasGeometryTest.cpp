/*
 * Checks the pure geometry behind canvas drawing, without a renderer. FillShape returns a flat
 * list of triangles in a unit square with y upwards; Area and Covers measure that list, so the
 * tests do not depend on how the shape is cut up. LayOutText returns glyphs with a pen position
 * and a baseline; Unit makes every character one wide and Row gathers a line back into a string by
 * its baseline.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "render/FillShape.h"
#include "render/TextLayout.h"

namespace gw {
namespace {

// Adds absolute areas, so the winding of a triangle does not matter, while overlapping triangles
// count twice and push the sum above the expected share. The corners (0,0), (1,0), (0,1) give 0.5.
float Area(const std::vector<Vector2>& triangles)
{
    float area = 0;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vector2 a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

bool Covers(const std::vector<Vector2>& triangles, Vector2 p)
{
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vector2 a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // Positive when p lies left of the line from u to v, negative when right of it. A point in
        // a triangle never sees both signs, whichever way the corners run; a zero means it is on
        // an edge line and does not rule it out.
        const auto side = [&](Vector2 u, Vector2 v) { return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x); };
        const float d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
        const bool negative = d1 < 0 || d2 < 0 || d3 < 0, positive = d1 > 0 || d2 > 0 || d3 > 0;
        if (!(negative && positive)) return true;
    }
    return false;
}

TEST(FillShape, CoversTheShareItShowsAndNothingElse)
{
    struct Case {
        const char* name;
        ImageFill fill;
        float amount;
        bool clockwise;
        float area;
        Vector2 inside, outside;
    };
    // The dial shares are whole eighths because there a sweep by angle covers exactly its share of
    // a square; a tenth of a turn would cover about 0.091. Amounts below 0 and above 1 count as 0
    // and 1, and an image with no fill mode ignores its amount.
    const Case cases[] = {
        {"whole", ImageFill::None, 0.3f, true, 1, {0.9f, 0.9f}, {2, 2}},
        {"bar from the left", ImageFill::Horizontal, 0.25f, true, 0.25f, {0.2f, 0.5f}, {0.3f, 0.5f}},
        {"bar from the bottom", ImageFill::Vertical, 0.75f, true, 0.75f, {0.5f, 0.7f}, {0.5f, 0.8f}},
        {"empty", ImageFill::Horizontal, -0.5f, true, 0, {2, 2}, {0.01f, 0.5f}},
        {"overfull", ImageFill::Vertical, 1.5f, true, 1, {0.5f, 0.99f}, {2, 2}},
        {"dial, a quarter", ImageFill::Radial360, 0.25f, true, 0.25f, {0.75f, 0.75f}, {0.25f, 0.75f}},
        {"dial, an eighth", ImageFill::Radial360, 0.125f, true, 0.125f, {0.6f, 0.9f}, {0.9f, 0.6f}},
        {"dial, half", ImageFill::Radial360, 0.5f, true, 0.5f, {0.75f, 0.1f}, {0.25f, 0.5f}},
        {"dial, a quarter anticlockwise", ImageFill::Radial360, 0.25f, false, 0.25f, {0.25f, 0.75f}, {0.75f, 0.75f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Vector2> shape = FillShape(c.fill, c.amount, c.clockwise);
        EXPECT_NEAR(Area(shape), c.area, 1e-4f);
        // The point (2, 2) in the table means there is nothing to probe: a full shape has no
        // outside in the square, an empty one no inside.
        if (c.inside.x <= 1) {
            EXPECT_TRUE(Covers(shape, c.inside));
        }
        if (c.outside.x <= 1) {
            EXPECT_FALSE(Covers(shape, c.outside));
        }
    }
}

// Every character one unit wide, so widths are counts.
float Unit(char32_t)
{
    return 1;
}

std::string Row(const std::vector<PlacedGlyph>& glyphs, float baseline)
{
    std::string row;
    for (const PlacedGlyph& g : glyphs) {
        // Exact comparison works because the tests use whole numbers for box and line sizes. The
        // cast to char limits this helper to ASCII text.
        if (g.baselineY == baseline) row += static_cast<char>(g.codepoint);
    }
    return row;
}

TEST(TextLayout, WrapsWordsAtTheWidthAndBreaksAtNewlines)
{
    TextBox box{10, 40, 10, 8, TextAnchor::UpperLeft};
    // The first line fills the width of 10 exactly and still fits. The space at the wrap and the
    // newline must not turn up in either row.
    const auto glyphs = LayOutText(DecodeUtf8("Gold coins are\nyours"), box, Unit);
    // Lines from the top: baselines at 40 - 8, then one line height lower each.
    EXPECT_EQ(Row(glyphs, 32), "Gold coins");
    EXPECT_EQ(Row(glyphs, 22), "are");
    EXPECT_EQ(Row(glyphs, 12), "yours");
    EXPECT_EQ(glyphs.front().penX, 0);
}

// An address is one long word: it is cut where the line is full, never left running past the box.
TEST(TextLayout, CutsAWordWiderThanTheBoxWhereTheLineIsFull)
{
    TextBox box{10, 40, 10, 8, TextAnchor::UpperLeft};
    // The long word has 19 characters: it starts on a fresh line, is cut after 10, and leaves 9. A
    // space and the last word would make 13, so that word wraps as well.
    const auto glyphs = LayOutText(DecodeUtf8("Go to https://example/a/b now"), box, Unit);
    EXPECT_EQ(Row(glyphs, 32), "Go to");
    EXPECT_EQ(Row(glyphs, 22), "https://ex");
    EXPECT_EQ(Row(glyphs, 12), "ample/a/b");
    EXPECT_EQ(Row(glyphs, 2), "now");
    for (const PlacedGlyph& g : glyphs) EXPECT_LE(g.penX + 1, box.width) << static_cast<char>(g.codepoint);
}

// Middle centre, traced: (10 - 4) / 2 puts the pen at 3; the block's top is at 20, half the spare
// 20 below the box's top, and the ascent of 8 brings the baseline to 12.
TEST(TextLayout, AlignsTheBlockAndEachLineInTheBox)
{
    struct Case {
        const char* name;
        TextAnchor anchor;
        float firstPenX;
        float baseline;
    };
    // A 4-wide, one-line text in a 10 x 30 box with lines 10 high and ascent 8.
    const Case cases[] = {
        {"upper left", TextAnchor::UpperLeft, 0, 22},
        {"middle centre", TextAnchor::MiddleCenter, 3, 12},
        {"lower right", TextAnchor::LowerRight, 6, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextBox box{10, 30, 10, 8, c.anchor};
        const auto glyphs = LayOutText(DecodeUtf8("Wave"), box, Unit);
        ASSERT_EQ(glyphs.size(), 4u);
        EXPECT_EQ(glyphs[0].penX, c.firstPenX);
        EXPECT_EQ(glyphs[0].baselineY, c.baseline);
    }
}

TEST(TextLayout, DecodesUtf8AndReplacesBrokenBytes)
{
    // Covers sequences of one to four bytes. Below, a lead byte cut off by the end of the text and
    // a continuation byte without a lead each become one replacement character, and the letter
    // beside them survives.
    EXPECT_EQ(DecodeUtf8("W\xc3\xa4lle \xe2\x82\xac\xf0\x9f\x8f\xb0"), U"W\u00e4lle \u20ac\U0001F3F0");
    EXPECT_EQ(DecodeUtf8("a\xc3"), U"a\uFFFD");
    EXPECT_EQ(DecodeUtf8("\x80z"), U"\uFFFDz");
}

} // namespace
} // namespace gw
