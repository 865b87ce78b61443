#include "BackupName.h"

QString backupName(const QString& name, int number)
{
    const QString base = name.section(QLatin1Char('.'), 0, 0);
    const QString extension = name.section(QLatin1Char('.'), 1, 1);
    const QString suffix = number > 1 ? QString::number(number) : QString();
    return base + QStringLiteral("_original") + suffix + QLatin1Char('.') + extension;
}
