/*
 * Turns UTF-8 into positioned glyphs inside a rectangle. The string is decoded and each character
 * measured once, in ems; line breaking and placement then run on those measures at a given size,
 * so best fit can try many sizes without asking the fonts again. The working buffers are shared by
 * all calls, so two layouts must not run at the same time.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace eng {

// The vectors keep their capacity for the next layout. `atlasGeneration` can stay as it is,
// because new glyphs start with null atlas pointers.
void TextLayout::Clear() {
    glyphs.clear();
    lines.clear();
    fontSize = 0;
    width = height = 0;
    missing = 0;
    truncated = false;
    brokeWord = false;
    fits = true;
}

// The lead byte gives the length and the top bits, and each further byte adds six. E2 82 AC starts
// as 2, becomes 0x82, then 0x20AC.
void DecodeUtf8(std::string_view s, std::vector<uint32_t>& out) {
    out.clear();
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    size_t n = s.size(), i = 0;
    while (i < n) {
        unsigned c = p[i];
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // A stray continuation byte, or a sequence cut off by the end of the string, lands here
        // before any byte past the end is read.
        if (len == 0 || i + len > n) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned cc = p[i + k];
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past the last plane are not text.
        static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        // Only one byte is skipped on failure, so valid text right after a broken lead byte is
        // kept. The overlong pair C0 80 therefore yields two replacement characters.
        if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
}

namespace {

struct Char {
    uint32_t cp;
    GlyphRef ref;
    float adv;   // ems
    float kern;  // ems, against the previous character
};

// The no-break space 0xA0 is missing on purpose of the line breaker: it counts as invisible below,
// but offers no break.
bool IsSpace(uint32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || (c >= 0x2000 && c <= 0x200B); }
bool IsInvisible(uint32_t c) { return IsSpace(c) || c == 0xA0 || c < 0x20 || c == 0xFEFF; }

// Covers kana, Hangul syllables and full-width forms as well as ideographs; a line may break on
// either side of these without a space.
bool IsCjk(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Katakana spell borrowed words, written without spaces: a run of them is one word, and a line
// breaks only around it, never inside (the middle dot between two such words is a break).
bool IsKatakana(uint32_t c) { return (c >= 0x30A1 && c <= 0x30FA) || c == 0x30FC || (c >= 0xFF66 && c <= 0xFF9F); }

// Closing punctuation and small kana never start a line; opening brackets never end one.
bool NoLineStart(uint32_t c) {
    static const uint32_t k[] = {')',    ']',    '}',    '.',    ',',    ':',    ';',    '!',    '?',    '%',    0x3001,
                                 0x3002, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF01, 0xFF1F, 0xFF09, 0x300D, 0x300F, 0x3011,
                                 0x3009, 0x300B, 0x3015, 0x30FC, 0x3005, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063,
                                 0x3083, 0x3085, 0x3087, 0x308E, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3,
                                 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6, 0xFF5D, 0xFF3D};
    return std::find(std::begin(k), std::end(k), c) != std::end(k);
}
// Both lists are asked only where one of the two neighbours is CJK. Between Latin characters a
// break needs a space anyway.
bool NoLineEnd(uint32_t c) {
    static const uint32_t k[] = {'(', '[', '{', 0xFF08, 0x300C, 0x300E, 0x3010, 0x3008, 0x300A, 0x3014, 0xFF5B, 0xFF3B};
    return std::find(std::begin(k), std::end(k), c) != std::end(k);
}

struct Scratch {
    std::vector<uint32_t> cps;
    std::vector<Char> chars;
    std::vector<std::pair<int, int>> ranges;
};
Scratch& S() {
    static Scratch s;
    return s;
}

// Returns true when a word had to be split because no break opportunity was left on the line.
bool BreakLines(const std::vector<Char>& chars, bool wrap, float maxWidth, std::vector<std::pair<int, int>>& ranges) {
    ranges.clear();
    bool broke = false;
    const int n = static_cast<int>(chars.size());
    int start = 0, breakAt = -1;
    float x = 0;
    // Widths are in ems. Take "ab cd" with every character 1 wide and a limit of 4: the space sets
    // `breakAt` to 3, `c` fills the line to 4, and `d` would make 5. The line [0,3) is stored, `c`
    // is carried over with x = 1, and the last line is [3,5).
    for (int i = 0; i < n; ++i) {
        const Char& c = chars[i];
        if (c.cp == '\n') {
            ranges.emplace_back(start, i);
            start = i + 1;
            x = 0;
            breakAt = -1;
            continue;
        }
        float k = i > start ? c.kern : 0;
        if (IsSpace(c.cp)) {  // spaces hang past the edge and never force a break
            x += k + c.adv;
            breakAt = i + 1;
            continue;
        }
        if (i > start) {
            uint32_t prev = chars[i - 1].cp;
            if (!IsSpace(prev) && (IsCjk(c.cp) || IsCjk(prev)) && !NoLineStart(c.cp) && !NoLineEnd(prev) &&
                !(IsKatakana(prev) && IsKatakana(c.cp)))
                breakAt = i;
        }
        // The `i > start` test lets a line's first character stand however narrow the rect is, so
        // each line takes at least one character.
        if (wrap && i > start && x + k + c.adv > maxWidth + 1e-5f) {
            int end = breakAt > start ? breakAt : i;  // no opportunity: the word is longer than the line
            broke = broke || breakAt <= start;
            ranges.emplace_back(start, end);
            start = end;
            breakAt = -1;
            x = 0;
            // Measures again what moves down to the new line; its first character loses its
            // kerning, since its neighbour stayed above.
            for (int j = start; j < i; ++j) x += (j > start ? chars[j].kern : 0) + chars[j].adv;
            k = i > start ? c.kern : 0;
        }
        x += k + c.adv;
    }
    // Text that ends in a line break gets an empty last line here.
    ranges.emplace_back(start, n);
    return broke;
}

// Trailing spaces are left out so that they do not shift centred or right-aligned lines.
float LineWidth(const std::vector<Char>& chars, int s, int e) {
    while (e > s && (IsSpace(chars[e - 1].cp) || chars[e - 1].cp == '\n')) --e;
    float w = 0;
    for (int j = s; j < e; ++j) w += (j > s ? chars[j].kern : 0) + chars[j].adv;
    return w;
}

// Lays out at one size; true when the result fits the rect.
bool LayoutAt(const std::vector<Char>& chars, const FontFace* face, const TextSettings& st, float size,
              TextLayout& out) {
    out.glyphs.clear();
    out.lines.clear();
    out.fontSize = size;
    out.truncated = false;
    out.brokeWord = false;
    out.fits = true;
    out.width = out.height = 0;
    if (chars.empty() || size <= 0) return true;
    auto& ranges = S().ranges;
    bool wrap = st.horizontalOverflow == HorizontalWrapMode::Wrap;
    // The rect's width is divided by the size because the measures are in ems.
    out.brokeWord = BreakLines(chars, wrap, st.rect.width / size, ranges);

    // Descent is negative below the baseline, so ascent minus descent is the full height. Without
    // a face it is 0.8 + 0.2 = 1 em.
    float asc = face ? face->ascent() : 0.8f, desc = face ? face->descent() : -0.2f, gap = face ? face->lineGap() : 0;
    float lineH = (asc - desc + gap) * st.lineSpacing * size;
    float firstH = (asc - desc) * size;
    int total = static_cast<int>(ranges.size());
    int visible = total;
    if (st.verticalOverflow == VerticalWrapMode::Truncate) {
        // Whole lines only; the first line always shows, so a slightly small rect still reads.
        while (visible > 1 && firstH + (visible - 1) * lineH > st.rect.height + 0.5f) --visible;
        out.truncated = visible < total;
    }
    float blockH = firstH + (visible - 1) * lineH;
    int a = static_cast<int>(st.alignment);
    // Relies on the order of TextAnchor, three per row: MiddleRight is 5, giving row 1 and column
    // 2.
    int row = a / 3, col = a % 3;  // rows: upper, middle, lower; columns: left, centre, right
    float top = row == 0 ? st.rect.yMax() : row == 1 ? st.rect.center().y + blockH * 0.5f : st.rect.yMin() + blockH;

    float maxW = 0;
    for (int li = 0; li < visible; ++li) {
        auto [s, e] = ranges[li];
        float w = LineWidth(chars, s, e) * size;
        maxW = std::max(maxW, w);
        TextLine line;
        line.width = w;
        line.x = col == 0 ? st.rect.xMin() : col == 1 ? st.rect.center().x - w * 0.5f : st.rect.xMax() - w;
        line.baseline = top - asc * size - li * lineH;
        line.first = static_cast<int>(out.glyphs.size());
        float pen = line.x;
        for (int j = s; j < e; ++j) {
            const Char& c = chars[j];
            if (j > s) pen += c.kern * size;
            // Invisible characters get no glyph but still move the pen below.
            if (!IsInvisible(c.cp)) {
                LaidGlyph g;
                g.ref = c.ref;
                g.codepoint = c.cp;
                g.x = pen;
                g.y = line.baseline;
                g.line = li;
                out.glyphs.push_back(g);
            }
            pen += c.adv * size;
        }
        line.count = static_cast<int>(out.glyphs.size()) - line.first;
        out.lines.push_back(line);
    }
    out.width = maxW;
    out.height = blockH;
    // Every line counts, also those drawn past the rect's height or dropped by truncation.
    float allW = maxW;
    for (int li = visible; li < total; ++li)
        allW = std::max(allW, LineWidth(chars, ranges[li].first, ranges[li].second) * size);
    // Counts all lines, not just the visible ones; otherwise truncated text would pass as fitting
    // and best fit would not shrink it.
    bool fitsH = firstH + (total - 1) * lineH <= st.rect.height + 0.5f;
    out.fits = fitsH && allW <= st.rect.width + 0.5f && !out.brokeWord;
    return out.fits;
}

}  // namespace

void LayoutText(std::string_view utf8, const TextSettings& st, TextLayout& out) {
    out.Clear();
    Scratch& sc = S();
    DecodeUtf8(utf8, sc.cps);
    FontLibrary& lib = FontLibrary::Get();
    const FontFace* face = st.font ? st.font : lib.Face(FontLibrary::kRegular);
    sc.chars.clear();
    for (uint32_t cp : sc.cps) {
        // Dropped so that a CR LF pair makes one line break.
        if (cp == '\r') continue;
        Char c{cp, {}, 0, 0};
        if (cp == '\n') {
            sc.chars.push_back(c);
            continue;
        }
        // A tab is looked up as a space and given four times its advance.
        uint32_t look = cp == '\t' ? ' ' : cp;
        c.ref = lib.Resolve(face, look);
        if (c.ref.face) {
            c.adv = c.ref.face->Advance(c.ref.glyph) * (cp == '\t' ? 4.0f : 1.0f);
            if (!sc.chars.empty()) {
                const Char& p = sc.chars.back();
                // Kerning needs both glyphs from one face, as glyph numbers mean nothing in
                // another.
                if (p.ref.face == c.ref.face && p.cp != '\n') c.kern = c.ref.face->Kern(p.ref.glyph, c.ref.glyph);
            }
        }
        if (!c.ref.found && !IsInvisible(cp)) ++out.missing;
        sc.chars.push_back(c);
    }
    int missing = out.missing;
    float size = st.fontSize;
    // Halves the range of whole sizes, taking it that text which fits at one size also fits at
    // smaller ones.
    if (st.bestFit) {
        int lo = static_cast<int>(std::floor(std::max(1.0f, st.minSize)));
        int hi = static_cast<int>(std::floor(std::max(static_cast<float>(lo), st.maxSize)));
        int best = lo;
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            if (LayoutAt(sc.chars, face, st, static_cast<float>(mid), out)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        size = static_cast<float>(best);
    }
    // The last size tried may have failed. For 10 to 60 with 35 the largest that fits, the tries
    // are 35, 48, 41, 38 and 36, so `out` must be laid out again at 35.
    LayoutAt(sc.chars, face, st, size, out);
    out.missing = missing;
}

}  // namespace eng
