/*
 * Tests how App resolves the six external editors at start-up, from preferences written in advance
 * and from the system's defaults in the desktop sandbox. Each row names, per editor, a symbol that
 * pathOf turns into a path. When asked, the row also installs a system viewer and text editor and
 * waits until GIO reports them as defaults. It then starts App on a WatchingPlatform. The checks
 * are the editors in force, in editorSettings() order; the messages shown, in order; that no
 * message came while a main window was visible; and that the stored preferences still equal those
 * written.
 */
#include "App.h"
#include "DesktopSandbox.h"
#include "EditorDiscovery.h"
#include "ScriptedPlatform.h"
#include "Settings.h"

#include <QApplication>
#include <QFile>
#include <QTest>

namespace
{

// Records, with each message, whether the main window was already on screen.
class WatchingPlatform : public ScriptedPlatform
{
public:
    int messagesOverMainWindow = 0;

    // Counts one for each visible main window present when a message is shown. The message is then
    // passed on, so it is still recorded in messages.
    void showMessage(QWidget* parent, const QString& text) override
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<MainWindow*>(window) && window->isVisible())
                ++messagesOverMainWindow;
        }
        ScriptedPlatform::showMessage(parent, text);
    }
};

// Writes the encoded preferences to the file Settings reads, creating its folder first.
void writePreferences(const Preferences& preferences)
{
    QFile file(Settings().preferencesFilePath());
    QDir().mkpath(QFileInfo(file).absolutePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(encodePreferences(preferences));
}

// Reads each editor's in-force path through the member pointer in editorSettings(), so the list
// has the same order as the table's columns.
QStringList editorsInForce(const Settings& settings)
{
    QStringList editors;
    for (const EditorSetting& setting : editorSettings())
        editors.append(settings.editors().*setting.inForce);
    return editors;
}

} // namespace

class TestEditorDiscovery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void startUp_resolvesEditorsInOrderAndTellsBeforeTheWindow_data();
    void startUp_resolvesEditorsInOrderAndTellsBeforeTheWindow();

private:
    // Symbols of the table turned into paths: "chosen" an entry that exists, "gone" one that
    // was deleted, "relative" a text that names no item, "viewer" and "editor" the system's
    // defaults for pictures and text.
    QString pathOf(const QString& symbol) const;

    QString m_chosen;
    QString m_viewer;
    QString m_editor;
};

// The chosen entry always exists. The viewer and editor paths are fixed here but are written only
// by rows that want system defaults.
void TestEditorDiscovery::initTestCase()
{
    DesktopSandbox& sandbox = DesktopSandbox::instance();
    m_chosen = sandbox.addEntry(sandbox.userApplications(), QStringLiteral("chosen.desktop"),
                                QStringLiteral("Chosen"));
    m_viewer = sandbox.systemApplications() + QStringLiteral("/viewer.desktop");
    m_editor = sandbox.systemApplications() + QStringLiteral("/editor.desktop");
}

QString TestEditorDiscovery::pathOf(const QString& symbol) const
{
    if (symbol == QLatin1String("chosen"))
        return m_chosen;
    if (symbol == QLatin1String("gone"))
        return DesktopSandbox::instance().userApplications() + QStringLiteral("/gone.desktop");
    if (symbol == QLatin1String("relative"))
        return QStringLiteral("chosen.desktop");
    if (symbol == QLatin1String("viewer"))
        return m_viewer;
    if (symbol == QLatin1String("editor"))
        return m_editor;
    return {};
}

void TestEditorDiscovery::startUp_resolvesEditorsInOrderAndTellsBeforeTheWindow_data()
{
    QTest::addColumn<bool>("systemDefaults");
    // The preference of each row: image, default text, CSS, property list, HTML, JavaScript.
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QStringList>("inForce");
    QTest::addColumn<QStringList>("messages");

    const QStringList none{"", "", "", "", "", ""};
    QTest::addRow("fresh start, system defaults present")
        << true << none << QStringList{"viewer", "editor", "", "", "", ""} << QStringList{};
    QTest::addRow("fresh start, no system defaults")
        << false << none << none
        << QStringList{"Preview was not found in the Applications folder.",
                       "TextEdit was not found in the Applications folder."};
    // Only the text editor's default is looked for and reported missing; the chosen image editor
    // stands.
    QTest::addRow("chosen image editor present, its default not looked for")
        << false << QStringList{"chosen", "", "", "", "", ""}
        << QStringList{"chosen", "", "", "", "", ""}
        << QStringList{"TextEdit was not found in the Applications folder."};
    QTest::addRow("chosen CSS editor deleted")
        << true << QStringList{"", "", "gone", "", "", ""}
        << QStringList{"viewer", "editor", "gone", "", "", ""}
        << QStringList{"CSS Editor not found."};
    QTest::addRow("every chosen editor deleted")
        << true << QStringList{"gone", "gone", "gone", "gone", "gone", "gone"}
        << QStringList{"gone", "gone", "gone", "gone", "gone", "gone"}
        << QStringList{"Image Editor not found.", "Default Text Editor not found.",
                       "CSS Editor not found.",   "PLIST Editor not found.",
                       "HTML Editor not found.",  "JAVA Editor not found."};
    // A bare name resolves to no editor and shows no message. A bare image choice also keeps the
    // viewer default out, while the text editor still falls back to the system's.
    QTest::addRow("chosen text that names no item")
        << true << QStringList{"relative", "", "chosen", "relative", "", ""}
        << QStringList{"", "editor", "chosen", "", "", ""} << QStringList{};
}

void TestEditorDiscovery::startUp_resolvesEditorsInOrderAndTellsBeforeTheWindow()
{
    QFETCH(bool, systemDefaults);
    QFETCH(QStringList, chosen);
    QFETCH(QStringList, inForce);
    QFETCH(QStringList, messages);

    DesktopSandbox& sandbox = DesktopSandbox::instance();
    // The sandbox lasts across rows, so rows without defaults remove the entries an earlier row
    // made and clear mimeapps.list.
    if (systemDefaults) {
        sandbox.addEntry(sandbox.systemApplications(), QStringLiteral("viewer.desktop"),
                         QStringLiteral("Viewer"), QStringLiteral("image/png;"));
        sandbox.addEntry(sandbox.systemApplications(), QStringLiteral("editor.desktop"),
                         QStringLiteral("Editor"), QStringLiteral("text/plain;"));
        sandbox.setDefaults({{"image/png", m_viewer}, {"text/plain", m_editor}});
    } else {
        QFile::remove(m_viewer);
        QFile::remove(m_editor);
        sandbox.setDefaults({});
    }
    // Waits until GIO agrees with the sandbox before App starts, so the result does not depend on
    // when GIO refreshes in the background.
    QVERIFY(sandbox.gioGivesDefault(QStringLiteral("image/png"),
                                    systemDefaults ? m_viewer : QString()));
    QVERIFY(sandbox.gioGivesDefault(QStringLiteral("text/plain"),
                                    systemDefaults ? m_editor : QString()));

    Preferences preferences = Settings::defaults().preferences;
    // Sets each editor's preference, through its member pointer, to the path the row's symbol
    // stands for; "" gives an empty path.
    for (int row = 0; row < int(editorSettings().size()); ++row)
        preferences.*editorSettings().at(row).key = pathOf(chosen.at(row));
    writePreferences(preferences);

    auto platform = std::make_shared<WatchingPlatform>();
    // The reference is kept so the platform can be read after install takes the shared pointer.
    WatchingPlatform& watching = *platform;
    ScriptedPlatform::install(platform);
    App app;
    app.start();

    QStringList expected;
    for (const QString& symbol : std::as_const(inForce))
        expected.append(pathOf(symbol));
    QCOMPARE(editorsInForce(app.settings()), expected);
    QCOMPARE(watching.messages, messages);
    // Every message must come before the main window appears.
    QCOMPARE(watching.messagesOverMainWindow, 0);
    QVERIFY(app.mainWindow()->isVisible());
    // The system's defaults serve without being stored.
    QCOMPARE(app.settings().preferences(), preferences);
}

DESKTOP_SANDBOX_MAIN(TestEditorDiscovery)
#include "tst_editorDiscovery.moc"
