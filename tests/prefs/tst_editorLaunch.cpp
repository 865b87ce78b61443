/*
 * Tests launching the theme's files in external editors, by double-click and by the toolbar's
 * EditText and EditImage commands. initTestCase adds one user desktop entry with its own recorder
 * for each of the six editors. init clears the records, builds a fresh theme with files of several
 * kinds, and opens it in a MainWindowFixture. Each test then sets the editors in force straight in
 * the settings, acts, and checks three things: the fixture platform's openedWith calls, the
 * arguments the recorder really received, and the messages shown. cleanup destroys the window
 * before the theme it has open.
 */
#include "DesktopSandbox.h"
#include "EditorDiscovery.h"
#include "MainWindowFixture.h"
#include "Settings.h"
#include "TestTheme.h"
#include "ThemeTree.h"

#include "CodeArea.h"
#include <QApplication>
#include <QFile>
#include <QTest>

namespace
{
// The editors by the names the tables use, in the order of editorSettings().
const QStringList kEditors{"image", "text", "css", "plist", "html", "java"};

// Clicks at the centre of the row's rectangle in viewport coordinates, so the row must be visible.
void doubleClick(ThemeTree* tree, QTreeWidgetItem* row)
{
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(row).center());
}
} // namespace

class TestEditorLaunch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void doubleClick_opensInTheKindsEditor_data();
    void doubleClick_opensInTheKindsEditor();
    void toolbar_opensInTheEditorOfTheNamesEnding_data();
    void toolbar_opensInTheEditorOfTheNamesEnding();
    void launchThatFails_tellsWhichApplication();
    void executable_getsTheDocumentAsItsOneArgument();
    void pendingEdits_areSavedBeforeTheEditorReadsTheFile();

private:
    // Sets the editors named in `set` to their entries, the ones in `gone` to deleted entries,
    // and the rest unset.
    void setEditors(const QStringList& set, const QStringList& gone = {});
    // Checks that the named editor, and only it, was launched with the row's file.
    void verifyLaunch(const QString& rowName, const QString& editor);

    std::unique_ptr<TestTheme> m_theme;
    std::unique_ptr<MainWindowFixture> m_app;
    QHash<QString, QString> m_entries;
};

void TestEditorLaunch::initTestCase()
{
    DesktopSandbox& sandbox = DesktopSandbox::instance();
    for (const QString& editor : kEditors)
        m_entries.insert(editor, sandbox.addEntry(sandbox.userApplications(),
                                                  editor + QStringLiteral("-editor.desktop"),
                                                  editor + QStringLiteral(" Editor")));
}

void TestEditorLaunch::init()
{
    DesktopSandbox::instance().clearRecords();
    m_theme = std::make_unique<TestTheme>();
    for (const char* name : {"style.css", "style.CSS", "page.html", "info.plist", "script.js",
                             "notes.txt", "font.ttf"})
        m_theme->addFile(QLatin1String(name), "body {}\n");
    m_theme->addPicture(QStringLiteral("picture.png"), QSize(8, 8));
    m_theme->addFolder(QStringLiteral("images"));
    m_app = std::make_unique<MainWindowFixture>();
    m_app->openTheme(m_theme->path());
}

void TestEditorLaunch::cleanup()
{
    // The window goes before the theme folder it shows.
    m_app.reset();
    m_theme.reset();
}

void TestEditorLaunch::setEditors(const QStringList& set, const QStringList& gone)
{
    for (int row = 0; row < kEditors.size(); ++row) {
        // Writes the in-force value through its member pointer, not the stored preference, so the
        // change takes effect at once.
        QString& editor = m_app->app.settings().editors().*editorSettings().at(row).inForce;
        editor.clear();
        if (set.contains(kEditors.at(row)))
            editor = m_entries.value(kEditors.at(row));
        // Applied after the set value, so an editor in both lists ends up pointing at the deleted
        // entry, a file that is never created.
        if (gone.contains(kEditors.at(row)))
            editor = DesktopSandbox::instance().userApplications() + QStringLiteral("/deleted-") +
                     kEditors.at(row) + QStringLiteral(".desktop");
    }
}

void TestEditorLaunch::verifyLaunch(const QString& rowName, const QString& editor)
{
    const QString document = m_theme->pathOf(rowName);
    if (editor.isEmpty()) {
        // No editor means nothing is opened at all.
        QCOMPARE(m_app->platform.openedWith, QList<QStringList>{});
        return;
    }
    const QString entry = m_entries.value(editor);
    // Exactly one open call, with the document and the entry.
    QCOMPARE(m_app->platform.openedWith, (QList<QStringList>{{document, entry}}));
    // The real launch received the document as its only argument.
    QCOMPARE(DesktopSandbox::instance().waitForRecord(entry), QStringList{document});
    QVERIFY(m_app->platform.messages.isEmpty());
}

void TestEditorLaunch::doubleClick_opensInTheKindsEditor_data()
{
    QTest::addColumn<QString>("rowName");
    QTest::addColumn<QStringList>("set");
    QTest::addColumn<QString>("launched");

    const QStringList all = kEditors;
    QTest::addRow("style sheet, its own editor set") << "style.css" << all << "css";
    // With its own editor unset, a style sheet falls back to the text editor.
    QTest::addRow("style sheet, only the text editor set")
        << "style.css" << QStringList{"text", "image"} << "text";
    QTest::addRow("style sheet, no editor set") << "style.css" << QStringList{"image"} << "";
    QTest::addRow("HTML file") << "page.html" << all << "html";
    QTest::addRow("property list") << "info.plist" << all << "plist";
    QTest::addRow("script") << "script.js" << all << "java";
    QTest::addRow("script, only the text editor set")
        << "script.js" << QStringList{"text"} << "text";
    QTest::addRow("picture") << "picture.png" << all << "image";
    // A picture never falls back to the text editor.
    QTest::addRow("picture, never in the text editor")
        << "picture.png" << QStringList{"text", "css"} << "";
    QTest::addRow("plain text file, no kind") << "notes.txt" << all << "";
    QTest::addRow("font file") << "font.ttf" << all << "";
    QTest::addRow("folder") << "images" << all << "";
}

void TestEditorLaunch::doubleClick_opensInTheKindsEditor()
{
    QFETCH(QString, rowName);
    QFETCH(QStringList, set);
    QFETCH(QString, launched);
    setEditors(set);
    QTreeWidgetItem* row = m_app->row(rowName);
    QVERIFY(row);
    m_app->select(row);
    doubleClick(m_app->tree(), row);
    verifyLaunch(rowName, launched);
    const bool isFolder = rowName == QLatin1String("images");
    // Only the folder row is revealed; a file row never is.
    QCOMPARE(m_app->platform.revealed,
             isFolder ? QStringList{m_theme->pathOf(rowName)} : QStringList{});
}

void TestEditorLaunch::toolbar_opensInTheEditorOfTheNamesEnding_data()
{
    QTest::addColumn<QString>("rowName");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("set");
    QTest::addColumn<QStringList>("gone");
    QTest::addColumn<QString>("launched");

    QTest::addRow("notes.txt in the text editor")
        << "notes.txt"
        << "EditText" << kEditors << QStringList{} << "text";
    // The ending is matched regardless of case: ".CSS" chooses the CSS editor.
    QTest::addRow("style.CSS in the CSS editor")
        << "style.CSS"
        << "EditText" << kEditors << QStringList{} << "css";
    QTest::addRow("style sheet whose editor is unset, in the text editor")
        << "style.css"
        << "EditText" << QStringList{"text"} << QStringList{} << "text";
    // A deleted editor of the file's kind does not fall back to the text editor; nothing is
    // launched.
    QTest::addRow("property list whose editor was deleted: nothing")
        << "info.plist"
        << "EditText" << QStringList{"text"} << QStringList{"plist"} << "";
    QTest::addRow("notes.txt with the text editor deleted: nothing")
        << "notes.txt"
        << "EditText" << QStringList{"css"} << QStringList{"text"} << "";
    QTest::addRow("picture in the image editor")
        << "picture.png"
        << "EditImage" << kEditors << QStringList{} << "image";
    QTest::addRow("picture with the image editor deleted: nothing")
        << "picture.png"
        << "EditImage" << QStringList{"text"} << QStringList{"image"} << "";
}

void TestEditorLaunch::toolbar_opensInTheEditorOfTheNamesEnding()
{
    QFETCH(QString, rowName);
    QFETCH(QString, command);
    QFETCH(QStringList, set);
    QFETCH(QStringList, gone);
    QFETCH(QString, launched);
    setEditors(set, gone);
    m_app->select(m_app->row(rowName));
    QVERIFY(m_app->toolbarEnabled(command));
    m_app->clickToolbar(command);
    verifyLaunch(rowName, launched);
    // The toolbar shows no message, even when nothing was launched.
    QCOMPARE(m_app->platform.messages, QStringList{});
}

void TestEditorLaunch::launchThatFails_tellsWhichApplication()
{
    // Double-clicking tries the editor that is set, even one that has gone since.
    setEditors({"text"}, {"css"});
    QTreeWidgetItem* row = m_app->row(QStringLiteral("style.css"));
    m_app->select(row);
    doubleClick(m_app->tree(), row);
    QCOMPARE(m_app->platform.messages,
             QStringList{QStringLiteral("\u201Cdeleted-css.desktop\u201D could not be started.")});

    // An entry that is there but whose program is gone cannot start either: it is named.
    const QString broken =
        DesktopSandbox::instance().userApplications() + QStringLiteral("/broken.desktop");
    QFile entry(broken);
    QVERIFY(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Broken Editor\nExec=/nonexistent/x %f\n");
    entry.close();
    // Points the CSS editor at the broken entry; the message then names the entry's Name value.
    m_app->app.settings().editors().css = broken;
    doubleClick(m_app->tree(), row);
    // Exactly one new message, after the first.
    QCOMPARE(m_app->platform.messages.size(), 2);
    QCOMPARE(m_app->platform.messages.at(1),
             QStringLiteral("\u201CBroken Editor\u201D could not be started."));
}

void TestEditorLaunch::executable_getsTheDocumentAsItsOneArgument()
{
    // A plain executable, not a desktop entry, with a blank in its name. It must still receive the
    // document as one argument.
    const QString recorder = DesktopSandbox::instance().addRecorder(QStringLiteral("my editor"));
    setEditors({});
    m_app->app.settings().editors().css = recorder;
    m_app->select(m_app->row(QStringLiteral("style.css")));
    m_app->clickToolbar(QStringLiteral("EditText"));
    // recordOf falls back to the recorder's own path, since it is not an entry.
    QCOMPARE(DesktopSandbox::instance().waitForRecord(recorder),
             QStringList{m_theme->pathOf(QStringLiteral("style.css"))});
}

void TestEditorLaunch::pendingEdits_areSavedBeforeTheEditorReadsTheFile()
{
    setEditors(kEditors);
    m_app->select(m_app->row(QStringLiteral("style.css")));
    CodeArea* area = m_app->textArea();
    area->setFocus();
    // Moves to the end of the text, so the typed characters come after "body {}\n".
    area->SendScintilla(CodeArea::SCI_DOCUMENTEND);
    QTest::keyClicks(area, "p {}");
    m_app->clickToolbar(QStringLiteral("EditText"));
    // Waits for the launch to finish before reading the file.
    QVERIFY(!DesktopSandbox::instance().waitForRecord(m_entries.value("css")).isEmpty());
    // The unsaved typing is on disk: "body {}\n" followed by "p {}", with no final line break.
    QCOMPARE(fileContents(m_theme->pathOf(QStringLiteral("style.css"))),
             QByteArray("body {}\np {}"));
}

DESKTOP_SANDBOX_MAIN(TestEditorLaunch)
#include "tst_editorLaunch.moc"
