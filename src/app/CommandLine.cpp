/*
 * Turns the argument list into a CommandLineRequest. The parser answers help, version and parse
 * mistakes with exit requests first. Otherwise the paths are made absolute, cleaned and checked
 * through ItemPath, and the code picks the theme folder and the item to select. With --theme the
 * item must lie inside it. Without it a folder opens as the theme, and a file opens the theme
 * ThemeRoot finds for it, or else its own folder. Every mistake exits with status 2 and a message
 * for standard error.
 */
#include "CommandLine.h"

#include "ItemPath.h"
#include "ThemeRoot.h"
#include "VersionCheck.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <optional>

namespace
{

// Status for mistakes in use; help and version exit with 0.
constexpr int kUsageStatus = 2;

const char* const kHelp = "Usage: vellumary [OPTION...] [THEME-FOLDER | FILE]\n"
                          "Browse and edit the files of a web-design theme.\n"
                          "\n"
                          "A folder opens as the theme. A file opens the theme it belongs to, "
                          "with the file\nselected: the nearest folder above it that holds "
                          ".git, package.json, theme.json,\ntheme.toml, hugo.toml, config.toml, "
                          "_config.yml or a theme's style.css; else the\nfolder it is in.\n"
                          "\n"
                          "Options:\n"
                          "  -t, --theme FOLDER  open FOLDER as the theme and select in it the "
                          "file or\n"
                          "                      folder given\n"
                          "  -h, --help          show this help and exit\n"
                          "  -v, --version       show the version and exit\n";

// main prints output to standard output and error to standard error, then returns the status
// without making the application object.
CommandLineRequest exitWith(int status, const QString& output, const QString& error)
{
    CommandLineRequest request;
    request.exits = true;
    request.exitStatus = status;
    request.output = output;
    request.error = error;
    return request;
}

CommandLineRequest mistake(const QString& message)
{
    return exitWith(kUsageStatus, {},
                    QStringLiteral("vellumary: %1\nTry 'vellumary --help' for more information.\n")
                        .arg(message));
}

// The options of Qt's own that take a value, and those that do not; QApplication reads them.
QList<QCommandLineOption> qtOptions()
{
    // Qt's options are declared only so that parse does not reject them as unknown; their values
    // are not used here, and main passes the unchanged argv to QApplication.
    QList<QCommandLineOption> options;
    for (const char* name :
         {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
          "qwindowicon", "qwindowtitle", "session", "display", "geometry", "style", "stylesheet"})
        options.append(
            QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"})
        options.append(QCommandLineOption(QString::fromLatin1(name)));
    return options;
}

} // namespace

CommandLineRequest readCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    // Qt's options are written with one dash: -platform offscreen.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption theme(QStringList{QStringLiteral("t"), QStringLiteral("theme")},
                                   QString(), QStringLiteral("folder"));
    parser.addOptions({help, version, theme});
    parser.addOptions(qtOptions());
    // An unknown option, or --theme with no folder after it, ends here with the parser's own
    // message.
    if (!parser.parse(arguments))
        return mistake(parser.errorText());
    // Help is checked before version and before any path, so a bad path never hides the help.
    if (parser.isSet(help))
        return exitWith(0, QString::fromLatin1(kHelp), {});
    if (parser.isSet(version))
        return exitWith(0, QStringLiteral("Vellumary %1\n").arg(VersionCheck::ownVersion), {});
    const QStringList paths = parser.positionalArguments();
    if (paths.size() > 1)
        return mistake(QStringLiteral("one theme folder or file at most"));

    CommandLineRequest request;
    // On failure this stores the mistake in request and returns nullopt, and the caller then
    // returns request. A relative path is resolved against the working folder: "a/../b" in /home/u
    // becomes "/home/u/b".
    auto checked = [&](const QString& written, bool folderOnly) -> std::optional<QString> {
        const QString path = QDir::cleanPath(QFileInfo(written).absoluteFilePath());
        if (const QString why = ItemPath::whyNotOpenable(path); !why.isEmpty()) {
            request = mistake(QStringLiteral("cannot open '%1': %2").arg(written, why));
            return std::nullopt;
        }
        if (folderOnly && ItemPath::openableAs(path) != ItemPath::Openable::Folder) {
            request = mistake(QStringLiteral("'%1' is not a folder").arg(written));
            return std::nullopt;
        }
        return path;
    };

    std::optional<QString> item;
    // The positional path is checked before the count of --theme values, so a bad path is what
    // gets reported when both are wrong.
    if (!paths.isEmpty() && !(item = checked(paths.first(), false)))
        return request;
    if (parser.values(theme).size() > 1)
        return mistake(QStringLiteral("one theme folder at most"));
    if (parser.isSet(theme)) {
        const std::optional<QString> folder = checked(parser.value(theme), true);
        if (!folder)
            return request;
        request.theme = *folder;
        if (item) {
            // Compared as the file system resolves them, so that a link to the theme counts.
            const QString canonicalTheme = QFileInfo(*folder).canonicalFilePath();
            const QString canonicalItem = QFileInfo(*item).canonicalFilePath();
            // The item is the theme itself: the theme opens with nothing selected.
            if (canonicalItem == canonicalTheme)
                return request;
            if (!ItemPath::isInside(canonicalItem, canonicalTheme))
                return mistake(QStringLiteral("'%1' is not inside the theme '%2'")
                                   .arg(paths.first(), parser.value(theme)));
            // The selection keeps the theme as written and adds the item's resolved tail. With
            // theme /t linking to /real/t and item /real/t/css/a.css, the tail after "/real/t" is
            // "/css/a.css", so the selection is "/t/css/a.css".
            request.selected = *folder + canonicalItem.mid(canonicalTheme.size());
        }
        return request;
    }
    if (!item)
        return request;
    // Without --theme, a folder opens as the theme with nothing selected.
    if (ItemPath::openableAs(*item) == ItemPath::Openable::Folder) {
        request.theme = *item;
        return request;
    }
    // The theme the file belongs to opens, or else its own folder; either must be a folder that
    // can be listed.
    const QString root = ThemeRoot::of(*item);
    std::optional<QString> folder;
    // The found root is used only when it differs from the file's own folder and passes
    // whyNotOpenable. Otherwise the file's folder must pass as a folder, and if it fails the run
    // ends with that mistake.
    if (root != QFileInfo(*item).path() && ItemPath::whyNotOpenable(root).isEmpty())
        folder = root;
    else if (!(folder = checked(QFileInfo(*item).path(), true)))
        return request;
    request.theme = *folder;
    request.selected = *item;
    return request;
}
