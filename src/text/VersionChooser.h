#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class FileHistory;
class QWidget;

// Shows a file's earlier versions beside its current text and returns the bytes of the
// version to restore, or nullopt when none was chosen. The desktop one is the Earlier Versions
// window; tests install a scripted one.
class VersionChooser
{
public:
    virtual ~VersionChooser() = default;
    virtual std::optional<QByteArray> chooseEarlierVersion(QWidget* parent, FileHistory& history,
                                                           const QString& path,
                                                           const QString& currentText) = 0;

    // The chooser in use: the Earlier Versions window unless another one was installed.
    static VersionChooser& instance();
    static void install(std::shared_ptr<VersionChooser> chooser);
};
