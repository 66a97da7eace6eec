#include "render/TextLayout.h"

#include <cstdint>

namespace gw {

namespace {

constexpr char32_t Replacement = 0xFFFD;

struct Line {
    std::u32string text;
    float width = 0;
};

bool IsSpace(char32_t c)
{
    return c == U' ' || c == U'\t';
}

float Width(const std::u32string& text, const std::function<float(char32_t)>& advance)
{
    float w = 0;
    for (char32_t c : text) w += advance(c);
    return w;
}

// A word wider than a whole line (a web address, a folder path) is cut where the line is full,
// as many times as it takes; every part but the last becomes a line of its own.
void BreakLongWord(Line& line, float width, const std::function<float(char32_t)>& advance, std::vector<Line>& lines)
{
    while (line.width > width && line.text.size() > 1) {
        Line part;
        std::size_t cut = 0;
        while (cut < line.text.size() && (cut == 0 || part.width + advance(line.text[cut]) <= width)) {
            part.width += advance(line.text[cut]);
            ++cut;
        }
        if (cut == line.text.size()) break;
        part.text = line.text.substr(0, cut);
        lines.push_back(part);
        line.text = line.text.substr(cut);
        line.width = Width(line.text, advance);
    }
}

// Greedy wrapping of one paragraph: words move to the next line when they would cross `width`.
void Wrap(const std::u32string& paragraph, float width, const std::function<float(char32_t)>& advance,
          std::vector<Line>& lines)
{
    Line line;
    std::size_t i = 0;
    while (i < paragraph.size()) {
        std::size_t end = i;
        while (end < paragraph.size() && IsSpace(paragraph[end])) ++end;
        while (end < paragraph.size() && !IsSpace(paragraph[end])) ++end;
        const std::u32string piece = paragraph.substr(i, end - i);
        const float pieceWidth = Width(piece, advance);
        if (!line.text.empty() && line.width + pieceWidth > width) {
            lines.push_back(line);
            std::size_t lead = 0;
            while (lead < piece.size() && IsSpace(piece[lead])) ++lead;
            line.text = piece.substr(lead);
            line.width = Width(line.text, advance);
        } else {
            line.text += piece;
            line.width += pieceWidth;
        }
        BreakLongWord(line, width, advance, lines);
        i = end;
    }
    lines.push_back(line);
}

float HorizontalShare(TextAnchor a)
{
    switch (a) {
    case TextAnchor::UpperLeft: case TextAnchor::MiddleLeft: case TextAnchor::LowerLeft: return 0;
    case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight: return 1;
    default: return 0.5f;
    }
}

float VerticalShare(TextAnchor a)
{
    switch (a) {
    case TextAnchor::UpperLeft: case TextAnchor::UpperCenter: case TextAnchor::UpperRight: return 0;
    case TextAnchor::LowerLeft: case TextAnchor::LowerCenter: case TextAnchor::LowerRight: return 1;
    default: return 0.5f;
    }
}

} // namespace

std::u32string DecodeUtf8(const std::string& text)
{
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        std::size_t extra = 0;
        char32_t c = lead;
        if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            c = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            c = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            c = lead & 0x07;
        } else if (lead >= 0x80) {
            extra = text.size();   // a stray continuation byte or an invalid lead: never valid
        }
        bool ok = i + extra < text.size();
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            const auto next = static_cast<std::uint8_t>(text[i + k]);
            ok = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        if (!ok) {
            out.push_back(Replacement);
            ++i;
            continue;
        }
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

std::vector<PlacedGlyph> LayOutText(const std::u32string& text, const TextBox& box,
                                    const std::function<float(char32_t)>& advance)
{
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) end = text.size();
        Wrap(text.substr(start, end - start), box.width, advance, lines);
        start = end + 1;
    }
    const float blockHeight = box.lineHeight * static_cast<float>(lines.size());
    const float top = box.height - (box.height - blockHeight) * VerticalShare(box.alignment);
    std::vector<PlacedGlyph> glyphs;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float pen = (box.width - line.width) * HorizontalShare(box.alignment);
        const float baseline = top - box.lineHeight * static_cast<float>(l) - box.ascent;
        for (char32_t c : line.text) {
            glyphs.push_back({c, pen, baseline});
            pen += advance(c);
        }
    }
    return glyphs;
}

} // namespace gw
