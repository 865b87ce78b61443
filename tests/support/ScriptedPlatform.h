#pragma once

#include "DesktopServices.h"
#include "Dialogs.h"
#include "VersionChooser.h"

#include <QList>
#include <QQueue>
#include <QStringList>

// The platform for tests: dialogs take their answers from queues filled by the test, and
// every dialog, message, beep and file-manager request is recorded. Moving to the Trash and
// launching an application are the real ones (tests point XDG_DATA_HOME at a temporary folder,
// and launch only desktop entries they wrote themselves).
class ScriptedPlatform : public Dialogs, public DesktopServices, public VersionChooser
{
public:
    // Answers, used in order; an empty queue answers "cancel".
    QQueue<QString> folderAnswers;
    QQueue<bool> confirmAnswers;
    QQueue<QColor> colorAnswers;
    // Captions of the buttons to choose in questions; an empty queue answers the escape button.
    QQueue<QString> questionAnswers;
    QQueue<QString> saveAnswers;
    QQueue<QString> openAnswers;
    // Which earlier version to restore, by its place in the list (newest first); -1 or an
    // empty queue closes the window without restoring.
    QQueue<int> earlierVersionAnswers;
    // Whether to press Cancel in a job's progress dialog as soon as the job starts; an empty
    // queue lets every job run to its end.
    QQueue<bool> jobCancelAnswers;
    QQueue<QString> applicationAnswers;

    // What was shown or asked, in order.
    QList<FolderRequest> folderRequests;
    QList<Confirmation> confirmations;
    QStringList messages;
    QList<Question> questions;
    QList<SaveRequest> saveRequests;
    QList<JobRequest> jobRequests;
    QList<OpenRequest> openRequests;
    QStringList earlierVersionRequests; // the file of each Earlier Versions window
    QList<QColor> colorRequests;        // the starting colour of each picker
    QStringList colorPrompts;
    QList<ApplicationRequest> applicationRequests;
    int beeps = 0;
    QStringList revealed;
    QStringList trashed;           // paths the real Trash accepted
    QList<QStringList> openedWith; // {document, application}, each really launched
    QStringList openedDocuments;
    QList<QUrl> openedUrls;

    QString chooseFolder(QWidget* parent, const FolderRequest& request) override;
    bool confirm(QWidget* parent, const Confirmation& confirmation) override;
    void showMessage(QWidget* parent, const QString& text) override;
    int ask(QWidget* parent, const Question& question) override;
    QString chooseSaveFile(QWidget* parent, const SaveRequest& request) override;
    std::optional<QByteArray> chooseEarlierVersion(QWidget* parent, FileHistory& history,
                                                   const QString& path,
                                                   const QString& currentText) override;
    QString chooseOpenFile(QWidget* parent, const OpenRequest& request) override;
    QString chooseApplication(QWidget* parent, const ApplicationRequest& request) override;
    QColor chooseColor(QWidget* parent, const QString& prompt, const QColor& initial) override;
    void beep() override;
    void followJob(QWidget* parent, const JobRequest& request, BackgroundJob& job) override;

    void revealInFileManager(const QString& path) override;
    bool trashItem(const QString& path, QString* reason = nullptr) override;
    bool openFileWith(const QString& documentPath, const QString& applicationPath) override;
    bool openDocument(const QString& path) override;
    bool openUrl(const QUrl& url) override;

    // Installs a fresh scripted platform as the dialogs, the desktop services and the version
    // chooser, and returns it.
    static ScriptedPlatform& install();
    // Installs this one (a subclass that a test made) in all three places.
    static ScriptedPlatform& install(const std::shared_ptr<ScriptedPlatform>& platform);
};
