#include "UsedByLine.h"

#include "NamerSearch.h"
#include "ReferenceIndex.h"
#include "UsedBy.h"

UsedByLine::UsedByLine(QWidget* parent) : QLabel(parent), m_namerSearch(new NamerSearch(this))
{
    setObjectName(QStringLiteral("StaticText6"));
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QLabel::linkActivated, this, [this](const QString& address) {
        const auto [line, path] = UsedBy::linkTarget(address);
        Q_EMIT referenceActivated(path, line);
    });
    connect(m_namerSearch, &NamerSearch::found, this,
            [this](const QString& item, const QList<ReferenceIndex::Use>& namers) {
                if (item == m_item)
                    show(UsedBy::namedText(namers, m_theme, true),
                         UsedBy::namedText(namers, m_theme, false));
            });
}

void UsedByLine::showUsesOf(const ReferenceIndex& index, const QString& path)
{
    m_namerSearch->cancel();
    m_item.clear();
    if (const QString linked = UsedBy::textBeforeNamers(index, path, true); !linked.isEmpty()) {
        show(linked, UsedBy::textBeforeNamers(index, path, false));
    } else if (ReferenceIndex::namesAreIndexed(path)) {
        const QList<ReferenceIndex::Use> namers = index.namersOfFile(path);
        show(UsedBy::namedText(namers, index.themeFolder(), true),
             UsedBy::namedText(namers, index.themeFolder(), false));
    } else {
        // A name the index does not hold: the theme's text files are read for it.
        m_item = path;
        m_theme = index.themeFolder();
        m_namerSearch->start(path, index.namerLookup(path, true));
        show(QStringLiteral("…"), QStringLiteral("…"));
    }
}

void UsedByLine::showNothing()
{
    m_namerSearch->cancel();
    m_item.clear();
    show(QString(), QString());
}

void UsedByLine::show(const QString& linked, const QString& plain)
{
    setText(linked);
    setAccessibleName(plain);
}
