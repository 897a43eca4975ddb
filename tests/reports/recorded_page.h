#pragma once
// Reads a recorded page back as what it will print: texts with the font and brush they are
// written in, filled rectangles with their colour, ruled lines, box lines and pictures. Positions
// of texts and box lines are inches; rules and fills are pixels of the 96-ppi recording page.

#include "fake_print_platform.h"
#include "print/page_store.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace korva::test {

struct PageText {
    std::string text;
    float x = 0, y = 0;
    FontSpec font;
    Color brush = clWhite;

    // Where the text begins, has its centre and ends in pixels of the 96-ppi page, with the fake
    // metrics. Aligned texts start at a fraction of a pixel, so that they end exactly at their
    // place; the whole-pixel forms are cut as positions are.
    double left() const { return x * 96.0; }
    double centre() const { return left() + FakeTextWidth(text, font.size) / 2.0; }
    double right() const { return left() + FakeTextWidth(text, font.size); }
    int centrePixels() const { return static_cast<int>(std::trunc(centre() + 1e-3)); }
    int rightPixels() const { return static_cast<int>(std::trunc(right() + 1e-3)); }
    // Texts placed with WriteAt keep the position they were given.
    bool startsAt(double inches) const { return std::abs(x - static_cast<float>(inches)) < 1e-5f; }
};

struct PageRule {
    float x1, y1, x2, y2; // pixels of the recording page
};

struct PageFill {
    float left, top, right, bottom; // pixels
    Color colour;
};

struct PageBoxLine {
    float x1, y1, x2, y2; // inches
    int width;
};

struct PageGraphic {
    float x, y, width, height;
    bool hasPicture;
};

struct RecordedPage {
    std::vector<PageText> texts;
    std::vector<PageRule> rules;       // MoveTo / LineTo
    std::vector<PageBoxLine> boxLines; // DrawLine records
    std::vector<PageFill> fills;
    std::vector<PageGraphic> graphics;

    // Texts written at height y (inches, within half a hundredth).
    std::vector<PageText> textsAt(double y) const {
        std::vector<PageText> found;
        for (const PageText& t : texts) {
            if (std::abs(t.y - y) < 0.005) {
                found.push_back(t);
            }
        }
        return found;
    }
    std::optional<PageText> find(const std::string& text) const {
        for (const PageText& t : texts) {
            if (t.text == text) {
                return t;
            }
        }
        return std::nullopt;
    }
    // The text at height y whose right end lies at `rightPixels`.
    std::optional<PageText> endingAt(int rightPixels, double y) const {
        for (const PageText& t : textsAt(y)) {
            if (t.rightPixels() == rightPixels) {
                return t;
            }
        }
        return std::nullopt;
    }
};

inline RecordedPage ReadPage(const TKpPageList& page) {
    RecordedPage out;
    FontSpec font;
    Color brush = clWhite;
    std::optional<std::pair<float, float>> pen;
    for (int i = 1; i <= page.Count(); ++i) {
        const TKpPrintCommand* c = page.GetCommand(i);
        switch (c->Kind) {
        case PrintKind::Font:
            font = static_cast<const TKpFont*>(c)->Font;
            break;
        case PrintKind::FColor:
            font.color = static_cast<const TKpColor*>(c)->Colour;
            break;
        case PrintKind::BColor:
            brush = static_cast<const TKpColor*>(c)->Colour;
            break;
        case PrintKind::Text: {
            const auto* t = static_cast<const TKpText*>(c);
            out.texts.push_back({t->Text, t->X, t->Y, font, t->BrushColour});
            break;
        }
        case PrintKind::MoveTo: {
            const auto* p = static_cast<const TKpGraphicPoint*>(c);
            pen = {p->X, p->Y};
            break;
        }
        case PrintKind::LineTo: {
            const auto* p = static_cast<const TKpGraphicPoint*>(c);
            if (pen) {
                out.rules.push_back({pen->first, pen->second, p->X, p->Y});
            }
            pen = {p->X, p->Y};
            break;
        }
        case PrintKind::Line: {
            const auto* l = static_cast<const TKpLine*>(c);
            out.boxLines.push_back({l->X1, l->Y1, l->X2, l->Y2, l->Width});
            break;
        }
        case PrintKind::FillRect: {
            const auto* r = static_cast<const TKpRectShape*>(c);
            out.fills.push_back({r->Left, r->Top, r->Right, r->Bottom, brush});
            break;
        }
        case PrintKind::Graphic: {
            const auto* g = static_cast<const TKpGraphic*>(c);
            out.graphics.push_back({g->X, g->Y, g->Width, g->Height, g->Picture != nullptr});
            break;
        }
        default:
            break;
        }
    }
    return out;
}

// Where a shape drawn at an inch position is recorded: pixels of the 96-ppi recording page, kept
// with their fraction.
inline float ShapePx(double inches) {
    return static_cast<float>(static_cast<double>(static_cast<float>(inches)) * 96);
}

// Pixels of an inch position on the 96-ppi recording page, as the print object converts it.
inline int Px(double inches) {
    return static_cast<int>(std::trunc(96.0 * static_cast<double>(static_cast<float>(inches))));
}

} // namespace korva::test
