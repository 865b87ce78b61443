#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// How many recent themes File > Open Recent offers.
constexpr int kRecentThemes = 10;

// The settings kept in "Vellumary Preferences": seven application paths, each written as one
// length byte and its UTF-8 bytes, then one flag byte for allowEdit and one for
// checkForNewVersions. Files written before that last flag existed end after allowEdit.
// The recent themes follow when there are any: the byte "R", their count, and each path as a
// two-byte length (most significant byte first) and its UTF-8 bytes; earlier files end before.
// What a first run starts from is in Settings::defaults().
struct Preferences {
    QString gPreviewLocation;
    QString gDefaultImageAppPath;
    QString gTextEditorPath;
    QString gCssEditorPath;
    QString gPlistEditorPath;
    QString gHtmlEditorPath;
    QString gJavaEditorPath;
    bool allowEdit{};
    // Whether the maker's site is asked for a newer version when the main window opens.
    bool checkForNewVersions{};
    // The theme folders opened last, most recent first; at most kRecentThemes.
    QStringList recentThemes;
    // Whether pages in the page preview may load from other hosts than the theme folder.
    bool previewLoadsOtherHosts{};

    bool operator==(const Preferences&) const = default;
};

// Decodes a preferences file. Every entry read whole is taken, also after a damaged one where
// its place can still be found; entries missing from a short or damaged file keep the
// defaults. `damaged` (if given) tells whether any byte was not where the form puts it, so that
// the file cannot be written again as it is; a file an earlier version wrote is not damaged.
Preferences decodePreferences(const QByteArray& bytes, const Preferences& defaults,
                              bool* damaged = nullptr);

// Whether the path fits its length byte, so that the file keeps it as it is.
bool canStorePath(const QString& path);

// Encodes the preferences. A path longer than 255 bytes cannot be described by its length
// byte, so it is written as empty text (no application chosen) rather than cut short.
QByteArray encodePreferences(const Preferences& preferences);
