/*
 * The platform services backed by the desktop. Platform::instance makes one of these when nothing
 * else has been installed, so callers reach these overrides through a Platform reference.
 */
#pragma once

#include "app/Platform.h"

// The platform as the Linux desktop provides it.
class DesktopPlatform : public Platform
{
public:
    QString chooseFolder(QWidget* parent, const FolderRequest& request) override;
    bool confirm(QWidget* parent, const Confirmation& confirmation) override;
    void showMessage(QWidget* parent, const QString& text) override;
    int ask(QWidget* parent, const Question& question) override;
    QString chooseSaveFile(QWidget* parent, const SaveRequest& request) override;
    std::optional<QByteArray> chooseEarlierVersion(QWidget* parent, const QString& path,
                                                   const QString& currentText) override;
    QString chooseOpenFile(QWidget* parent, const OpenRequest& request) override;
    QString chooseApplication(QWidget* parent, const ApplicationRequest& request) override;
    QColor chooseColor(QWidget* parent, const QString& prompt, const QColor& initial) override;
    void beep() override;
    void followJob(QWidget* parent, const JobRequest& request, BackgroundJob& job) override;

    void revealInFinder2(const QString& path) override;
    // A default argument is chosen by the static type of the call, so a call made through a
    // Platform reference uses the base declaration's default, not this one.
    bool trashItem(const QString& path, QString* reason = nullptr) override;
    bool openFileWith(const QString& documentPath, const QString& applicationPath) override;
    bool openDocument(const QString& path) override;
    bool openUrl(const QUrl& url) override;
};
