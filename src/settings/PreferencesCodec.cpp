#include "PreferencesCodec.h"

#include <QByteArrayView>

#include <array>
#include <optional>

namespace
{
constexpr int kMaxTextLength = 255;
constexpr int kMaxRecentPathLength = 4096; // PATH_MAX
constexpr char kRecentMarker = 'R';
constexpr char kOtherHostsMarker = 'H';

std::array<QString Preferences::*, 7> pathFields()
{
    return {&Preferences::gPreviewLocation, &Preferences::gDefaultImageAppPath,
            &Preferences::gTextEditorPath,  &Preferences::gCssEditorPath,
            &Preferences::gPlistEditorPath, &Preferences::gHtmlEditorPath,
            &Preferences::gJavaEditorPath};
}

// Reads a file front to back and notes any byte that is not where the file's form puts it. A
// length that runs past the end leaves nothing after it to be found, so the rest is given up:
// only entries read whole are ever taken.
class Reader
{
public:
    explicit Reader(QByteArrayView bytes) : m_bytes(bytes) {}

    bool atEnd() const { return m_at == m_bytes.size(); }
    bool damaged() const { return m_damaged; }
    bool gaveUp() const { return m_gaveUp; }
    void noteDamage() { m_damaged = true; }

    bool nextIs(char marker) const { return !atEnd() && m_bytes.at(m_at) == marker; }

    // The next `size` bytes; none when the file ends first, and the rest is given up.
    std::optional<QByteArrayView> take(qsizetype size)
    {
        if (m_gaveUp || size > m_bytes.size() - m_at) {
            m_damaged = m_gaveUp = true;
            m_at = m_bytes.size();
            return std::nullopt;
        }
        const QByteArrayView taken = m_bytes.sliced(m_at, size);
        m_at += size;
        return taken;
    }

    // A big-endian number of one or two bytes.
    std::optional<int> number(qsizetype size)
    {
        const std::optional<QByteArrayView> bytes = take(size);
        if (!bytes)
            return std::nullopt;
        int value = 0;
        for (const char byte : *bytes)
            value = value << 8 | static_cast<unsigned char>(byte);
        return value;
    }

    // Text of the length that comes first. Text that is not UTF-8 or longer than the limit is
    // damage, read past so that what follows is still found.
    std::optional<QString> text(qsizetype lengthSize, int limit)
    {
        const std::optional<int> length = number(lengthSize);
        const std::optional<QByteArrayView> bytes = length ? take(*length) : std::nullopt;
        if (!bytes)
            return std::nullopt;
        if (*length > limit || !bytes->isValidUtf8()) {
            m_damaged = true;
            return std::nullopt;
        }
        return QString::fromUtf8(*bytes);
    }

    // A flag is 0 or 1; any other byte is damage and leaves the flag as it was.
    void flag(bool& value)
    {
        const std::optional<int> byte = number(1);
        if (byte && *byte > 1)
            m_damaged = true;
        else if (byte)
            value = *byte == 1;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
    bool m_damaged = false;
    bool m_gaveUp = false;
};

void readSections(Reader& in, Preferences& preferences)
{
    if (in.atEnd())
        return; // an empty file holds nothing to lose
    for (QString Preferences::*field : pathFields()) {
        const std::optional<QString> path = in.text(1, kMaxTextLength);
        if (in.gaveUp())
            return;
        if (path)
            preferences.*field = *path;
    }
    // Every version wrote allowEdit; files written before the later sections existed end
    // after it or after the version check's flag.
    in.flag(preferences.allowEdit);
    if (in.atEnd())
        return;
    in.flag(preferences.checkForNewVersions);

    if (in.nextIs(kRecentMarker)) {
        in.take(1);
        const std::optional<int> count = in.number(1);
        if (!count)
            return;
        // Every theme is read, also past the ten kept, so that the next section is found
        // where it is.
        preferences.recentThemes.clear();
        for (int i = 0; i < *count; ++i) {
            const std::optional<QString> folder = in.text(2, kMaxRecentPathLength);
            if (in.gaveUp())
                return;
            if (folder && preferences.recentThemes.size() < kRecentThemes)
                preferences.recentThemes.append(*folder);
        }
        if (*count > kRecentThemes)
            in.noteDamage();
    }
    if (in.nextIs(kOtherHostsMarker)) {
        in.take(1);
        in.flag(preferences.previewLoadsOtherHosts);
    }
    if (!in.atEnd())
        in.noteDamage(); // a section this version does not know, or bytes after the last
}
} // namespace

Preferences decodePreferences(const QByteArray& bytes, const Preferences& defaults, bool* damaged)
{
    Preferences preferences = defaults;
    Reader in(bytes);
    readSections(in, preferences);
    if (damaged)
        *damaged = in.damaged();
    return preferences;
}

bool canStorePath(const QString& path)
{
    return path.toUtf8().size() <= kMaxTextLength;
}

QByteArray encodePreferences(const Preferences& preferences)
{
    QByteArray bytes;
    for (QString Preferences::*field : pathFields()) {
        QByteArray text = (preferences.*field).toUtf8();
        if (text.size() > kMaxTextLength)
            text.clear();
        bytes.append(static_cast<char>(text.size()));
        bytes.append(text);
    }
    bytes.append(preferences.allowEdit ? '\1' : '\0');
    bytes.append(preferences.checkForNewVersions ? '\1' : '\0');
    QList<QByteArray> recent;
    for (const QString& folder : preferences.recentThemes) {
        const QByteArray path = folder.toUtf8();
        if (path.size() <= kMaxRecentPathLength && recent.size() < kRecentThemes)
            recent.append(path);
    }
    // Each later section is written only when it holds more than the default, so a file of
    // default choices reads the same to every version.
    if (!recent.isEmpty()) {
        bytes.append(kRecentMarker);
        bytes.append(static_cast<char>(recent.size()));
        for (const QByteArray& path : std::as_const(recent)) {
            bytes.append(static_cast<char>(path.size() >> 8));
            bytes.append(static_cast<char>(path.size() & 0xff));
            bytes.append(path);
        }
    }
    if (preferences.previewLoadsOtherHosts) {
        bytes.append(kOtherHostsMarker);
        bytes.append('\1');
    }
    return bytes;
}
