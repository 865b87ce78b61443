#include "PreferencesCodec.h"

#include <array>

namespace
{
constexpr int kMaxTextLength = 255;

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
    return bytes;
}
