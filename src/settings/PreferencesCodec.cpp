#include "PreferencesCodec.h"

#include <array>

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
} // namespace

Preferences decodePreferences(const QByteArray& bytes, const Preferences& defaults)
{
    Preferences preferences = defaults;
    qsizetype at = 0;
    for (QString Preferences::*field : pathFields()) {
        if (at >= bytes.size())
            return preferences;
        const int length = static_cast<unsigned char>(bytes.at(at));
        if (at + 1 + length > bytes.size())
            return preferences; // the length runs past the end: the file is damaged
        preferences.*field = QString::fromUtf8(bytes.constData() + at + 1, length);
        at += 1 + length;
    }
    if (at < bytes.size())
        preferences.allowEdit = bytes.at(at) != 0;
    if (at + 1 < bytes.size())
        preferences.checkForNewVersions = bytes.at(at + 1) != 0;
    at += 2;
    if (at + 1 < bytes.size() && bytes.at(at) == kRecentMarker) {
        const int count = static_cast<unsigned char>(bytes.at(at + 1));
        at += 2;
        QStringList recent;
        for (int i = 0; i < count && i < kRecentThemes; ++i) {
            if (at + 2 > bytes.size())
                return preferences; // damaged: the defaults stand
            const int length = static_cast<unsigned char>(bytes.at(at)) << 8 |
                               static_cast<unsigned char>(bytes.at(at + 1));
            if (at + 2 + length > bytes.size())
                return preferences;
            recent.append(QString::fromUtf8(bytes.constData() + at + 2, length));
            at += 2 + length;
        }
        preferences.recentThemes = recent;
    }
    if (at + 1 < bytes.size() && bytes.at(at) == kOtherHostsMarker)
        preferences.previewLoadsOtherHosts = bytes.at(at + 1) != 0;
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
