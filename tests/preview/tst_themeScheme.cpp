#include "TestTheme.h"
#include "ThemeScheme.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The page preview's addresses: a theme file and its address lead to each other, and no
// address leads out of the theme folder.
class TestThemeScheme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addressesLeadOnlyToTheTheme_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("file"); // relative to the theme; "-" for none
        QTest::newRow("page") << "theme://local/index.html"
                              << "index.html";
        QTest::newRow("in a folder") << "theme://local/css/style.css"
                                     << "css/style.css";
        QTest::newRow("escaped space") << "theme://local/my%20page.html"
                                       << "my page.html";
        QTest::newRow("query") << "theme://local/css/style.css?123"
                               << "css/style.css";
        QTest::newRow("escaped dots") << "theme://local/..%2F..%2Fetc%2Fpasswd"
                                      << "-";
        QTest::newRow("escaped dots in a folder") << "theme://local/css/..%2f..%2f..%2fx"
                                                  << "-";
        QTest::newRow("link out of the theme") << "theme://local/linked/secret.css"
                                               << "-";
        QTest::newRow("other host") << "theme://elsewhere/index.html"
                                    << "-";
        QTest::newRow("other scheme") << "file:///etc/passwd"
                                      << "-";
        QTest::newRow("web") << "http://local/index.html"
                             << "-";
    }
    void addressesLeadOnlyToTheTheme()
    {
        QFETCH(QString, address);
        QFETCH(QString, file);
        TestTheme theme;
        theme.addFile(QStringLiteral("css/style.css"), "p {}");
        QTemporaryDir outside;
        QFile secret(outside.filePath(QStringLiteral("secret.css")));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.close();
        QVERIFY(QFile::link(outside.path(), theme.pathOf(QStringLiteral("linked"))));

        const QString found = ThemeScheme::fileOf(theme.path(), QUrl(address));
        QCOMPARE(found, file == QLatin1String("-") ? QString() : theme.pathOf(file));
        if (!found.isEmpty())
            QCOMPARE(ThemeScheme::fileOf(theme.path(), ThemeScheme::urlOf(theme.path(), found)),
                     found);
    }
};

QTEST_GUILESS_MAIN(TestThemeScheme)
#include "tst_themeScheme.moc"
