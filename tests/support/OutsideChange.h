#pragma once

#include <QByteArray>
#include <QFile>
#include <QMetaType>
#include <QString>

#include <cstdio>

// What another program may do to a file while the user edits it.
enum class Outside { InPlace, SameSizeInPlace, RenamedOver, Deleted };
Q_DECLARE_METATYPE(Outside)

// Does it to the file; false when that could not be done.
inline bool changeOutside(const QString& path, Outside how)
{
    switch (how) {
    case Outside::InPlace:
    case Outside::SameSizeInPlace: {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(how == Outside::InPlace ? "theirs, longer" : "b {}\n") > 0;
    }
    case Outside::RenamedOver: {
        const QString fresh = path + QStringLiteral(".new");
        QFile file(fresh);
        if (!file.open(QIODevice::WriteOnly) || file.write("theirs, longer") < 0)
            return false;
        file.close();
        return std::rename(QFile::encodeName(fresh).constData(),
                           QFile::encodeName(path).constData()) == 0;
    }
    case Outside::Deleted:
        return QFile::remove(path);
    }
    return false;
}

// What the file holds afterwards, as fileContents() reads it.
inline QByteArray theirs(Outside how)
{
    switch (how) {
    case Outside::InPlace:
    case Outside::RenamedOver:
        return "theirs, longer";
    case Outside::SameSizeInPlace:
        return "b {}\n";
    case Outside::Deleted:
        break;
    }
    return "<unreadable>";
}
