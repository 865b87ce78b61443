#pragma once

#include <QApplication>
#include <QHash>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

// The desktop's applications as a test sets them: XDG data and configuration folders of the
// test's own, holding only the desktop entries and MIME defaults it writes, so the machine's
// applications never decide a result. Launches are real: each application written here is a
// script that records the arguments it was started with.
class DesktopSandbox
{
public:
    // Points GIO's system folders at the sandbox; before the application object exists.
    DesktopSandbox();
    // Points the user's data folder at the sandbox; after the application object exists, as
    // the test start-up sets that variable for the Trash while the application starts.
    void enterUserFolders();

    static DesktopSandbox& instance();

    QString userApplications() const;
    QString systemApplications() const;

    // An executable that records its arguments, one a line, in recordOf(path).
    QString addRecorder(const QString& name);
    // A desktop entry in the folder that launches a recorder. mimeTypes is the entry's
    // MimeType value, icon its Icon value (both may be empty).
    QString addEntry(const QString& folder, const QString& fileName, const QString& name,
                     const QString& mimeTypes = {}, const QString& icon = {});
    // The file the application records its arguments in.
    QString recordOf(const QString& application) const;
    // The arguments the application was last started with, waiting for the launch to finish;
    // empty when it has not been started.
    QStringList waitForRecord(const QString& application) const;
    // Forgets every launch recorded so far.
    void clearRecords();

    // Names the entry as the default for the MIME type in the user's mimeapps.list (replacing
    // every default named before); an empty entry list clears them.
    void setDefaults(const QList<std::pair<QString, QString>>& typeAndEntry);
    // Waits until GIO, which notices changed folders in the background, gives this default.
    bool gioGivesDefault(const QString& mimeType, const QString& expectedEntry) const;

    QString root() const { return m_root.path(); }

private:
    QTemporaryDir m_root;
    QHash<QString, QString> m_recorderOf; // entry -> the recorder it launches
};

// A Qt Test main whose program sees only the sandbox's applications.
#define DESKTOP_SANDBOX_MAIN(TestObject)                                                           \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        DesktopSandbox& sandbox = DesktopSandbox::instance();                                      \
        QApplication application(argc, argv);                                                      \
        sandbox.enterUserFolders();                                                                \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
