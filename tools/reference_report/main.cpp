// Prints what Check References finds in a theme folder, one item per line, for looking at real
// themes from a shell:
//
//   reference_report THEME_FOLDER [ITEM...]
//   reference_report THEME_FOLDER --rename ITEM NEW_NAME [--apply]
//
// "broken <file>:<line> <reference>" for each broken reference, "missing <file>:<line> <path>"
// for each path a text file writes that leads to nothing, then "unused <path>" for each unused
// file, paths relative to the theme. For each item given (relative to the theme), what the
// bottom bar says of it. With --rename, the files whose written paths a rename would update:
// "mentions <file> <count> whole <count> ticked|unticked". With --apply, the item is renamed
// and its references and the ticked files are updated as the rename sheet does by default
// (run it through tests/run_isolated.sh: the saves keep versions in the user's history).
#include "FileHistory.h"
#include "HistoryTrouble.h"
#include "MissingPaths.h"
#include "PathMentionUpdate.h"
#include "ReferenceIndex.h"
#include "ReferenceUpdate.h"
#include "UsedBy.h"
#include "VersionedSave.h"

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
    if (argc >= 5 && QByteArrayView(argv[2]) == "--rename") {
        const QString item = theme.absoluteFilePath(QString::fromLocal8Bit(argv[3]));
        const QString newName = QString::fromLocal8Bit(argv[4]);
        const PathMentionUpdate update = PathMentionUpdate::plan(index, item, newName);
        QStringList ticked;
        for (const PathMentionUpdate::File& file : update.files()) {
            std::printf("mentions %s %d whole %d %s\n",
                        qPrintable(theme.relativeFilePath(file.path)), file.count, file.wholeCount,
                        file.tickedByDefault() ? "ticked" : "unticked");
            if (file.tickedByDefault())
                ticked.append(file.path);
        }
        if (argc == 6 && QByteArrayView(argv[5]) == "--apply") {
            const ReferenceUpdate references = ReferenceUpdate::plan(index, item, newName);
            const QString renamed = item.left(item.lastIndexOf(QLatin1Char('/')) + 1) + newName;
            if (!QDir().rename(item, renamed))
                return 1;
            FileHistory history;
            HistoryTrouble trouble;
            const VersionedSave saves(history, trouble);
            const QStringList failed =
                references.apply(renamed, saves) + update.apply(renamed, ticked, saves);
            std::printf("updated %d references in %d files, %lld of %lld files that write paths\n",
                        references.referenceCount(), references.fileCount(),
                        static_cast<long long>(ticked.size()),
                        static_cast<long long>(update.files().size()));
            for (const QString& failure : failed)
                std::printf("failed %s\n", qPrintable(failure));
        }
        return 0;
    }
    for (const MissingPaths::Missing& missing : MissingPaths(index).run())
        std::printf("missing %s:%d %s\n", qPrintable(theme.relativeFilePath(missing.holder)),
                    missing.line, missing.written.constData());
    for (const QString& file : index.unusedFiles())
        std::printf("unused %s\n", qPrintable(theme.relativeFilePath(file)));
    for (int i = 2; i < argc; ++i) {
        const QString item = theme.absoluteFilePath(QString::fromLocal8Bit(argv[i]));
        std::printf("%s: %s\n", argv[i], qPrintable(UsedBy::plainText(index, item)));
    }
    return 0;
}
