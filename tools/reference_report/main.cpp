// Prints what Check References finds in a theme folder, one item per line, for looking at real
// themes from a shell:
//
//   reference_report THEME_FOLDER [ITEM...]
//
// "broken <file>:<line> <reference>" for each broken reference, then "unused <path>" for each
// unused file, paths relative to the theme. For each item given (relative to the theme), the
// files that use it, name it, and the program that loads it by name.
#include "ReferenceIndex.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: reference_report THEME_FOLDER [ITEM...]\n");
        return 2;
    }
    const ReferenceIndex index = ReferenceIndex::build(QString::fromLocal8Bit(argv[1]));
    const QDir theme(index.themeFolder());
    for (const ReferenceIndex::Broken& broken : index.brokenReferences())
        std::printf("broken %s:%d %s\n", qPrintable(theme.relativeFilePath(broken.holder)),
                    broken.line, broken.written.constData());
    for (const QString& file : index.unusedFiles())
        std::printf("unused %s\n", qPrintable(theme.relativeFilePath(file)));
    for (int i = 2; i < argc; ++i) {
        const QString item = theme.absoluteFilePath(QString::fromLocal8Bit(argv[i]));
        for (const ReferenceIndex::Use& use : index.usersOf(item))
            std::printf("%s used by %s (%d)\n", argv[i],
                        qPrintable(theme.relativeFilePath(use.holder)), use.count);
        for (const ReferenceIndex::Use& use : index.namersOfFile(item))
            std::printf("%s named in %s (%d)\n", argv[i],
                        qPrintable(theme.relativeFilePath(use.holder)), use.count);
        if (const QString loader = index.loaderOf(item); !loader.isEmpty())
            std::printf("%s loaded by %s\n", argv[i], qPrintable(loader));
    }
    return 0;
}
