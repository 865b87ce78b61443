#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// Colour values as style sheets and pages write them: #rgb, #rrggbb, #rrggbbaa, rgb(),
// rgba(), hsl(), hsla() and the named colours.
struct ColorValue {
    enum class Notation { Hex3, Hex6, Hex8, Rgb, Rgba, Hsl, Hsla, Named };
    qsizetype start = 0; // in the text searched
    qsizetype length = 0;
    QColor color;
    Notation notation = Notation::Hex6;
    bool upperCase = false; // hex digits or the name as the author typed them
    bool commas = true;     // rgb() and hsl() arguments separated by commas, not blanks
};

// Whether a bare colour name (red, navy) is a value. In style sheets and pages it is; in data
// such as theme.json a bare word names something (a palette entry's "slug": "black"), and only
// the written-out notations are colours.
enum class ColorNames { AreValues, AreNotValues };

// Every colour value in the text, in order; what only looks like one (an id selector with
// non-hex letters, a colour name inside a longer word, rgb() with two numbers, a Sass or Less
// variable named like a colour) is not.
QList<ColorValue> findColorValues(QStringView text, ColorNames names = ColorNames::AreValues);

// The value that holds the offset or ends right at it, if any.
std::optional<ColorValue> colorValueAt(QStringView text, qsizetype offset,
                                       ColorNames names = ColorNames::AreValues);

// The colour written in the value's notation. The picker chooses no transparency, so the
// value's own is kept; a colour with no name is written as #rrggbb, one that #rgb cannot
// hold as #rrggbb.
QString formatColorValue(const QColor& color, const ColorValue& value);
