// The text area finds the colour values of every style sheet (Sass and Less too), page and JSON
// file it shows, and the colour picker writes a chosen colour back in the value's own notation.

#include "ColorValues.h"
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
using Notation = ColorValue::Notation;

bool near(int a, int b, int by)
{
    return std::abs(a - b) <= by;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<ColorValue> values = findColorValues(text);
    qsizetype previousEnd = 0;
    for (const ColorValue& value : values) {
        FUZZ_CHECK(value.length > 0 && value.start >= previousEnd);
        FUZZ_CHECK(value.start + value.length <= text.size());
        FUZZ_CHECK(value.color.isValid());
        previousEnd = value.start + value.length;
        const std::optional<ColorValue> at = colorValueAt(text, value.start);
        FUZZ_CHECK(at && at->start <= value.start && value.start <= at->start + at->length);

        // The value written back in its notation reads as the same colour; hsl() is written to
        // the degree and to two places, which moves a channel by a step or two.
        const QString written = formatColorValue(value.color, value);
        const QList<ColorValue> again = findColorValues(written);
        FUZZ_CHECK(again.size() == 1);
        FUZZ_CHECK(again.first().start == 0 && again.first().length == written.size());
        const QColor a = value.color.toRgb();
        const QColor b = again.first().color.toRgb();
        const bool hsl = value.notation == Notation::Hsl || value.notation == Notation::Hsla;
        const int channelStep = hsl ? 3 : 0;
        const bool alphaWritten =
            value.notation == Notation::Rgba || value.notation == Notation::Hsla;
        FUZZ_CHECK(near(a.red(), b.red(), channelStep) && near(a.green(), b.green(), channelStep) &&
                   near(a.blue(), b.blue(), channelStep));
        FUZZ_CHECK(near(a.alpha(), b.alpha(), alphaWritten ? 2 : 0));
    }

    // Where bare names are not colours (JSON data), the values are the same but for the names.
    const QList<ColorValue> written = findColorValues(text, ColorNames::AreNotValues);
    qsizetype next = 0;
    for (const ColorValue& value : values) {
        if (value.notation == Notation::Named)
            continue;
        FUZZ_CHECK(next < written.size());
        FUZZ_CHECK(written.at(next).start == value.start &&
                   written.at(next).length == value.length &&
                   written.at(next).color == value.color);
        ++next;
    }
    FUZZ_CHECK(next == written.size());
    return 0;
}
