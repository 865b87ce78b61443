#include "references/ReferenceUpdate.h"

#include "browser/text/FileHistory.h"
#include "browser/text/TextFileSaver.h"
#include "references/ReferenceIndex.h"
#include "references/ReferenceResolution.h"
#include "references/ReferenceScanner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

ReferenceUpdate ReferenceUpdate::plan(const ReferenceIndex& index, const QString& item,
                                      const QString& newName)
{
    ReferenceUpdate update;
    update.m_theme = index.themeFolder();
    update.m_item = item;
    for (const ReferenceIndex::Use& use : index.usersOf(item)) {
        QFile file(use.holder);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        File changed{use.holder, file.readAll(), {}};
        // The file as it is now, not as it was indexed: edits may have been saved since.
        const auto references =
            References::scanReferences(changed.before, References::languageOf(use.holder));
        int count = 0;
        qsizetype copied = 0;
        for (const References::WrittenReference& at : references) {
            const QByteArrayView written =
                QByteArrayView(changed.before).sliced(at.offset, at.length);
            const QByteArray renamed = References::renameInReference(
                written, use.holder, update.m_theme, item, newName, true);
            if (renamed == written)
                continue;
            changed.after += QByteArrayView(changed.before).sliced(copied, at.offset - copied);
            changed.after += renamed;
            copied = at.offset + at.length;
            ++count;
        }
        if (count == 0)
            continue;
        changed.after += QByteArrayView(changed.before).sliced(copied);
        update.m_references += count;
        update.m_files.append(std::move(changed));
    }
    return update;
}

QStringList ReferenceUpdate::apply(const QString& renamed) const
{
    FileHistory history;
    QStringList failed;
    for (const File& file : m_files) {
        // A file inside the renamed folder, or the renamed file itself, moved with it.
        QString path = file.path;
        if (path == m_item || path.startsWith(m_item + QLatin1Char('/')))
            path = renamed + path.mid(m_item.size());
        QString error;
        QFile current(path);
        if (!current.open(QIODevice::ReadOnly) || current.readAll() != file.before) {
            error = QStringLiteral("it changed since the rename began");
        } else {
            current.close();
            history.keepVersion(path);
            if (saveFileAtomically(path, file.after, &error))
                continue;
        }
        failed.append(QStringLiteral("%1 (%2)").arg(QDir(m_theme).relativeFilePath(path), error));
    }
    return failed;
}
