/*
 * Tests the version check's rules without a network. The published version is turned into digits
 * and a number and compared with the program's own 1.0. A downloaded body is split into an
 * application name and a version. The prompt text is built, and so are the version-info and
 * download addresses from the maker's site. cleanup restores the site built in through
 * VELLUMARY_MAKER_SITE, so one row's site does not leak into later tests.
 */
#include "VersionCheck.h"

#include <QTest>

class VersionRuleTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void publishedVersion_data();
    void publishedVersion();
    void versionText_data();
    void versionText();
    void promptNamesTheApplication();
    void addressesLieOnTheMakersSite_data();
    void addressesLieOnTheMakersSite();
    void cleanup() { VersionCheck::setMakerSite(QUrl(QStringLiteral(VELLUMARY_MAKER_SITE))); }
};

void VersionRuleTest::publishedVersion_data()
{
    QTest::addColumn<QString>("published");
    QTest::addColumn<QString>("normalized");
    QTest::addColumn<quint64>("value");
    QTest::addColumn<bool>("newer");

    // The rows show the rule: dots are dropped, text shorter than three characters is padded with
    // zeros on the right, and the leading digits give the value; 0.9 becomes 09, padded to 090,
    // value 90, which is not above 100.
    QTest::addRow("1.0, the program's own") << "1.0"
                                            << "100" << quint64(100) << false;
    QTest::addRow("1.0.1") << "1.0.1"
                           << "101" << quint64(101) << true;
    QTest::addRow("1.1") << "1.1"
                         << "110" << quint64(110) << true;
    QTest::addRow("2") << "2"
                       << "200" << quint64(200) << true;
    QTest::addRow("0.9") << "0.9"
                         << "090" << quint64(90) << false;
    QTest::addRow("1.00") << "1.00"
                          << "100" << quint64(100) << false;
    // Padding acts on the text, so 10 becomes 100 and equals 1.0 instead of counting as ten.
    QTest::addRow("10 pads to 100") << "10"
                                    << "100" << quint64(100) << false;
    // Four digits are not padded or cut, so 1001 beats 100.
    QTest::addRow("1.0.0.1 is longer") << "1.0.0.1"
                                       << "1001" << quint64(1001) << true;
    // A leading non-digit gives the value 0, which is never newer.
    QTest::addRow("ver1.1 begins with no digit") << "ver1.1"
                                                 << "ver11" << quint64(0) << false;
    QTest::addRow("empty") << ""
                           << "" << quint64(0) << false;
    // Only the leading digits count: 15 is below 100.
    QTest::addRow("digits, then text") << "1.5beta"
                                       << "15beta" << quint64(15) << false;
    // Too many digits give the largest quint64, and that counts as newer.
    QTest::addRow("more digits than a number holds")
        << "99999999999999999999999"
        << "99999999999999999999999" << std::numeric_limits<quint64>::max() << true;
}

void VersionRuleTest::publishedVersion()
{
    QFETCH(QString, published);
    QFETCH(QString, normalized);
    QFETCH(quint64, value);
    QFETCH(bool, newer);

    QCOMPARE(VersionCheck::normalizedVersion(published), normalized);
    QCOMPARE(VersionCheck::versionValue(published), value);
    QCOMPARE(VersionCheck::isNewer(published), newer);
}

void VersionRuleTest::versionText_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("appName");
    QTest::addColumn<QString>("version");

    // The first line is the name and the second the version, whether LF, CRLF or CR ends them.
    QTest::addRow("LF") << QByteArray("Vellumary\n1.0.1\n") << "Vellumary"
                        << "1.0.1";
    QTest::addRow("CR LF, later lines ignored")
        << QByteArray("Vellumary\r\n1.1\r\nnotes\r\n") << "Vellumary"
        << "1.1";
    QTest::addRow("CR") << QByteArray("Vellumary\r2\r") << "Vellumary"
                        << "2";
    QTest::addRow("no line break at the end") << QByteArray("Vellumary\n2") << "Vellumary"
                                              << "2";
    // A missing second line gives an empty version.
    QTest::addRow("one line") << QByteArray("Vellumary") << "Vellumary"
                              << "";
    QTest::addRow("one line ended") << QByteArray("Vellumary\n") << "Vellumary"
                                    << "";
    QTest::addRow("empty") << QByteArray() << ""
                           << "";
    // An empty first line gives an empty name but still yields the version.
    QTest::addRow("empty first line") << QByteArray("\n1.1\n") << ""
                                      << "1.1";
    // The name bytes are decoded as UTF-8.
    QTest::addRow("UTF-8 name") << QByteArray("Vellumary \xc3\xa9t\xc3\xa9\n1.1")
                                << QString::fromUtf8("Vellumary \u00e9t\u00e9") << "1.1";
}

void VersionRuleTest::versionText()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, appName);
    QFETCH(QString, version);

    const VersionCheck::VersionText text = VersionCheck::readVersionText(body);
    QCOMPARE(text.appName, appName);
    QCOMPARE(text.version, version);
}

void VersionRuleTest::promptNamesTheApplication()
{
    // The prompt names whatever application name it is given inside a fixed sentence.
    QCOMPARE(VersionCheck::promptText(QStringLiteral("Vellumary")),
             QStringLiteral("There is a newer version of Vellumary available. Would you like to "
                            "download it now?"));
}

void VersionRuleTest::addressesLieOnTheMakersSite_data()
{
    QTest::addColumn<QUrl>("site");
    QTest::addColumn<QUrl>("versionInfo");
    QTest::addColumn<QUrl>("download");

    // Both paths are appended to the site's own path, so a trailing slash changes nothing, a
    // folder and a port are kept, and an empty site gives empty addresses.
    QTest::addRow("host") << QUrl("http://maker.example")
                          << QUrl("http://maker.example/VersionInfo/Vellumary.txt")
                          << QUrl("http://maker.example/vellumary.zip");
    QTest::addRow("host with a slash")
        << QUrl("http://maker.example/") << QUrl("http://maker.example/VersionInfo/Vellumary.txt")
        << QUrl("http://maker.example/vellumary.zip");
    QTest::addRow("folder and port")
        << QUrl("http://127.0.0.1:8080/maker")
        << QUrl("http://127.0.0.1:8080/maker/VersionInfo/Vellumary.txt")
        << QUrl("http://127.0.0.1:8080/maker/vellumary.zip");
    QTest::addRow("no site") << QUrl() << QUrl() << QUrl();
}

void VersionRuleTest::addressesLieOnTheMakersSite()
{
    QFETCH(QUrl, site);
    QFETCH(QUrl, versionInfo);
    QFETCH(QUrl, download);

    VersionCheck::setMakerSite(site);
    QCOMPARE(VersionCheck::versionInfoAddress(), versionInfo);
    QCOMPARE(VersionCheck::downloadAddress(), download);
}

QTEST_GUILESS_MAIN(VersionRuleTest)
#include "tst_versionRule.moc"
