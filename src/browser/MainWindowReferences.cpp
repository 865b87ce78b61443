#include "MainWindow.h"

#include "BackdropBar.h"
#include "CodeArea.h"
#include "ItemPath.h"
#include "TextAreaBinding.h"
#include "ThemeReferences.h"
#include "ThemeTree.h"
#include "UsedBy.h"

#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

// The theme's references: where the selected item is used, and the line a reference is on.

void MainWindow::buildReferenceControls()
{
    m_references = new ThemeReferences(this);
    usedByLabel = new QLabel(bottomBar);
    usedByLabel->setObjectName(QStringLiteral("StaticText6"));
    usedByLabel->setTextFormat(Qt::RichText);
    usedByLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse |
                                         Qt::LinksAccessibleByKeyboard);
    usedByLabel->setFocusPolicy(Qt::TabFocus);
    auto* bar = new QHBoxLayout(bottomBar);
    bar->setContentsMargins(12, 0, 12, 0);
    bar->addWidget(usedByLabel);
    connect(usedByLabel, &QLabel::linkActivated, this, [this](const QString& address) {
        const auto [line, path] = UsedBy::linkTarget(address);
        showReferenceAt(path, line);
    });
    connect(m_references, &ThemeReferences::ready, this, &MainWindow::showUsedBy);
    connect(themeTree, &ThemeTree::Change, this, &MainWindow::showUsedBy);
    connect(&m_textBinding->document(), &TextDocument::saved, this, [this](const QString& path) {
        m_references->fileSaved(path);
        showUsedBy();
    });
}

void MainWindow::rebuildReferences()
{
    if (!m_themeFolder.isEmpty())
        m_references->rebuild(m_themeFolder);
    showUsedBy();
}

void MainWindow::showUsedBy()
{
    const ReferenceIndex* index = m_references->index();
    const QString path = themeTree->selectedPath();
    if (!index || !themeTree->selectedRow() || !ItemPath::isOnDisk(path)) {
        usedByLabel->clear();
        usedByLabel->setAccessibleName(QString());
        return;
    }
    const QList<ReferenceIndex::Use> uses = index->usersOf(path);
    usedByLabel->setText(UsedBy::linkedText(uses, m_themeFolder));
    usedByLabel->setAccessibleName(UsedBy::plainText(uses, m_themeFolder));
}

void MainWindow::showReferenceAt(const QString& path, int line)
{
    if (path.isEmpty() || !themeTree->selectPath(path))
        return;
    if (line > 0 && themeTree->selectedPath() == path)
        showLineOfSelected(line);
}

void MainWindow::showLineOfSelected(int line)
{
    if (currentTextFile().isEmpty())
        return;
    if (line > textArea->lines())
        return;
    textArea->setCursorPosition(line - 1, 0);
    // The line in the middle of the area, with what leads up to it above.
    const int shownLines = int(textArea->SendScintilla(CodeArea::SCI_LINESONSCREEN));
    textArea->setFirstVisibleLine(std::max(0, line - 1 - shownLines / 2));
    textArea->setFocus();
}
