/*
 * Builds the index one build at a time on a std::async thread. Each build has its own cancel flag
 * and a generation number, and posts takeBuild back to this object's thread. takeBuild drops a
 * build that a newer one has replaced. Saves made during a build are queued and read once it is
 * taken.
 */
#include "ThemeReferences.h"

#include <QMetaObject>

ThemeReferences::ThemeReferences(QObject* parent) : QObject(parent) {}

ThemeReferences::~ThemeReferences()
{
    // The build posts its end to this object: it must be over before the object goes.
    if (m_cancel)
        m_cancel->store(true);
    if (m_building.valid())
        m_building.wait();
}

void ThemeReferences::rebuild(const QString& themeFolder)
{
    if (m_cancel)
        m_cancel->store(true);
    // The old build is waited for, so its result never reaches the new index.
    if (m_building.valid())
        m_building.wait();
    m_index.reset();
    m_savedMeanwhile.clear();
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    const int generation = ++m_generation;
    m_building = std::async(std::launch::async, [this, themeFolder, generation, cancel = m_cancel] {
        ReferenceIndex built = ReferenceIndex::build(themeFolder, cancel.get());
        QMetaObject::invokeMethod(
            this, [this, generation] { takeBuild(generation); }, Qt::QueuedConnection);
        return built;
    });
}

void ThemeReferences::takeBuild(int generation)
{
    // After finishedIndex() took a build, its queued call finds m_building spent and returns.
    if (generation != m_generation || !m_building.valid())
        return; // a newer build is under way, or this one was waited for
    m_index = m_building.get();
    for (const QString& path : std::as_const(m_savedMeanwhile))
        m_index->updateFile(path);
    m_savedMeanwhile.clear();
    Q_EMIT ready();
}

const ReferenceIndex* ThemeReferences::finishedIndex()
{
    if (m_building.valid()) {
        m_building.wait();
        takeBuild(m_generation);
    }
    return index();
}

const ReferenceIndex* ThemeReferences::freshIndex(const QString& themeFolder)
{
    rebuild(themeFolder);
    return finishedIndex();
}

void ThemeReferences::fileSaved(const QString& path)
{
    // With no index and no build, the save is not recorded.
    if (m_index)
        m_index->updateFile(path);
    else if (m_building.valid())
        m_savedMeanwhile.append(path);
}
