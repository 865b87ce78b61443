#include "ScriptedPlatform.h"

#include "FileHistory.h"
#include "FileManager.h"

#include <QEventLoop>
#include <QTimer>

QString ScriptedPlatform::chooseFolder(QWidget*, const FolderRequest& request)
{
    folderRequests.append(request);
    return folderAnswers.isEmpty() ? QString() : folderAnswers.dequeue();
}

bool ScriptedPlatform::confirm(QWidget*, const Confirmation& confirmation)
{
    confirmations.append(confirmation);
    return !confirmAnswers.isEmpty() && confirmAnswers.dequeue();
}

void ScriptedPlatform::showMessage(QWidget*, const QString& text)
{
    messages.append(text);
}

int ScriptedPlatform::ask(QWidget*, const Question& question)
{
    questions.append(question);
    if (questionAnswers.isEmpty())
        return question.escapeButton;
    const QString caption = questionAnswers.dequeue();
    const int chosen = int(question.buttons.indexOf(caption));
    // A script that names a button the question does not have is a broken test.
    if (chosen < 0)
        qFatal("ScriptedPlatform: no button \"%s\" in \"%s\"", qPrintable(caption),
               qPrintable(question.message));
    return chosen;
}

QString ScriptedPlatform::chooseSaveFile(QWidget*, const SaveRequest& request)
{
    saveRequests.append(request);
    return saveAnswers.isEmpty() ? QString() : saveAnswers.dequeue();
}

std::optional<QByteArray> ScriptedPlatform::chooseEarlierVersion(QWidget*, FileHistory& history,
                                                                 const QString& path,
                                                                 const QString&)
{
    earlierVersionRequests.append(path);
    const int chosen = earlierVersionAnswers.isEmpty() ? -1 : earlierVersionAnswers.dequeue();
    const QList<FileVersion> versions = history.versions(path);
    if (chosen < 0 || chosen >= versions.size())
        return std::nullopt;
    return history.read(path, versions.at(chosen).id);
}

QString ScriptedPlatform::chooseOpenFile(QWidget*, const OpenRequest& request)
{
    openRequests.append(request);
    return openAnswers.isEmpty() ? QString() : openAnswers.dequeue();
}

QString ScriptedPlatform::chooseApplication(QWidget*, const ApplicationRequest& request)
{
    applicationRequests.append(request);
    return applicationAnswers.isEmpty() ? QString() : applicationAnswers.dequeue();
}

QColor ScriptedPlatform::chooseColor(QWidget*, const QString& prompt, const QColor& initial)
{
    colorPrompts.append(prompt);
    colorRequests.append(initial);
    return colorAnswers.isEmpty() ? QColor() : colorAnswers.dequeue();
}

void ScriptedPlatform::beep()
{
    ++beeps;
}

void ScriptedPlatform::followJob(QWidget*, const JobRequest& request, BackgroundJob& job)
{
    jobRequests.append(request);
    if (!jobCancelAnswers.isEmpty() && jobCancelAnswers.dequeue())
        job.cancel();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (job.isFinished())
            loop.quit();
    });
    poll.start(1);
    if (!job.isFinished())
        loop.exec();
}

void ScriptedPlatform::revealInFileManager(const QString& path)
{
    revealed.append(path);
}

bool ScriptedPlatform::trashItem(const QString& path, QString* reason)
{
    const bool moved = FileManager::moveToTrash(path, reason);
    if (moved)
        trashed.append(path);
    return moved;
}

bool ScriptedPlatform::openFileWith(const QString& documentPath, const QString& applicationPath)
{
    openedWith.append({documentPath, applicationPath});
    return FileManager::openWith(documentPath, applicationPath);
}

bool ScriptedPlatform::openDocument(const QString& path)
{
    openedDocuments.append(path);
    return true;
}

bool ScriptedPlatform::openUrl(const QUrl& url)
{
    openedUrls.append(url);
    return true;
}

ScriptedPlatform& ScriptedPlatform::install()
{
    return install(std::make_shared<ScriptedPlatform>());
}

ScriptedPlatform& ScriptedPlatform::install(const std::shared_ptr<ScriptedPlatform>& platform)
{
    Dialogs::install(platform);
    DesktopServices::install(platform);
    VersionChooser::install(platform);
    return *platform;
}
