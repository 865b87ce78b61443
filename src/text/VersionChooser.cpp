#include "VersionChooser.h"

#include "EarlierVersionsWindow.h"
#include "VersionedSave.h"

namespace
{
class EarlierVersionsChooser : public VersionChooser
{
public:
    std::optional<QByteArray> chooseEarlierVersion(QWidget* parent, const QString& path,
                                                   const QString& currentText) override
    {
        EarlierVersionsWindow window(path, currentText, VersionedSave::history(), parent);
        window.exec();
        return window.chosenVersion();
    }
};

std::shared_ptr<VersionChooser>& current()
{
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
