#pragma once

#include "ReferenceIndex.h"

#include <QObject>
#include <QStringList>

#include <atomic>
#include <future>
#include <memory>
#include <optional>

// The open theme's reference index, built away from the window's thread and kept up to date
// as files are saved.
class ThemeReferences : public QObject
{
    Q_OBJECT
public:
    explicit ThemeReferences(QObject* parent = nullptr);
    ~ThemeReferences() override;

    // Starts building the index of the theme afresh; the one in use until then is dropped.
    void rebuild(const QString& themeFolder);
    // The file was written: its references are read again.
    void fileSaved(const QString& path);

    // The index, or null while it is being built (and when no theme is open).
    const ReferenceIndex* index() const { return m_index ? &*m_index : nullptr; }
    // The index, waiting for the build to finish when one is under way; null when no theme
    // is open.
    const ReferenceIndex* finishedIndex();
    // Builds the index afresh, so that it holds what other programs wrote meanwhile, and waits
    // for it.
    const ReferenceIndex* freshIndex(const QString& themeFolder);

Q_SIGNALS:
    // A build has finished: index() is the new one.
    void ready();

private:
    void takeBuild(int generation);

    std::optional<ReferenceIndex> m_index;
    std::future<ReferenceIndex> m_building;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    int m_generation = 0;
    QStringList m_savedMeanwhile; // saves during a build, read again once it is done
};
