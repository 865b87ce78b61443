/*
 * Declares the desktop implementation of the Dialogs interface, overriding every pure virtual
 * method it declares; once an instance is passed to Dialogs::install, Dialogs::instance() hands it
 * to each caller.
 */
#pragma once

#include "Dialogs.h"

// Qt's own dialogs, as the desktop shows them.
class DesktopDialogs : public Dialogs
{
public:
    QString chooseFolder(QWidget* parent, const FolderRequest& request) override;
    bool confirm(QWidget* parent, const Confirmation& confirmation) override;
    void showMessage(QWidget* parent, const QString& text) override;
    int ask(QWidget* parent, const Question& question) override;
    QString chooseSaveFile(QWidget* parent, const SaveRequest& request) override;
    QString chooseOpenFile(QWidget* parent, const OpenRequest& request) override;
    QString chooseApplication(QWidget* parent, const ApplicationRequest& request) override;
    QColor chooseColor(QWidget* parent, const QString& prompt, const QColor& initial) override;
    void beep() override;
    // Returns only when the job has finished, so the caller may read the job's results right after
    // the call.
    void followJob(QWidget* parent, const JobRequest& request, BackgroundJob& job) override;
};
