#include "MainWindow.h"

#include "BackdropBar.h"
#include "CodeArea.h"
#include "ItemPath.h"
#include "ReferencesWindow.h"
#include "TextFileTie.h"
#include "ThemeReferences.h"
#include "ThemeTree.h"
#include "UsedBy.h"
#include "WindowPlacement.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

// The theme's references: where the selected item is used, and Check References.

void MainWindow::buildReferenceControls()
{
    m_references = new ThemeReferences(this);
    StaticText6 = new QLabel(Canvas2);
    StaticText6->setObjectName(QStringLiteral("StaticText6"));
    StaticText6->setTextFormat(Qt::RichText);
    StaticText6->setTextInteractionFlags(Qt::LinksAccessibleByMouse |
                                         Qt::LinksAccessibleByKeyboard);
    StaticText6->setFocusPolicy(Qt::TabFocus);
    auto* bar = new QHBoxLayout(Canvas2);
    bar->setContentsMargins(12, 0, 12, 0);
    bar->addWidget(StaticText6);
    connect(StaticText6, &QLabel::linkActivated, this, [this](const QString& address) {
        const auto [line, path] = UsedBy::linkTarget(address);
        showReferenceAt(path, line);
    });
    connect(m_references, &ThemeReferences::ready, this, &MainWindow::showUsedBy);
    connect(ListBox2, &ThemeTree::Change, this, &MainWindow::showUsedBy);
    connect(m_tie, &TextFileTie::saved, this, [this](const QString& path) {
        m_references->fileSaved(path);
        showUsedBy();
    });
}

void MainWindow::rebuildReferences()
{
    if (!currentSiteFolder.isEmpty())
        m_references->rebuild(currentSiteFolder);
    showUsedBy();
}

void MainWindow::showUsedBy()
{
    const ReferenceIndex* index = m_references->index();
    const QString path = ListBox2->selectedPath();
    if (!index || !ListBox2->selectedRow() || !ItemPath::isOnDisk(path)) {
        StaticText6->clear();
        StaticText6->setAccessibleName(QString());
        return;
    }
    const QList<ReferenceIndex::Use> uses = index->usersOf(path);
    StaticText6->setText(UsedBy::linkedText(uses, currentSiteFolder));
    StaticText6->setAccessibleName(UsedBy::plainText(uses, currentSiteFolder));
}

QStringList MainWindow::filesUsing(const QString& path)
{
    QStringList names;
    if (const ReferenceIndex* index = m_references->finishedIndex()) {
        for (const ReferenceIndex::Use& use : index->usersOf(path))
            names.append(QDir(currentSiteFolder).relativeFilePath(use.holder));
    }
    return names;
}

void MainWindow::showReferenceAt(const QString& path, int line)
{
    if (path.isEmpty() || !ListBox2->selectPath(path))
        return;
    if (line > 0 && ListBox2->selectedPath() == path)
        showLineOfSelected(line);
}

void MainWindow::showLineOfSelected(int line)
{
    if (currentTextFile().isEmpty())
        return;
    if (line > EditField1->lines())
        return;
    EditField1->setCursorPosition(line - 1, 0);
    // The line in the middle of the area, with what leads up to it above.
    const int shownLines = int(EditField1->SendScintilla(CodeArea::SCI_LINESONSCREEN));
    EditField1->setFirstVisibleLine(std::max(0, line - 1 - shownLines / 2));
    EditField1->setFocus();
}

void MainWindow::checkReferences()
{
    if (currentSiteFolder.isEmpty() || !commitTextFile())
        return;
    // A check reads the theme as it is now, changes by other programs included.
    const ReferenceIndex* index = m_references->freshIndex(currentSiteFolder);
    if (!index)
        return;
    if (!m_referencesWindow) {
        m_referencesWindow = new ReferencesWindow(this);
        connect(m_referencesWindow, &ReferencesWindow::showRequested, this,
                &MainWindow::showReferenceAt);
        placeBeside(m_referencesWindow, this);
    }
    m_referencesWindow->list(*index);
    m_referencesWindow->show();
    m_referencesWindow->raise();
}
