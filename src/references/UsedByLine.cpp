#include "UsedByLine.h"

#include "ReferenceIndex.h"
#include "UsedBy.h"

UsedByLine::UsedByLine(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("StaticText6"));
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QLabel::linkActivated, this, [this](const QString& address) {
        const auto [line, path] = UsedBy::linkTarget(address);
        Q_EMIT referenceActivated(path, line);
    });
}

void UsedByLine::showUsesOf(const ReferenceIndex& index, const QString& path)
{
    setText(UsedBy::linkedText(index, path));
    setAccessibleName(UsedBy::plainText(index, path));
}

void UsedByLine::showNothing()
{
    clear();
    setAccessibleName(QString());
}
