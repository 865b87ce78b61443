#include "DesktopSandbox.h"
#include "EditorDiscovery.h"
#include "IconCanvas.h"
#include "MainMenuBar.h"
#include "MainWindowFixture.h"
#include "PreferencesWindow.h"
#include "Settings.h"
#include "StartVersionCheck.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class TestPrefsWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void menu_opensOneWindowOfTheDesignedLayout();
    void rows_showTheEditorsInForce();
    void select_takesEffectAtOnceAndReachesTheFileAtQuit_data();
    void select_takesEffectAtOnceAndReachesTheFileAtQuit();
    void select_cancelledOrRefused_changesNothing_data();
    void select_cancelledOrRefused_changesNothing();
    void versionCheckBox_takesEffectAtOnceAndReachesTheFileAtQuit();

private:
    PreferencesWindow* openPreferences();
    QStringList fieldTexts(const PreferencesWindow* window) const;

    std::unique_ptr<MainWindowFixture> m_app;
    QString m_studio; // an entry with a name and an icon file
    QString m_writer; // an entry whose icon is not to be found
};

namespace
{
QColor centreColour(const QPixmap& picture)
{
    return picture.toImage().pixelColor(picture.width() / 2, picture.height() / 2);
}
} // namespace

void TestPrefsWindow::initTestCase()
{
    DesktopSandbox& sandbox = DesktopSandbox::instance();
    const QString iconFile = sandbox.root() + QStringLiteral("/studio.png");
    QImage red(48, 48, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(iconFile));
    m_studio = sandbox.addEntry(sandbox.userApplications(), QStringLiteral("studio.desktop"),
                                QStringLiteral("Picture Studio"), {}, iconFile);
    m_writer = sandbox.addEntry(sandbox.systemApplications(), QStringLiteral("writer.desktop"),
                                QStringLiteral("Writer"), {}, QStringLiteral("no-such-icon"));
}

void TestPrefsWindow::init()
{
    QFile::remove(Settings().preferencesFilePath());
    m_app = std::make_unique<MainWindowFixture>();
}

void TestPrefsWindow::cleanup()
{
    m_app.reset();
}

PreferencesWindow* TestPrefsWindow::openPreferences()
{
    m_app->menus()->preferences->trigger();
    PreferencesWindow* window = m_app->window->findChild<PreferencesWindow*>();
    if (window)
        (void)QTest::qWaitForWindowExposed(window);
    return window;
}

QStringList TestPrefsWindow::fieldTexts(const PreferencesWindow* window) const
{
    QStringList texts;
    for (const PreferencesWindow::Row& row : window->rows())
        texts.append(row.field->text());
    return texts;
}

void TestPrefsWindow::menu_opensOneWindowOfTheDesignedLayout()
{
    QApplication::setActiveWindow(m_app->window);
    QVERIFY(QTest::qWaitForWindowActive(m_app->window));
    QTest::keyClick(m_app->window, Qt::Key_Comma, Qt::ControlModifier);
    PreferencesWindow* window = m_app->window->findChild<PreferencesWindow*>();
    QVERIFY(window);
    QCOMPARE(m_app->menus()->preferences->text(), QStringLiteral("Preferences..."));
    QCOMPARE(window->windowTitle(), QStringLiteral("Preferences"));
    QCOMPARE(window->size(), QSize(391, 522));
    QCOMPARE(window->minimumSize(), window->maximumSize());
    // The main window and its menus stay usable while the Preferences are open.
    QCOMPARE(window->windowModality(), Qt::NonModal);
    QVERIFY(window->isWindow());
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));

    QStringList labels;
    QStringList labelNames;
    for (const PreferencesWindow::Row& row : window->rows()) {
        labels.append(row.label->text());
        labelNames.append(row.label->objectName());
        QCOMPARE(row.label->accessibleName(), row.label->text());
        QCOMPARE(row.select->text(), QStringLiteral("Select"));
        QVERIFY(row.field->isReadOnly());
        QCOMPARE(row.field->size(), QSize(185, 22));
    }
    QCOMPARE(labels, (QStringList{"Image Editor", "Default Text Editor", "CSS Editor",
                                  "PLIST Editor", "HTML Editor", "JAVA Editor"}));
    QCOMPARE(labelNames, (QStringList{"StaticText1", "StaticText6", "StaticText2", "StaticText4",
                                      "StaticText3", "StaticText5"}));
    QCOMPARE(window->rows().at(4).field->geometry(), QRect(84, 336, 185, 22));
    QCOMPARE(window->okButton->geometry(), QRect(281, 482, 80, 20));
    QVERIFY(window->okButton->isDefault());

    // Asking again brings the same window forward.
    QCOMPARE(openPreferences(), window);
    QCOMPARE(m_app->window->findChildren<PreferencesWindow*>().size(), 1);
    QTest::mouseClick(window->okButton, Qt::LeftButton);
    QTRY_VERIFY(m_app->window->findChildren<PreferencesWindow*>().isEmpty());
}

void TestPrefsWindow::rows_showTheEditorsInForce()
{
    EditorPaths& editors = m_app->app.settings().editors();
    editors.image = m_studio;
    editors.text.clear();
    editors.css = DesktopSandbox::instance().userApplications() + QStringLiteral("/gone.desktop");
    editors.plist = m_writer;
    editors.html = DesktopSandbox::instance().addRecorder(QStringLiteral("html-tool"));
    editors.java.clear();

    const PreferencesWindow* window = openPreferences();
    QVERIFY(window);
    QCOMPARE(fieldTexts(window), (QStringList{"Picture Studio", "Default Text Editor", "TextEdit",
                                              "Writer", "html-tool", "TextEdit"}));
    const auto& rows = window->rows();
    QCOMPARE(rows.at(0).canvas->backdrop().size(), QSize(32, 32));
    QCOMPARE(centreColour(rows.at(0).canvas->backdrop()), QColor(Qt::red));
    // An icon the theme does not have gives the generic one, still 32 by 32.
    QCOMPARE(rows.at(3).canvas->backdrop().size(), QSize(32, 32));
    QCOMPARE(rows.at(4).canvas->backdrop().size(), QSize(32, 32));
    for (int unset : {1, 2, 5})
        QVERIFY2(rows.at(unset).canvas->backdrop().isNull(), qPrintable(QString::number(unset)));
}

void TestPrefsWindow::select_takesEffectAtOnceAndReachesTheFileAtQuit_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("title");
    // The fields of the preferences file that hold the choice, 1 to 7.
    QTest::addColumn<QList<int>>("fields");

    QTest::addRow("image editor, kept twice")
        << 0 << "Select an Image Viewer/Editor application" << QList<int>{1, 2};
    QTest::addRow("default text editor")
        << 1 << "Select a text editing application" << QList<int>{3};
    QTest::addRow("CSS editor") << 2 << "Select a css editing application" << QList<int>{4};
    QTest::addRow("property-list editor")
        << 3 << "Select a plist editing application" << QList<int>{5};
    QTest::addRow("HTML editor") << 4 << "Select a html editing application" << QList<int>{6};
    QTest::addRow("JavaScript editor")
        << 5 << "Select a javascript editing application" << QList<int>{7};
}

void TestPrefsWindow::select_takesEffectAtOnceAndReachesTheFileAtQuit()
{
    QFETCH(int, row);
    QFETCH(QString, title);
    QFETCH(QList<int>, fields);
    Settings& settings = m_app->app.settings();
    settings.editors() = {};

    PreferencesWindow* window = openPreferences();
    QVERIFY(window);
    m_app->platform.applicationAnswers.enqueue(m_studio);
    QTest::mouseClick(window->rows().at(row).select, Qt::LeftButton);

    QCOMPARE(m_app->platform.applicationRequests.size(), 1);
    const Dialogs::ApplicationRequest request = m_app->platform.applicationRequests.first();
    QCOMPARE(request.title, title);
    QCOMPARE(request.startFolder, settings.applicationsFolder());
    QCOMPARE(request.applicationFolders,
             (QStringList{DesktopSandbox::instance().userApplications(),
                          DesktopSandbox::instance().systemApplications()}));
    QCOMPARE(settings.editors().*editorSettings().at(row).inForce, m_studio);
    QCOMPARE(window->rows().at(row).field->text(), QStringLiteral("Picture Studio"));
    QCOMPARE(centreColour(window->rows().at(row).canvas->backdrop()), QColor(Qt::red));

    // Closed by OK and opened again, the window shows the choice.
    QTest::mouseClick(window->okButton, Qt::LeftButton);
    QTRY_VERIFY(m_app->window->findChildren<PreferencesWindow*>().isEmpty());
    window = openPreferences();
    QCOMPARE(window->rows().at(row).field->text(), QStringLiteral("Picture Studio"));

    m_app->app.saveSettings();
    QFile file(settings.preferencesFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const Preferences saved = decodePreferences(file.readAll(), Settings::defaults().preferences);
    const QStringList savedFields{saved.gPreviewLocation, saved.gDefaultImageAppPath,
                                  saved.gTextEditorPath,  saved.gCssEditorPath,
                                  saved.gPlistEditorPath, saved.gHtmlEditorPath,
                                  saved.gJavaEditorPath};
    for (int field = 1; field <= 7; ++field)
        QCOMPARE(savedFields.at(field - 1), fields.contains(field) ? m_studio : QString());
    QCOMPARE(m_app->platform.messages, QStringList{});
}

void TestPrefsWindow::select_cancelledOrRefused_changesNothing_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("message");

    QTest::addRow("cancelled") << QString() << QString();
    QTest::addRow("not an application")
        << DesktopSandbox::instance().root() + QStringLiteral("/studio.png")
        << QStringLiteral("\u201Cstudio.png\u201D is not an application.");
    // Each folder name stays within the file system's limit; the whole path does not fit one
    // length byte of the preferences file.
    const QString deep = DesktopSandbox::instance().root() + QLatin1Char('/') +
                         QString(120, QLatin1Char('d')) + QLatin1Char('/') +
                         QString(120, QLatin1Char('e'));
    QTest::addRow("path over 255 bytes")
        << deep + QStringLiteral("/long.desktop")
        << QStringLiteral("The path of \u201Clong.desktop\u201D is longer than 255 bytes, too "
                          "long to be kept in the preferences.");
}

void TestPrefsWindow::select_cancelledOrRefused_changesNothing()
{
    QFETCH(QString, answer);
    QFETCH(QString, message);
    if (answer.endsWith(QLatin1String("long.desktop")))
        DesktopSandbox::instance().addEntry(QFileInfo(answer).absolutePath(),
                                            QStringLiteral("long.desktop"), QStringLiteral("Long"));
    Settings& settings = m_app->app.settings();
    settings.editors().image = m_studio;
    settings.editors().text = m_writer;
    const Preferences before = settings.preferences();

    PreferencesWindow* window = openPreferences();
    QVERIFY(window);
    const QStringList shown = fieldTexts(window);
    for (int row : {0, 1}) {
        m_app->platform.applicationAnswers.enqueue(answer);
        QTest::mouseClick(window->rows().at(row).select, Qt::LeftButton);
    }
    QCOMPARE(settings.editors().image, m_studio);
    QCOMPARE(settings.editors().text, m_writer);
    QCOMPARE(settings.preferences(), before);
    QCOMPARE(fieldTexts(window), shown);
    const QStringList expected = message.isEmpty() ? QStringList{} : QStringList{message, message};
    QCOMPARE(m_app->platform.messages, expected);
}

void TestPrefsWindow::versionCheckBox_takesEffectAtOnceAndReachesTheFileAtQuit()
{
    if (!VersionCheck::isBuiltIn())
        QSKIP("The version check is left out of this build");
    PreferencesWindow* window = openPreferences();
    QVERIFY(window);
    QCheckBox* box = window->checkForNewVersionsBox;
    const QString text = QStringLiteral("Check for new versions when Vellumary starts");
    QCOMPARE(box->text(), text);
    QCOMPARE(box->accessibleName(), text);
    QVERIFY(box->isVisible());
    QVERIFY(box->sizeHint().width() <= box->width());
    QVERIFY(box->geometry().bottom() < window->okButton->geometry().top());
    QVERIFY(box->isChecked()); // on when there is no preferences file

    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    QVERIFY(!box->isChecked());
    QCOMPARE(m_app->app.settings().preferences().checkForNewVersions, false);

    QTest::mouseClick(window->okButton, Qt::LeftButton);
    QTRY_VERIFY(m_app->window->findChildren<PreferencesWindow*>().isEmpty());
    window = openPreferences();
    QVERIFY(!window->checkForNewVersionsBox->isChecked());

    m_app->app.saveSettings();
    QFile file(m_app->app.settings().preferencesFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(
        decodePreferences(file.readAll(), Settings::defaults().preferences).checkForNewVersions,
        false);
}

DESKTOP_SANDBOX_MAIN(TestPrefsWindow)
#include "tst_prefsWindow.moc"
