#pragma once

#include <QString>
#include <QStringList>

// The named kinds of file that choosers and drop targets accept. Membership goes by the
// name's extension alone; the image type takes its extensions from the table of file kinds.
namespace FileTypes
{

struct FileType {
    QString name;
    QStringList extensions; // each with its leading dot

    bool matches(const QString& fileName) const;
    // A chooser filter such as "image (*.png *.jpg ...)".
    QString filter() const;
};

const FileType& pApplication();
const FileType& pImage();
const FileType& pAll();

} // namespace FileTypes
