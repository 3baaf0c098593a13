/*
 * Turns a label's string and settings into a cached glyph layout, and that layout into quads in
 * the interface mesh. Drawing asks for the layout first; this translates the phrase key if needed,
 * compares the inputs with the copy kept from the last run and lays out again only on a
 * difference. The mesh step then looks up atlas glyphs and stacks shadow, outline and fill. The
 * preferred sizes run layouts of their own and leave the cached one alone.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/text/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMesh.h"

namespace eng {

ENG_COMPONENT(Text);

void Text::Describe(Describer& d) {
    DescribeGraphic(d);
    d.field("text", text);
    d.field("localized", localized);
    d.field("font", font);
    d.field("fontStyle", fontStyle);
    d.field("fontSize", fontSize);
    d.field("alignment", alignment);
    d.field("horizontalOverflow", horizontalOverflow);
    d.field("verticalOverflow", verticalOverflow);
    d.field("lineSpacing", lineSpacing);
    d.field("resizeTextForBestFit", resizeTextForBestFit);
    d.field("resizeTextMinSize", resizeTextMinSize);
    d.field("resizeTextMaxSize", resizeTextMaxSize);
    d.field("outlineWidth", outlineWidth);
    d.field("outlineColor", outlineColor);
    d.field("shadowColor", shadowColor);
    d.field("shadowOffset", shadowOffset);
    d.field("shadowSoftness", shadowSoftness);
}

// A font name the library has no face for falls back to the regular face. For bold text a real
// bold cut is preferred; `synthBold` is set only when the face is not bold and has no such cut,
// and it makes BuildMesh thicken the glyphs instead.
const FontFace* Text::ResolveFace(bool& synthBold) {
    FontLibrary& lib = FontLibrary::Get();
    const FontFace* face = lib.Face(font.empty() ? FontLibrary::kRegular : font);
    if (!face) face = lib.Face(FontLibrary::kRegular);
    synthBold = false;
    if (fontStyle == FontStyle::Bold && face && !face->bold()) {
        if (const FontFace* b = lib.BoldOf(face))
            face = b;
        else
            synthBold = true;
    }
    return face;
}

// Outline, shadow and colours are left out because BuildMesh reads them afresh. A new setting that
// affects layout must be added here, to `Inputs` and to the copying at the end of layout(), or
// edits to it will not show.
bool Text::Changed(const Rect& r) const {
    return !valid_ || last_.text != text || last_.font != font || last_.style != fontStyle ||
           last_.fontSize != fontSize || last_.lineSpacing != lineSpacing || last_.alignment != alignment ||
           last_.h != horizontalOverflow || last_.v != verticalOverflow || last_.bestFit != resizeTextForBestFit ||
           last_.minSize != resizeTextMinSize || last_.maxSize != resizeTextMaxSize || !(last_.rect == r);
}

// `shown_` tells our own output from a new key. With "title" in `text`, the key becomes "title"
// and `text` becomes, say, "Shop". While `text` still equals "Shop", only a new revision triggers
// a lookup, and it uses the saved key; any other value is taken as the next key.
void Text::Localize() {
    if (!localized) return;
    Localization& loc = Localization::Get();
    bool newKey = !everShown_ || text != shown_;
    if (!newKey && shownRevision_ == loc.revision()) return;
    if (newKey) key_ = text;
    if (!key_.empty()) text = loc.Translate(key_);
    shown_ = text;
    shownRevision_ = loc.revision();
    everShown_ = true;
}

const TextLayout& Text::layout() {
    // Must come before the comparison: a new translation rewrites `text`, which is what marks the
    // layout as stale.
    Localize();
    Rect r = rectTransform()->rect();
    if (!Changed(r)) return layout_;
    TextSettings st;
    st.font = ResolveFace(synthBold_);
    st.fontSize = fontSize;
    st.alignment = alignment;
    st.horizontalOverflow = horizontalOverflow;
    st.verticalOverflow = verticalOverflow;
    st.lineSpacing = lineSpacing;
    st.bestFit = resizeTextForBestFit;
    st.minSize = resizeTextMinSize;
    st.maxSize = resizeTextMaxSize;
    st.rect = r;
    LayoutText(text, st, layout_);
    ++layoutCount_;
    last_.text = text;  // assignment reuses the string's capacity
    last_.font = font;
    last_.style = fontStyle;
    last_.fontSize = fontSize;
    last_.lineSpacing = lineSpacing;
    last_.alignment = alignment;
    last_.h = horizontalOverflow;
    last_.v = verticalOverflow;
    last_.bestFit = resizeTextForBestFit;
    last_.minSize = resizeTextMinSize;
    last_.maxSize = resizeTextMaxSize;
    last_.rect = r;
    valid_ = true;
    return layout_;
}

// Explicit line breaks still split the text, so this is the width of the longest line. It measures
// at `fontSize` even when best fit is on, and the local bold flag keeps `synthBold_` matched to
// the cached layout.
float Text::preferredWidth() {
    Localize();
    TextSettings st;
    bool sb = false;
    st.font = ResolveFace(sb);
    st.fontSize = fontSize;
    st.horizontalOverflow = HorizontalWrapMode::Overflow;
    st.verticalOverflow = VerticalWrapMode::Overflow;
    st.lineSpacing = lineSpacing;
    TextLayout l;
    LayoutText(text, st, l);
    return l.width;
}

float Text::preferredHeight() {
    Localize();
    TextSettings st;
    bool sb = false;
    st.font = ResolveFace(sb);
    st.fontSize = fontSize;
    st.horizontalOverflow = horizontalOverflow;
    st.verticalOverflow = VerticalWrapMode::Overflow;
    st.lineSpacing = lineSpacing;
    // Only the width limits the text here; vertical overflow keeps every line, so the height is
    // that of the whole wrapped block.
    st.rect = {0, 0, rectTransform()->rect().width, 1e6f};
    TextLayout l;
    LayoutText(text, st, l);
    return l.height;
}

void Text::BuildMesh(UiMesh& mesh, const UiDrawContext& ctx) {
    layout();
    TextLayout& lay = layout_;
    if (lay.glyphs.empty()) return;
    GlyphAtlas& atlas = GlyphAtlas::Get();
    // Atlas pointers hold for one generation only. When the atlas has moved on they are dropped
    // here and looked up again below, without a new layout.
    if (lay.atlasGeneration != atlas.generation()) {
        for (auto& g : lay.glyphs) g.atlas = nullptr;
        lay.atlasGeneration = atlas.generation();
    }
    const Mat4& m = *ctx.toScreen;
    const float size = lay.fontSize;
    auto toScreen = [&](float x, float y) {
        return Vec2{m.m[0] * x + m.m[4] * y + m.m[12], m.m[1] * x + m.m[5] * y + m.m[13]};
    };
    // Thresholds in distance-field units: 0.5 is the glyph's edge.
    const float perUnit = GlyphAtlas::kFieldPerEm / size;
    // A lower threshold moves the drawn edge outwards, so bold is an amount to subtract: 0.035 em
    // turned into field units.
    const float bold = synthBold_ ? 0.035f * GlyphAtlas::kFieldPerEm : 0.0f;

    auto layer = [&](Color c, Vec2 offset, float threshold, float softness, bool emboldenFallback) {
        if (c.a <= 0) return;
        uint8_t rgba[4];
        PackColor(c, ctx.alpha, rgba);
        for (auto& g : lay.glyphs) {
            if (!g.ref.face) continue;  // no font at all: nothing to draw it with
            if (!g.atlas) g.atlas = &atlas.Glyph(g.ref.face, g.ref.glyph);
            const AtlasGlyph& a = *g.atlas;
            if (a.page < 0) continue;
            // CJK fallback faces have no bold cut: bold text thickens their glyphs instead.
            float t = threshold - bold;
            // This is for a fallback glyph in a label whose own face is bold. With `synthBold_`
            // set the amount is already taken off, and a second time would thicken the glyph
            // twice.
            if (emboldenFallback && fontStyle == FontStyle::Bold && !g.ref.face->bold() && !synthBold_)
                t -= 0.035f * GlyphAtlas::kFieldPerEm;
            float params[4] = {std::max(0.02f, t), softness, 0, 0};
            mesh.Use(nullptr, a.page);
            float x0 = g.x + a.x0 * size + offset.x, x1 = g.x + a.x1 * size + offset.x;
            float y0 = g.y + a.y0 * size + offset.y, y1 = g.y + a.y1 * size + offset.y;
            // The v coordinates run against y: the quad's y0 edge takes v1 and its y1 edge takes
            // v0.
            uint32_t i0 = mesh.Add(toScreen(x0, y0), {a.u0, a.v1}, rgba, UiShade::Text, params);
            uint32_t i1 = mesh.Add(toScreen(x0, y1), {a.u0, a.v0}, rgba, UiShade::Text, params);
            uint32_t i2 = mesh.Add(toScreen(x1, y1), {a.u1, a.v0}, rgba, UiShade::Text, params);
            uint32_t i3 = mesh.Add(toScreen(x1, y0), {a.u1, a.v1}, rgba, UiShade::Text, params);
            mesh.Quad(i0, i1, i2, i3);
        }
    };
    Color fill = drawColor();
    if (shadowColor.a > 0) {
        float soft = std::max(0.0f, shadowSoftness) * perUnit;
        Color sc = shadowColor;
        sc.a *= fill.a;
        // An outline worth 0.1 field units gives a threshold of 0.4, so the shadow spreads as wide
        // as the outlined glyph. The 0.45 cap keeps the threshold at 0.05 or more before bold is
        // taken off.
        layer(sc, shadowOffset, 0.5f - std::min(outlineWidth * perUnit, 0.45f), soft, true);
    }
    if (outlineWidth > 0 && outlineColor.a > 0) {
        Color oc = outlineColor;
        oc.a *= fill.a;
        layer(oc, {0, 0}, 0.5f - std::min(outlineWidth * perUnit, 0.45f), 0, true);
    }
    // Drawn last so that it covers the inner part of the outline and shadow.
    layer(fill, {0, 0}, 0.5f, 0, true);
}

}  // namespace eng
