#pragma once
// A text label. UTF-8 with any mix of Latin, Cyrillic, Turkish and CJK; glyphs a face lacks
// come from the fallback faces. Laid out again only when the text, a setting or the rect's size
// changed; drawn from the shared glyph atlas with an optional outline and soft drop shadow.
//
// A localized label holds a phrase key: it shows the key's translation in the current language
// and looks it up again when the language changes. Whatever is written into `text` later (by
// content or code) is taken as the next key.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace eng {

class Text final : public Graphic {
public:
    ENG_NESTED_ENUM(FontStyle, Normal, Bold)

    std::string text;
    bool localized = false;
    std::string font = FontLibrary::kRegular;  // a font file's stem
    FontStyle fontStyle = FontStyle::Normal;
    float fontSize = 40;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    bool resizeTextForBestFit = false;
    float resizeTextMinSize = 10;
    float resizeTextMaxSize = 60;
    // Outline drawn around the glyphs (0: none), in canvas units.
    float outlineWidth = 0;
    Color outlineColor{0, 0, 0, 1};
    // A soft shadow under the glyphs; alpha 0 turns it off.
    Color shadowColor{0, 0, 0, 0};
    Vec2 shadowOffset{0, -4};
    float shadowSoftness = 4;

    void Describe(Describer& d);

    // The layout for the current text, settings and rect.
    const TextLayout& layout();
    // Puts the translation of the phrase key into `text` when the key or the language changed
    // (layout does this too); nothing for a label that is not localized.
    void Localize();
    // The phrase key a localized label shows (empty before it first localized).
    const std::string& phraseKey() const { return key_; }
    // Size the text would take on one unwrapped line / wrapped at the rect's width.
    float preferredWidth();
    float preferredHeight();
    // Times the text was laid out (a steady label lays out once).
    unsigned layoutCount() const { return layoutCount_; }

    void BuildMesh(UiMesh& mesh, const UiDrawContext& ctx) override;

private:
    const FontFace* ResolveFace(bool& synthBold);
    struct Inputs {
        std::string text, font;
        FontStyle style = FontStyle::Normal;
        float fontSize = 0, lineSpacing = 0, minSize = 0, maxSize = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        HorizontalWrapMode h = HorizontalWrapMode::Wrap;
        VerticalWrapMode v = VerticalWrapMode::Truncate;
        bool bestFit = false;
        Rect rect;
    };
    bool Changed(const Rect& r) const;
    std::string key_, shown_;
    unsigned shownRevision_ = 0;
    bool everShown_ = false;
    Inputs last_;
    bool valid_ = false;
    bool synthBold_ = false;
    TextLayout layout_;
    unsigned layoutCount_ = 0;
};

}  // namespace eng
