#pragma once

#include "BackgroundJob.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

class QWidget;

// Every dialog the program shows goes through this interface: the desktop implementation
// shows Qt's dialogs, and tests install a scripted one that answers them and records what was
// shown.
class Dialogs
{
public:
    // A message dialog with an action button and a Cancel button.
    struct Confirmation {
        QString message;
        QString explanation;
        QString actionCaption;
    };

    // A message dialog with up to three buttons, answered by the index of the button chosen.
    struct Question {
        QString message;
        QString explanation;
        QStringList buttons; // left to right as the user reads them
        int defaultButton = 0;
        int escapeButton = 0; // also what closing the dialog answers
    };

    struct SaveRequest {
        QString title;
        QString startPath; // the folder and name the chooser starts with
        // Whether the chooser itself asks before an existing file is chosen; off where the
        // caller checks the name it finally writes.
        bool confirmReplace = true;
    };

    struct OpenRequest {
        QString title;
        QString nameFilter; // such as FileTypes::FileType::filter() gives
    };

    struct FolderRequest {
        QString title; // the chooser window's title
        QString actionCaption;
        QString prompt;      // what to choose, shown inside the chooser
        QString startFolder; // empty: wherever the platform puts it
    };

    struct JobRequest {
        QString title;
        QString label; // what is being done, such as "Copying “MyTheme”…"
    };

    struct ApplicationRequest {
        QString title;
        QString startFolder;
        QStringList applicationFolders; // every folder that holds desktop entries, offered too
    };

    virtual ~Dialogs() = default;

    // Returns the chosen folder's absolute path, or an empty string when cancelled.
    virtual QString chooseFolder(QWidget* parent, const FolderRequest& request) = 0;
    // True when the user chose the action button.
    virtual bool confirm(QWidget* parent, const Confirmation& confirmation) = 0;
    virtual void showMessage(QWidget* parent, const QString& text) = 0;
    virtual int ask(QWidget* parent, const Question& question) = 0;
    // Returns the absolute path to save to, or an empty string when cancelled.
    virtual QString chooseSaveFile(QWidget* parent, const SaveRequest& request) = 0;
    // Returns the absolute path of the existing file chosen, or an empty string when cancelled.
    virtual QString chooseOpenFile(QWidget* parent, const OpenRequest& request) = 0;
    // Returns the chosen application's absolute path (a desktop entry or an executable), or an
    // empty string when cancelled.
    virtual QString chooseApplication(QWidget* parent, const ApplicationRequest& request) = 0;
    // Returns the chosen colour, or an invalid colour when cancelled.
    virtual QColor chooseColor(QWidget* parent, const QString& prompt, const QColor& initial) = 0;
    virtual void beep() = 0;
    // Keeps the program's windows painting until the job has finished; a job that takes more
    // than a moment gets a progress dialog whose Cancel asks it to stop.
    virtual void followJob(QWidget* parent, const JobRequest& request, BackgroundJob& job) = 0;

    // The dialogs in use; main() installs the desktop ones, tests their scripted ones.
    static Dialogs& instance();
    static void install(std::shared_ptr<Dialogs> dialogs);
};
