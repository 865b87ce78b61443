// Reference index benchmark: building the index of the generated theme (with references to
// its pictures, style sheets and scripts among its lines) against a Contents search of the same
// theme in the same run, and reading one saved 100 KB style sheet again.
//
//   bench_references [file count]     (default 20000)
//
// Prints one figure per line as "name: value unit".
#include "ReferenceIndex.h"
#include "ThemeSearch.h"
#include "UsedBy.h"
#include "support/Figures.h"
#include "support/GeneratedTheme.h"
#include "text/GeneratedStyleSheet.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace
{

// Lines that refer to items of the generated theme in each of the ways themes do.
std::vector<QByteArray> referenceLines(int fileCount)
{
    std::mt19937_64 random(20260202);
    std::vector<QByteArray> lines;
    auto item = [&] { return QByteArray::number(qulonglong(random() % unsigned(fileCount))); };
    for (int i = 0; i < 1024; ++i) {
        switch (i % 4) {
        case 0:
            lines.push_back(".icon-" + item() + " { background: url(../images/images-" + item() +
                            ".png) no-repeat; }\n");
            break;
        case 1:
            lines.push_back("@import url(\"/css/css-" + item() + ".css?v=2\");\n");
            break;
        case 2:
            lines.push_back("<img src=\"/images/images-" + item() + ".gif\" srcset=\"images-" +
                            item() + ".png 2x\" alt=\"\">\n");
            break;
        default:
            lines.push_back("<script src=\"../scripts/scripts-" + item() +
                            ".js\"></script><a href=\"http://example.com/\">x</a>\n");
            break;
        }
    }
    return lines;
}

QByteArray styleSheetWithReferences(qsizetype size)
{
    QByteArray sheet = generatedStyleSheet(size * 4 / 5).toUtf8();
    for (int i = 0; sheet.size() < size; ++i)
        sheet += "#item-" + QByteArray::number(i) + " { background: url(../images/images-" +
                 QByteArray::number(i) + ".png) no-repeat; }\n";
    return sheet;
}

} // namespace

using Figures::median;
using Figures::print;
using Figures::printRatio;

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const int fileCount = argc > 1 ? std::max(1, atoi(argv[1])) : 20000;

    QTemporaryDir temporary;
    const QString root = temporary.path() + QStringLiteral("/Theme");
    const GeneratedTheme::Theme theme =
        GeneratedTheme::generateTheme(root, fileCount, referenceLines(fileCount));
    print("files", double(theme.files), "files");

    std::vector<double> indexTimes;
    std::vector<double> searchTimes;
    std::size_t holders = 0;
    QElapsedTimer clock;
    for (int round = -1; round < 7; ++round) { // round -1 warms the page cache
        clock.start();
        const ReferenceIndex index = ReferenceIndex::build(root);
        const double indexed = double(clock.nsecsElapsed()) / 1e6;
        holders = std::size_t(index.usersOf(root).size());
        clock.start();
        ThemeSearch::searchTheme(root, GeneratedTheme::searchText,
                                 ThemeSearch::SearchMode::Contents, {});
        const double searched = double(clock.nsecsElapsed()) / 1e6;
        if (round >= 0) {
            indexTimes.push_back(indexed);
            searchTimes.push_back(searched);
        }
    }
    print("files_referring", double(holders), "files");
    print("index_build", median(indexTimes), "ms");
    print("contents_search", median(searchTimes), "ms");
    printRatio("index_build_vs_search_ratio", median(indexTimes) / median(searchTimes));

    ReferenceIndex index = ReferenceIndex::build(root);
    const QString sheetPath = root + QStringLiteral("/css/saved.css");
    const QByteArray sheet = styleSheetWithReferences(100 * 1024);
    QFile file(sheetPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(sheet) != sheet.size())
        return 1;
    file.close();
    print("saved_sheet", double(sheet.size()) / 1024, "KB");
    std::vector<double> updateTimes;
    for (int round = 0; round < 21; ++round) {
        clock.start();
        index.updateFile(sheetPath);
        updateTimes.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    print("saved_sheet_references", double(index.referencesOf(sheetPath).size()), "references");
    print("index_update_after_save", median(updateTimes), "ms");

    // What the bottom bar shows once the sheet is saved: the index read again, then the line
    // for a picture the sheet uses, and for one only a text names.
    // A picture of the theme that the saved sheet refers to, and the folder of all pictures.
    QDirIterator pictures(root + QStringLiteral("/images"), {QStringLiteral("*.png")}, QDir::Files,
                          QDirIterator::Subdirectories);
    const QString used = pictures.next();
    const QByteArray line =
        "#saved { background: url(../" + QDir(root).relativeFilePath(used).toUtf8() + ") }\n";
    if (!file.open(QIODevice::Append) || file.write(line) != line.size())
        return 1;
    file.close();
    std::vector<double> usedByTimes;
    for (int round = 0; round < 21; ++round) {
        clock.start();
        index.updateFile(sheetPath);
        const QString line = UsedBy::plainText(index, used);
        usedByTimes.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (!line.startsWith(QLatin1String("Used by")))
            return 1;
    }
    print("used_by_after_save", median(usedByTimes), "ms");
    std::vector<double> folderTimes;
    for (int round = 0; round < 21; ++round) {
        clock.start();
        index.updateFile(sheetPath);
        UsedBy::plainText(index, root + QStringLiteral("/images"));
        folderTimes.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    print("used_by_folder_after_save", median(folderTimes), "ms");
    return 0;
}
