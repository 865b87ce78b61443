/*
 * Answers questions about the layout of WordPress and Hugo themes from file names, paths and a
 * file's first bytes. themeKindMarkedBy tells a theme's kind from one marker file. The kind then
 * picks fixed lists of files and folders that the program loads or serves by name; these are
 * function-local statics, built once and returned by reference. The path tests look only at the
 * names of the file and of its folder.
 */
#include "ThemeConventions.h"

#include "FileKinds.h"

#include <algorithm>

namespace References
{

std::optional<ThemeKind> themeKindMarkedBy(const QString& fileName, QByteArrayView bytes,
                                           bool besideTemplates)
{
    // Names are matched exactly, case included.
    if (fileName == QLatin1String("theme.toml"))
        return ThemeKind::Hugo;
    // A theme.json alone marks nothing; a templates folder beside it is needed.
    if (fileName == QLatin1String("theme.json") && besideTemplates)
        return ThemeKind::WordPress;
    if (fileName != QLatin1String("style.css"))
        return std::nullopt;
    // WordPress reads the header from the start of the file's first comment.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    const qsizetype open = bytes.indexOf("/*");
    if (open < 0 || !bytes.first(open).trimmed().isEmpty())
        return std::nullopt;
    const qsizetype close = bytes.indexOf("*/", open + 2);
    // An unclosed comment runs to the end of the bytes, where "Theme Name:" is still looked for.
    const QByteArrayView header = bytes.sliced(open, (close < 0 ? bytes.size() : close) - open);
    if (header.contains("Theme Name:"))
        return ThemeKind::WordPress;
    return std::nullopt;
}

const QStringList& filesLoadedByName(ThemeKind kind)
{
    static const QStringList wordPress{QStringLiteral("style.css"),
                                       QStringLiteral("rtl.css"),
                                       QStringLiteral("theme.json"),
                                       QStringLiteral("editor-style.css"),
                                       QStringLiteral("editor-style-rtl.css"),
                                       QStringLiteral("screenshot.png"),
                                       QStringLiteral("screenshot.jpg"),
                                       QStringLiteral("screenshot.jpeg"),
                                       QStringLiteral("screenshot.gif"),
                                       QStringLiteral("screenshot.webp")};
    static const QStringList hugo{QStringLiteral("images/screenshot.png"),
                                  QStringLiteral("images/tn.png")};
    // Any kind but WordPress gets Hugo's list.
    return kind == ThemeKind::WordPress ? wordPress : hugo;
}

const QList<LoadedFolder>& foldersLoadedByName(ThemeKind kind)
{
    // Hugo loads no folder by name.
    static const QList<LoadedFolder> none;
    static const QList<LoadedFolder> wordPress{
        {QStringLiteral("templates"), QStringLiteral("html")},
        {QStringLiteral("parts"), QStringLiteral("html")},
        {QStringLiteral("patterns"), QStringLiteral("php")},
        {QStringLiteral("styles"), QStringLiteral("json")}};
    return kind == ThemeKind::WordPress ? wordPress : none;
}

namespace
{

// The name of the folder holding the file at the path.
QStringView parentName(QStringView path)
{
    // With no slash the folder is empty: "x.html" has no parent name. "a/templates/x.html" gives
    // "templates", and "templates/sub/x.html" gives "sub".
    const QStringView folder = path.left(std::max<qsizetype>(0, path.lastIndexOf(u'/')));
    return folder.sliced(folder.lastIndexOf(u'/') + 1);
}

} // namespace

bool mayIncludeBySlug(QStringView path)
{
    const QStringView folder = parentName(path);
    return folder == u"templates" || folder == u"parts" || folder == u"patterns";
}

bool isPattern(QStringView path)
{
    // The ending is compared with case: "x.PHP" is no pattern.
    return parentName(path) == u"patterns" && path.endsWith(u".php");
}

const QStringList& foldersServedAtRoot(ThemeKind kind)
{
    static const QStringList none;
    static const QStringList hugo{QStringLiteral("static"), QStringLiteral("assets")};
    return kind == ThemeKind::Hugo ? hugo : none;
}

bool isHugoSiteSettings(const QString& fileName)
{
    static const QStringList names{QStringLiteral("hugo.toml"),   QStringLiteral("hugo.yaml"),
                                   QStringLiteral("hugo.json"),   QStringLiteral("config.toml"),
                                   QStringLiteral("config.yaml"), QStringLiteral("config.json")};
    // QStringList::contains compares with case here: "Hugo.toml" does not count.
    return names.contains(fileName);
}

bool isHugoBundlePage(const QString& fileName)
{
    // index.md, _index.md, and the same for a language: _index.fr.md. Read without a shared
    // regular expression, as the index lists names on one thread while the window asks on
    // another.
    QStringView name(fileName);
    // One "_" only: "__index.md" is no bundle page.
    if (name.startsWith(u'_'))
        name = name.sliced(1);
    if (!name.startsWith(u"index."))
        return false;
    // 6 is the length of "index.".
    QStringView ending = name.sliced(6);
    // The first dot splits off a language of letters and "-": "_index.fr.md" gives "fr" and "md",
    // while "index.1.md" is refused.
    if (const qsizetype dot = ending.indexOf(u'.'); dot >= 0) {
        const QStringView language = ending.first(dot);
        const bool isLanguage =
            !language.isEmpty() && std::all_of(language.begin(), language.end(), [](QChar c) {
                return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'-';
            });
        if (!isLanguage)
            return false;
        ending = ending.sliced(dot + 1);
    }
    // Hugo matches the ending as written: index.MD is no page to it.
    return FileKinds::ofSuffix(ending).has(FileKinds::HugoPage);
}

QString programName(ThemeKind kind)
{
    // Any kind but WordPress is Hugo.
    return kind == ThemeKind::WordPress ? QStringLiteral("WordPress") : QStringLiteral("Hugo");
}

} // namespace References
