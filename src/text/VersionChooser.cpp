/*
 * Supplies the chooser that instance() hands out. Unless install() has replaced it, that chooser
 * runs the Earlier Versions window modally and returns the version picked there, or nullopt.
 */
#include "VersionChooser.h"

#include "EarlierVersionsWindow.h"

namespace
{
class EarlierVersionsChooser : public VersionChooser
{
public:
    std::optional<QByteArray> chooseEarlierVersion(QWidget* parent, FileHistory& history,
                                                   const QString& path,
                                                   const QString& currentText) override
    {
        EarlierVersionsWindow window(path, currentText, history, parent);
        window.exec();
        return window.chosenVersion();
    }
};

std::shared_ptr<VersionChooser>& current()
{
    // A function-local static, made on first use; install() assigns into it, so every later
    // instance() call returns the installed chooser.
    static std::shared_ptr<VersionChooser> chooser = std::make_shared<EarlierVersionsChooser>();
    return chooser;
}
} // namespace

VersionChooser& VersionChooser::instance()
{
    return *current();
}

void VersionChooser::install(std::shared_ptr<VersionChooser> chooser)
{
    current() = std::move(chooser);
}
