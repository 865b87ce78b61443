#include "FileDescriptor.h"
#include "FolderEntries.h"
#include "FolderListing.h"
#include "ListingOrder.h"
#include "TestTheme.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <fcntl.h>

// A folder's entries come in one order wherever the program lists them: the tree, the search
// and the copy ask the same rule.
class TestListingOrder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneOrderEverywhere()
    {
        // Case is folded beyond ASCII ("É" with "é"), and names alike but for case follow
        // their exact spelling.
        const QStringList expected{"a", "A.css", "b", "Z", "É", "éa", "Éb"};
        TestTheme theme;
        for (const QString& name : expected)
            theme.addFile(QStringLiteral("folder/") + name, "x");
        const QString folder = theme.pathOf(QStringLiteral("folder"));

        QStringList sorted = expected;
        std::reverse(sorted.begin(), sorted.end());
        std::sort(sorted.begin(), sorted.end(), listedBefore);
        QCOMPARE(sorted, expected);

        QStringList byEntries;
        for (const FolderEntry& entry : visibleEntries(folder))
            byEntries.append(entry.name);
        QCOMPARE(byEntries, expected);

        const FileDescriptor fd(
            ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        QVERIFY(fd.isOpen());
        QStringList byListing;
        for (const ThemeWalk::ListedEntry& entry : ThemeWalk::listFolder(fd.get()))
            byListing.append(entry.name);
        QCOMPARE(byListing, expected);
    }
};

QTEST_GUILESS_MAIN(TestListingOrder)
#include "tst_listingOrder.moc"
