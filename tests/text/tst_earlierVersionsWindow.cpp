#include "EarlierVersionsWindow.h"

#include "TestTheme.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

class EarlierVersionsWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void listsVersionsNewestFirstWithTimeAndSize();
    void versionsThatReadAlikeAreCounted();
    void selectingAVersionShowsItBesideTheCurrentText();
    void button_givesTheSelectedVersionOrNothing_data();
    void button_givesTheSelectedVersionOrNothing();
    void withoutVersions_saysSo();
    void shortOfRoom_saysHowManyAreKept_data();
    void shortOfRoom_saysHowManyAreKept();
    void everyControlHasItsName();

private:
    // A file with two kept versions: "first" (CRLF lines) and then "second".
    void keepTwoVersions();

    std::unique_ptr<QTemporaryDir> m_historyFolder;
    std::unique_ptr<TestTheme> m_theme;
    std::unique_ptr<FileHistory> m_history;
    QString m_path;
};

namespace
{

const QDateTime kFirstSaved(QDate(2026, 12, 12), QTime(23, 41, 5));

template <typename Control> Control* control(QWidget& window, const QString& accessibleName)
{
    for (Control* candidate : window.findChildren<Control*>())
        if (candidate->accessibleName() == accessibleName)
            return candidate;
    return nullptr;
}

void writeFile(const QString& path, const QByteArray& bytes, const QDateTime& modified)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        !file.setFileTime(modified, QFileDevice::FileModificationTime))
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

void EarlierVersionsWindowTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void EarlierVersionsWindowTest::init()
{
    m_historyFolder = std::make_unique<QTemporaryDir>();
    m_theme = std::make_unique<TestTheme>();
    m_history = std::make_unique<FileHistory>(m_historyFolder->path(), FileHistory::Limits{});
    m_path = m_theme->addFile("css/style.css");
}

void EarlierVersionsWindowTest::cleanup()
{
    m_history.reset();
    m_theme.reset();
    m_historyFolder.reset();
}

void EarlierVersionsWindowTest::keepTwoVersions()
{
    writeFile(m_path, QByteArray("first\r\n").repeated(614) + "x\r\n", kFirstSaved);
    QVERIFY(m_history->keepVersion(m_path));
    writeFile(m_path, "second\n", kFirstSaved.addSecs(60));
    QVERIFY(m_history->keepVersion(m_path));
}

void EarlierVersionsWindowTest::listsVersionsNewestFirstWithTimeAndSize()
{
    keepTwoVersions();
    EarlierVersionsWindow window(m_path, QStringLiteral("third\n"), *m_history, nullptr);
    auto* list = control<QListWidget>(window, QStringLiteral("Earlier versions"));
    QVERIFY(list);

    QCOMPARE(window.windowTitle(), QStringLiteral("Earlier Versions"));
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->text(), QStringLiteral("12 Dec 2026 23:42:05 \u2014 7 bytes"));
    QCOMPARE(list->item(1)->text(), QStringLiteral("12 Dec 2026 23:41:05 \u2014 4.2 KB"));
}

// Versions saved within one second, of one size, would read alike: they are counted.
void EarlierVersionsWindowTest::versionsThatReadAlikeAreCounted()
{
    keepTwoVersions();
    for (const char* text : {"third\n", "forth\n", "fifth\n"}) {
        writeFile(m_path, text, kFirstSaved.addSecs(120));
        QVERIFY(m_history->keepVersion(m_path));
    }
    EarlierVersionsWindow window(m_path, QStringLiteral("sixth\n"), *m_history, nullptr);
    auto* list = control<QListWidget>(window, QStringLiteral("Earlier versions"));
    QVERIFY(list);
    QStringList labels;
    for (int row = 0; row < list->count(); ++row)
        labels.append(list->item(row)->text());
    QCOMPARE(labels, (QStringList{"12 Dec 2026 23:43:05 \u2014 6 bytes (3 of 3)",
                                  "12 Dec 2026 23:43:05 \u2014 6 bytes (2 of 3)",
                                  "12 Dec 2026 23:43:05 \u2014 6 bytes (1 of 3)",
                                  "12 Dec 2026 23:42:05 \u2014 7 bytes",
                                  "12 Dec 2026 23:41:05 \u2014 4.2 KB"}));
}

void EarlierVersionsWindowTest::selectingAVersionShowsItBesideTheCurrentText()
{
    keepTwoVersions();
    EarlierVersionsWindow window(m_path, QStringLiteral("third\n"), *m_history, nullptr);
    window.show();
    auto* list = control<QListWidget>(window, QStringLiteral("Earlier versions"));
    auto* earlier = control<QPlainTextEdit>(window, QStringLiteral("Earlier version"));
    auto* current = control<QPlainTextEdit>(window, QStringLiteral("Current text"));
    auto* restore = control<QPushButton>(window, QStringLiteral("Restore"));
    QVERIFY(list && earlier && current && restore);
    QVERIFY(earlier->isReadOnly() && current->isReadOnly());
    QCOMPARE(current->toPlainText(), QStringLiteral("third\n"));
    QCOMPARE(earlier->toPlainText(), QString());
    QVERIFY(!restore->isEnabled());

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());

    QVERIFY(restore->isEnabled());
    QCOMPARE(earlier->toPlainText(), QString("first\n").repeated(614) + "x\n");
    QCOMPARE(current->toPlainText(), QStringLiteral("third\n"));

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    QCOMPARE(earlier->toPlainText(), QStringLiteral("second\n"));
}

void EarlierVersionsWindowTest::button_givesTheSelectedVersionOrNothing_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::addColumn<std::optional<QByteArray>>("chosen");
    QTest::newRow("Restore") << 1 << QStringLiteral("Restore") << int(QDialog::Accepted)
                             << std::optional<QByteArray>(QByteArray("first\r\n").repeated(614) +
                                                          "x\r\n");
    QTest::newRow("Close") << 0 << QStringLiteral("Close") << int(QDialog::Rejected)
                           << std::optional<QByteArray>();
}

void EarlierVersionsWindowTest::button_givesTheSelectedVersionOrNothing()
{
    QFETCH(int, row);
    QFETCH(QString, button);
    QFETCH(int, result);
    QFETCH(std::optional<QByteArray>, chosen);
    keepTwoVersions();
    EarlierVersionsWindow window(m_path, QStringLiteral("third\n"), *m_history, nullptr);
    window.show();
    auto* list = control<QListWidget>(window, QStringLiteral("Earlier versions"));
    QVERIFY(list);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());

    QTest::mouseClick(control<QPushButton>(window, button), Qt::LeftButton);

    QCOMPARE(window.result(), result);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.chosenVersion(), chosen);
    // Restoring is the caller's save; the window writes nothing.
    QCOMPARE(fileContents(m_path), QByteArray("second\n"));
}

void EarlierVersionsWindowTest::withoutVersions_saysSo()
{
    EarlierVersionsWindow window(m_path, QStringLiteral("body {}\n"), *m_history, nullptr);
    window.show();

    const QString message = QStringLiteral("No earlier versions of this file.");
    auto* label = control<QLabel>(window, message);
    QVERIFY(label);
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), message);
    QVERIFY(!control<QPushButton>(window, QStringLiteral("Restore"))->isEnabled());
    QVERIFY(!control<QListWidget>(window, QStringLiteral("Earlier versions"))->isVisible());
}

void EarlierVersionsWindowTest::shortOfRoom_saysHowManyAreKept_data()
{
    QTest::addColumn<int>("saves"); // of eight bytes each
    QTest::addColumn<qint64>("totalBytes");
    QTest::addColumn<int>("kept");
    QTest::addColumn<QString>("heading");
    QTest::addRow("two") << 3 << qint64(20) << 2
                         << "Only the latest 2 versions of \u201Cstyle.css\u201D are kept: it is "
                            "too large for more.";
    QTest::addRow("one") << 2 << qint64(10) << 1
                         << "Only the latest version of \u201Cstyle.css\u201D is kept: it is too "
                            "large for more.";
    QTest::addRow("none") << 1 << qint64(5) << 0
                          << "No earlier versions of \u201Cstyle.css\u201D are kept: it is too "
                             "large.";
}

void EarlierVersionsWindowTest::shortOfRoom_saysHowManyAreKept()
{
    QFETCH(int, saves);
    QFETCH(qint64, totalBytes);
    QFETCH(int, kept);
    QFETCH(QString, heading);
    FileHistory::Limits limits;
    limits.totalBytes = totalBytes;
    FileHistory history(m_historyFolder->path(), limits);
    for (int save = 1; save <= saves; ++save) {
        writeFile(m_path, QByteArray::number(save).repeated(8), kFirstSaved.addSecs(save));
        history.keepVersion(m_path);
    }

    EarlierVersionsWindow window(m_path, QStringLiteral("body {}\n"), history, nullptr);
    window.show();

    auto* label = control<QLabel>(window, heading);
    QVERIFY2(label, qPrintable(window.findChildren<QLabel*>().first()->text()));
    QVERIFY(label->isVisible());
    auto* list = control<QListWidget>(window, QStringLiteral("Earlier versions"));
    QCOMPARE(list->count(), kept);
    QCOMPARE(list->isVisible(), kept > 0);
}

void EarlierVersionsWindowTest::everyControlHasItsName()
{
    keepTwoVersions();
    EarlierVersionsWindow window(m_path, QStringLiteral("third\n"), *m_history, nullptr);

    const QList<QWidget*> controls = window.findChildren<QWidget*>();
    int checked = 0;
    for (QWidget* widget : controls) {
        if (auto* shown = qobject_cast<QLabel*>(widget)) {
            QCOMPARE(shown->accessibleName(), shown->text());
            ++checked;
        } else if (qobject_cast<QAbstractButton*>(widget) ||
                   qobject_cast<QAbstractItemView*>(widget) ||
                   qobject_cast<QPlainTextEdit*>(widget)) {
            QVERIFY2(!widget->accessibleName().isEmpty(), widget->metaObject()->className());
            ++checked;
        }
    }
    QCOMPARE(checked, 8); // three labels, the list, two panes, two buttons
}

QTEST_MAIN(EarlierVersionsWindowTest)
#include "tst_earlierVersionsWindow.moc"
