#include "ColorValues.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace
{

using Notation = ColorValue::Notation;

bool isNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'_';
}

// The named colours, lower case, each with its colour.
const QHash<QString, QColor>& namedColors()
{
    static const QHash<QString, QColor> names = [] {
        QHash<QString, QColor> all;
        for (const QString& name : QColor::colorNames())
            all.insert(name, QColor::fromString(name));
        all.remove(QStringLiteral("transparent"));
        return all;
    }();
    return names;
}

// A number of an rgb() or hsl() argument: 0..1 for a fraction, with % for a percentage.
std::optional<double> argument(const QString& text, double full)
{
    bool ok = false;
    if (text.endsWith(u'%')) {
        const double percent = text.chopped(1).toDouble(&ok);
        return ok ? std::optional<double>(percent / 100.0 * full) : std::nullopt;
    }
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

std::optional<QColor> functionColor(const QString& name, const QStringList& args)
{
    const bool hsl = name.startsWith(u'h');
    std::optional<double> alpha = 1.0;
    if (args.size() == 4)
        alpha = argument(args.at(3), 1.0);
    if (!alpha)
        return std::nullopt;
    if (hsl) {
        bool ok = false;
        const double hue = QString(args.at(0)).remove(QStringLiteral("deg")).toDouble(&ok);
        if (!ok || !args.at(1).endsWith(u'%') || !args.at(2).endsWith(u'%'))
            return std::nullopt;
        const std::optional<double> s = argument(args.at(1), 1.0);
        const std::optional<double> l = argument(args.at(2), 1.0);
        if (!s || !l)
            return std::nullopt;
        const double wrapped = std::fmod(std::fmod(hue, 360.0) + 360.0, 360.0) / 360.0;
        return QColor::fromHslF(static_cast<float>(wrapped), std::clamp(float(*s), 0.f, 1.f),
                                std::clamp(float(*l), 0.f, 1.f),
                                std::clamp(float(*alpha), 0.f, 1.f));
    }
    std::optional<double> channels[3];
    for (int i = 0; i < 3; ++i) {
        channels[i] = argument(args.at(i), 255.0);
        if (!channels[i])
            return std::nullopt;
    }
    // Clamped before rounding: a written value far out of range ("1e11", "nan") has no int.
    const auto channel = [](double v) {
        return std::isfinite(v) ? qRound(std::clamp(v, 0.0, 255.0)) : 0;
    };
    return QColor(channel(*channels[0]), channel(*channels[1]), channel(*channels[2]),
                  channel(*alpha * 255.0));
}

QString number(double value)
{
    return QString::number(value, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

QString hex(const QColor& color, Notation notation)
{
    const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')); };
    QString text = u'#' + two(color.red()) + two(color.green()) + two(color.blue());
    if (notation == Notation::Hex8)
        return text + two(color.alpha());
    if (notation == Notation::Hex3 && text.at(1) == text.at(2) && text.at(3) == text.at(4) &&
        text.at(5) == text.at(6))
        return QStringLiteral("#") + text.at(1) + text.at(3) + text.at(5);
    return text;
}

} // namespace

QList<ColorValue> findColorValues(QStringView text, ColorNames names)
{
    static const QRegularExpression pattern(
        QStringLiteral("#([0-9a-fA-F]{8}|[0-9a-fA-F]{6}|[0-9a-fA-F]{3})(?![\\w-])"
                       "|(?<![\\w.#-])(rgba?|hsla?)\\(\\s*([^()]*?)\\s*\\)"
                       "|(?<![\\w.#@$-])([a-zA-Z]{3,20})(?![\\w(-])"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression separators(QStringLiteral("\\s*[,/]\\s*|\\s+"));
    QList<ColorValue> values;
    QRegularExpressionMatchIterator matches = pattern.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        ColorValue value;
        value.start = match.capturedStart();
        value.length = match.capturedLength();
        if (match.hasCaptured(1)) {
            const QString digits = match.captured(1);
            if (value.start > 0 && isNameCharacter(text.at(value.start - 1)))
                continue;
            value.notation = digits.size() == 3   ? Notation::Hex3
                             : digits.size() == 6 ? Notation::Hex6
                                                  : Notation::Hex8;
            QString rgba = digits;
            if (digits.size() == 3)
                rgba =
                    QString(digits[0]) + digits[0] + digits[1] + digits[1] + digits[2] + digits[2];
            value.color = QColor::fromString(u'#' + rgba.left(6));
            if (rgba.size() == 8)
                value.color.setAlpha(rgba.right(2).toInt(nullptr, 16));
            value.upperCase = digits != digits.toLower();
        } else if (match.hasCaptured(2)) {
            const QString name = match.captured(2).toLower();
            const QString inside = match.captured(3);
            const QStringList args = inside.split(separators, Qt::SkipEmptyParts);
            const bool withAlpha = name.endsWith(u'a');
            // rgb() and hsl() take an alpha too in today's style sheets; rgba() needs one.
            if (args.size() != 3 && args.size() != 4)
                continue;
            if (withAlpha && args.size() != 4)
                continue;
            const std::optional<QColor> color = functionColor(name, args);
            if (!color)
                continue;
            value.color = *color;
            value.commas = inside.contains(u',');
            value.upperCase = match.captured(2) != name;
            if (name.startsWith(u'h'))
                value.notation = args.size() == 4 ? Notation::Hsla : Notation::Hsl;
            else
                value.notation = args.size() == 4 ? Notation::Rgba : Notation::Rgb;
        } else {
            if (names == ColorNames::AreNotValues)
                continue;
            const QString word = match.captured(4);
            const auto named = namedColors().constFind(word.toLower());
            if (named == namedColors().cend())
                continue;
            value.color = *named;
            value.notation = Notation::Named;
            value.upperCase = word == word.toUpper();
        }
        values.append(value);
    }
    return values;
}

std::optional<ColorValue> colorValueAt(QStringView text, qsizetype offset, ColorNames names)
{
    for (const ColorValue& value : findColorValues(text, names)) {
        if (value.start <= offset && offset <= value.start + value.length)
            return value;
    }
    return std::nullopt;
}

QString formatColorValue(const QColor& chosen, const ColorValue& value)
{
    QColor color = chosen.toRgb();
    color.setAlpha(value.color.alpha());
    QString text;
    switch (value.notation) {
    case Notation::Hex3:
    case Notation::Hex6:
    case Notation::Hex8:
        text = hex(color, value.notation);
        break;
    case Notation::Rgb:
    case Notation::Rgba: {
        QStringList args{QString::number(color.red()), QString::number(color.green()),
                         QString::number(color.blue())};
        const QString separator = value.commas ? QStringLiteral(", ") : QStringLiteral(" ");
        if (value.notation == Notation::Rgba)
            args.last() +=
                (value.commas ? separator : QStringLiteral(" / ")) + number(color.alphaF());
        text =
            (value.notation == Notation::Rgba ? QStringLiteral("rgba(") : QStringLiteral("rgb(")) +
            args.join(separator) + u')';
        break;
    }
    case Notation::Hsl:
    case Notation::Hsla: {
        const QColor hsl = color.toHsl();
        QStringList args{QString::number(qMax(hsl.hslHue(), 0)),
                         number(hsl.hslSaturationF() * 100) + u'%',
                         number(hsl.lightnessF() * 100) + u'%'};
        const QString separator = value.commas ? QStringLiteral(", ") : QStringLiteral(" ");
        if (value.notation == Notation::Hsla)
            args.last() +=
                (value.commas ? separator : QStringLiteral(" / ")) + number(color.alphaF());
        text =
            (value.notation == Notation::Hsla ? QStringLiteral("hsla(") : QStringLiteral("hsl(")) +
            args.join(separator) + u')';
        break;
    }
    case Notation::Named: {
        for (auto it = namedColors().cbegin(); it != namedColors().cend(); ++it) {
            if (it.value().rgb() == color.rgb() && color.alpha() == 255) {
                // Of two names for one colour (gray and grey) the shorter, then the first.
                if (text.isEmpty() || it.key().size() < text.size() ||
                    (it.key().size() == text.size() && it.key() < text))
                    text = it.key();
            }
        }
        if (text.isEmpty())
            return hex(color, Notation::Hex6);
        break;
    }
    }
    return value.upperCase ? text.toUpper() : text;
}
