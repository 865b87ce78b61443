// Check References also reads a theme's other text files (templates, scripts, build files) for
// the names of its items, and the folders its build scripts name.

#include "BlockMarkup.h"
#include "FuzzCheck.h"
#include "NameMentions.h"
#include "NamePatterns.h"
#include "NameTable.h"
#include "NameTokens.h"
#include "PathMentions.h"
#include "ThemeConventions.h"

#include <cstddef>
#include <cstdint>

namespace
{
using namespace References;

// Names as themes give them: with and without a dot, with "@" and "%", a script and its stem,
// a folder, a name that is the ending of another.
const char* const kNames[] = {"style.css",
                              "main.js",
                              "logo@2x.png",
                              "a.b.css",
                              "ie.css",
                              "menu.js",
                              "tn.png",
                              "x.y",
                              "img",
                              "assets",
                              "src",
                              "100%.html",
                              "caf\xc3\xa9.png",
                              ".htaccess",
                              "css",
                              "Inter[wght].woff2",
                              "a,b.woff2",
                              "photo (1).jpg",
                              "it's=x.png"};

const NameTable& table()
{
    static const NameTable names = [] {
        NameTable names;
        for (const char* name : kNames) {
            const QByteArray bytes(name);
            const int number = names.add(bytes);
            if (bytes.endsWith(".js"))
                names.addScriptStem(bytes.chopped(3), number);
        }
        return names;
    }();
    return names;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const NameTable& names = table();
    const int lineCount = int(bytes.count('\n')) + 1;

    for (const bool moduleStems : {false, true}) {
        const std::vector<NameMention> mentions = mentionsIn(bytes, names, moduleStems);
        for (std::size_t i = 0; i < mentions.size(); ++i) {
            const NameMention& mention = mentions[i];
            // Each name and folders once, in that order; the folders are the text's own and
            // end in "/".
            if (i > 0) {
                const NameMention& previous = mentions[i - 1];
                FUZZ_CHECK(previous.name < mention.name ||
                           (previous.name == mention.name && previous.folders < mention.folders));
            }
            FUZZ_CHECK(mention.count > 0);
            FUZZ_CHECK(mention.firstLine >= 1 && mention.firstLine <= lineCount);
            FUZZ_CHECK(mention.folders.isEmpty() ||
                       (mention.folders.endsWith('/') && bytes.contains(mention.folders)));
            // Who uses an item is counted by mentionCount, less what the index took from
            // mentionsIn: the two count a name with a dot alike, whatever its folders. An escape
            // can hide the dot from mentionsIn, which looks only around dots, so texts with
            // escapes are left out.
            if (moduleStems || bytes.contains('%') ||
                (i > 0 && mentions[i - 1].name == mention.name))
                continue;
            int count = 0;
            for (std::size_t j = i; j < mentions.size() && mentions[j].name == mention.name; ++j)
                count += mentions[j].count;
            FUZZ_CHECK(count == mentionCount(bytes, names.name(mention.name)));
        }
    }
    // A string's name lies within the bytes and around its dot, on one line.
    for (qsizetype dot = bytes.indexOf('.'); dot >= 0; dot = bytes.indexOf('.', dot + 1)) {
        const StringName name = stringNameAround(bytes, dot);
        FUZZ_CHECK(name.resume > dot && name.resume <= bytes.size());
        if (name.end <= name.begin)
            continue;
        FUZZ_CHECK(name.end <= name.resume);
        FUZZ_CHECK(name.begin >= 0 && name.begin <= dot && dot < name.end &&
                   name.end <= bytes.size());
        FUZZ_CHECK(!bytes.sliced(name.begin, name.end - name.begin).contains('\n'));
    }
    for (const char* name : kNames)
        FUZZ_CHECK(mentionCount(bytes, name) >= 0);

    // Each folder a build script names is a part of the script's text, cleaned of "./", globs
    // and a final "/".
    const QStringList folders = folderPathsIn(bytes);
    const bool utf8 = bytes.isValidUtf8();
    for (const QString& folder : folders) {
        FUZZ_CHECK(!folder.isEmpty() && folder != QLatin1String(".") &&
                   folder != QLatin1String(".."));
        FUZZ_CHECK(!folder.contains(QLatin1Char('*')) && !folder.endsWith(QLatin1Char('/')));
        FUZZ_CHECK(!folder.startsWith(QLatin1String("./")));
        FUZZ_CHECK(folders.count(folder) == 1);
        if (utf8)
            FUZZ_CHECK(bytes.contains(folder.toUtf8()));
    }

    // The paths a text writes: within it, in file order, each with a "/" and no other host's.
    for (const bool contentPage : {false, true}) {
        qsizetype previousEnd = 0;
        int pathLine = 1;
        for (const WrittenPath& path : writtenPathsIn(bytes, contentPage)) {
            FUZZ_CHECK(path.offset >= previousEnd && path.length > 1 &&
                       path.offset + path.length <= bytes.size());
            const QByteArrayView written = bytes.sliced(path.offset, path.length);
            FUZZ_CHECK(written.contains('/') && !written.startsWith("//"));
            FUZZ_CHECK(path.line == int(bytes.first(path.offset).count('\n')) + 1);
            FUZZ_CHECK(path.line >= pathLine && !(path.example && path.whole));
            FUZZ_CHECK(contentPage || !path.example);
            pathLine = path.line;
            previousEnd = path.offset + path.length;
        }
    }

    // The name patterns: each with folders, an ending after its placeholder, in file order.
    int patternLine = 1;
    for (const NamePattern& pattern : namePatternsIn(bytes)) {
        FUZZ_CHECK(pattern.folders.endsWith('/') && pattern.after.startsWith('.'));
        FUZZ_CHECK(bytes.contains(pattern.folders + pattern.before));
        FUZZ_CHECK(pattern.line >= patternLine && pattern.line <= lineCount);
        patternLine = pattern.line;
    }

    // A block theme's slugs: each within the text, in file order.
    int previousLine = 1;
    for (const SlugUse& use : slugUsesIn(bytes)) {
        FUZZ_CHECK(!use.slug.isEmpty());
        FUZZ_CHECK(use.line >= previousLine && use.line <= lineCount);
        previousLine = use.line;
    }
    const QByteArray slug = patternSlugOf(bytes);
    FUZZ_CHECK(!slug.contains('\n') && slug == slug.trimmed());

    for (const char* file : {"style.css", "theme.toml", "STYLE.CSS", "config.toml"})
        themeKindMarkedBy(QString::fromLatin1(file), bytes);
    return 0;
}
