#include "BlockMarkup.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <optional>

namespace References
{
namespace
{

// A block's attributes are a few hundred bytes; a comment that runs on longer is no block's.
constexpr qsizetype kLongestComment = 64 * 1024;
// WordPress reads a file's header from its first 8 KiB.
constexpr qsizetype kHeaderBytes = 8 * 1024;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The JSON string that starts after the opening quote at `from`, decoded; nothing when it does
// not end within the bytes.
std::optional<QByteArray> jsonString(QByteArrayView bytes, qsizetype from)
{
    for (qsizetype at = from; at < bytes.size(); ++at) {
        if (bytes[at] == '\\') {
            ++at;
            continue;
        }
        if (bytes[at] != '"')
            continue;
        const QByteArrayView raw = bytes.sliced(from, at - from);
        if (!raw.contains('\\'))
            return raw.toByteArray();
        const QJsonDocument decoded = QJsonDocument::fromJson("[\"" + raw.toByteArray() + "\"]");
        if (!decoded.isArray() || !decoded.array().at(0).isString())
            return std::nullopt;
        return decoded.array().at(0).toString().toUtf8();
    }
    return std::nullopt;
}

// The value of the "slug" attribute among the attributes, or nothing.
std::optional<QByteArray> slugIn(QByteArrayView attributes)
{
    for (qsizetype key = attributes.indexOf("\"slug\""); key >= 0;
         key = attributes.indexOf("\"slug\"", key + 1)) {
        qsizetype at = key + 6;
        while (at < attributes.size() && isSpace(attributes[at]))
            ++at;
        if (at >= attributes.size() || attributes[at] != ':')
            continue;
        ++at;
        while (at < attributes.size() && isSpace(attributes[at]))
            ++at;
        if (at < attributes.size() && attributes[at] == '"')
            return jsonString(attributes, at + 1);
    }
    return std::nullopt;
}

} // namespace

std::vector<SlugUse> slugUsesIn(QByteArrayView bytes)
{
    std::vector<SlugUse> uses;
    int line = 1;
    qsizetype counted = 0;
    // The next "-->" and "<!--" from a place on, each found once for all the comments before
    // it, so that a text of many unclosed comments is still read in one pass.
    auto nextAt = [&](QByteArrayView what, qsizetype& known, qsizetype from) {
        if (known != -1 && known < from)
            known = bytes.indexOf(what, from);
        return known;
    };
    qsizetype close = -2;
    qsizetype nextOpen = -2;
    for (qsizetype open = bytes.indexOf("<!-- wp:"); open >= 0;
         open = bytes.indexOf("<!-- wp:", open + 1)) {
        qsizetype at = open + 8;
        if (bytes.sliced(at).startsWith("core/"))
            at += 5;
        SlugUse::Kind kind;
        if (bytes.sliced(at).startsWith("template-part")) {
            kind = SlugUse::Part;
            at += 13;
        } else if (bytes.sliced(at).startsWith("pattern")) {
            kind = SlugUse::Pattern;
            at += 7;
        } else {
            continue;
        }
        if (at >= bytes.size() || !isSpace(bytes[at]))
            continue;
        // The comment ends at its "-->", before any other comment opens.
        const qsizetype end = nextAt("-->", close, at);
        if (end < 0)
            break;
        const qsizetype other = nextAt("<!--", nextOpen, at);
        if ((other >= 0 && other < end) || end - at > kLongestComment)
            continue;
        const std::optional<QByteArray> slug = slugIn(bytes.sliced(at, end - at));
        if (!slug || slug->isEmpty())
            continue;
        line += int(bytes.sliced(counted, open - counted).count('\n'));
        counted = open;
        uses.push_back({kind, *slug, line});
    }
    return uses;
}

QByteArray patternSlugOf(QByteArrayView bytes)
{
    const QByteArrayView head = bytes.first(std::min(bytes.size(), kHeaderBytes));
    qsizetype start = 0;
    while (start < head.size()) {
        qsizetype end = head.indexOf('\n', start);
        if (end < 0)
            end = head.size();
        QByteArrayView line = head.sliced(start, end - start);
        start = end + 1;
        if (line.startsWith("<?php"))
            line = line.sliced(5);
        while (!line.isEmpty() && QByteArrayView(" \t/*#@").contains(line.front()))
            line = line.sliced(1);
        if (!line.startsWith("Slug:"))
            continue;
        QByteArrayView value = line.sliced(5);
        // A header's value ends where its comment or the PHP does.
        for (const char* ending : {"*/", "?>"}) {
            if (const qsizetype cut = value.indexOf(ending); cut >= 0)
                value = value.first(cut);
        }
        return value.trimmed().toByteArray();
    }
    return {};
}

} // namespace References
