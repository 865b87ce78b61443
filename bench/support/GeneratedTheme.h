#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

// The generated theme that the benchmarks share: the same on every run, so figures compare.
namespace GeneratedTheme
{

// Planted in a few files, and in no line of the pool.
inline const QString searchText = QStringLiteral("Zephyr-Gallery");

struct Theme {
    qint64 files = 0;
    qint64 folders = 0;
    qint64 bytes = 0;
    qint64 large = 0; // files of 100,000 bytes or more: style sheets and pictures of a real theme
    int planted = 0;  // files that hold the text
};

// Lines of the kinds of text a theme holds; none contains the search text.
inline std::vector<QByteArray> linePool(std::mt19937_64& random)
{
    const char* words[] = {
        "header",     "footer",  "sidebar", "content",  "wrapper",  "nav",      "menu",    "Item",
        "Title",      "gallery", "photo",   "thumb",    "Border",   "Margin",   "padding", "color",
        "Background", "font",    "Verdana", "Lucida",   "Grande",   "widget",   "entry",   "Post",
        "comment",    "archive", "Search",  "Box",      "link",     "visited",  "hover",   "Active",
        "float",      "left",    "right",   "clear",    "display",  "block",    "none",    "inline",
        "Width",      "height",  "z-index", "position", "absolute", "relative", "top",     "bottom",
        "opacity",    "image"};
    const int wordCount = int(std::size(words));
    auto word = [&] { return QByteArray(words[random() % wordCount]); };
    std::vector<QByteArray> pool;
    for (int i = 0; i < 4096; ++i) {
        QByteArray line;
        switch (i % 4) {
        case 0:
            line = "." + word() + "-" + word() + " { " + word() + ": " +
                   QByteArray::number(int(random() % 900)) + "px; " + word() + ": #" +
                   QByteArray::number(qulonglong(random() % 0xffffff), 16) + "; }\n";
            break;
        case 1:
            line = "<div class=\"" + word() + " " + word() + "\"><a href=\"/" + word() + "/" +
                   word() + ".html\">" + word() + " " + word() + "</a></div>\n";
            break;
        case 2:
            line = "    var " + word() + word() + " = document.getElementById('" + word() +
                   "').style." + word() + "; // " + word() + "\n";
            break;
        default:
            line = "<p>" + word() + " " + word() + " " + word() + ", " + word() + " " + word() +
                   ".</p>\n";
            break;
        }
        pool.push_back(line);
    }
    return pool;
}

// Writes the theme: style sheets, HTML, scripts, property lists and pictures, nested up to
// five levels, a few large files of 100 to 400 kB, and a handful of files holding the search
// text in mixed case (one of them a picture, one large). Every file is under the engine's
// contents limit, so all three searches read the same files. Extra lines, when given, join
// the pool of lines the text files are made of.
inline Theme generateTheme(const QString& root, int fileCount,
                           const std::vector<QByteArray>& extraLines = {})
{
    std::mt19937_64 random(20260101);
    std::vector<QByteArray> pool = linePool(random);
    pool.insert(pool.end(), extraLines.begin(), extraLines.end());
    Theme theme;
    QDir().mkpath(root);
    const int plantEvery = std::max(1, fileCount / 7);
    QByteArray bytes;
    for (int i = 0; i < fileCount; ++i) {
        const unsigned kindRoll = unsigned(random() % 100);
        const char* kind;
        const char* extension;
        int maxSize;
        bool picture = false;
        if (kindRoll < 25) {
            kind = "css", extension = "css", maxSize = 16000;
        } else if (kindRoll < 50) {
            kind = "html", extension = "html", maxSize = 12000;
        } else if (kindRoll < 70) {
            kind = "scripts", extension = "js", maxSize = 24000;
        } else if (kindRoll < 72) {
            kind = "settings", extension = "plist", maxSize = 4000;
        } else {
            kind = "images", extension = (kindRoll % 3 == 0   ? "gif"
                                          : kindRoll % 3 == 1 ? "png"
                                                              : "jpg");
            maxSize = 24000, picture = true;
        }
        qint64 size = 300 + qint64(random() % unsigned(maxSize));
        const bool large = random() % 200 == 0;
        if (large)
            size = 100000 + qint64(random() % 300000);

        QString folder = root + u'/' + QLatin1String(kind);
        const int depth = int(random() % 5); // the file lies 1 to 5 levels below the theme
        for (int level = 1; level <= depth; ++level)
            folder += QStringLiteral("/level%1-%2").arg(level).arg(random() % 4);
        if (!QDir(folder).exists()) {
            QDir().mkpath(folder);
        }

        bytes.clear();
        if (picture) {
            bytes.resize(size);
            for (qint64 k = 0; k < size; k += 8) {
                const quint64 r = random();
                memcpy(bytes.data() + k, &r, size_t(std::min<qint64>(8, size - k)));
            }
            bytes.replace(0, 8, "\x89PNG\r\n\x1a\n");
        } else {
            while (bytes.size() < size)
                bytes += pool[random() % pool.size()];
            bytes.truncate(size);
        }
        if (i % plantEvery == plantEvery / 2) {
            const char* variants[] = {"zephyr-gallery", "ZEPHYR-GALLERY", "Zephyr-Gallery"};
            const QByteArray planted = variants[theme.planted % 3];
            bytes.replace(qsizetype(random() % quint64(bytes.size() - planted.size())),
                          planted.size(), planted);
            ++theme.planted;
        }
        QFile file(QStringLiteral("%1/%2-%3.%4")
                       .arg(folder, QLatin1String(kind))
                       .arg(i)
                       .arg(QLatin1String(extension)));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        ++theme.files;
        theme.bytes += bytes.size();
        theme.large += large;
    }
    std::function<void(const QString&)> countFolders = [&](const QString& path) {
        for (const QString& sub : QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            ++theme.folders;
            countFolders(path + u'/' + sub);
        }
    };
    countFolders(root);
    return theme;
}

} // namespace GeneratedTheme
