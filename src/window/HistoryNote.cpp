/*
 * Keeps a label in step with the history trouble. It follows every change signal and starts from
 * the current problem, so it is correct from construction.
 */
#include "HistoryNote.h"

#include "HistoryTrouble.h"

HistoryNote::HistoryNote(HistoryTrouble& trouble, QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("HistoryNote"));
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(&trouble, &HistoryTrouble::changed, this, &HistoryNote::showProblem);
    showProblem(trouble.problem());
}

void HistoryNote::showProblem(const QString& problem)
{
    setText(problem.isEmpty()
                ? QString()
                : QStringLiteral("Earlier versions are not being kept: %1").arg(problem));
    setAccessibleName(text());
    setToolTip(problem.isEmpty() ? QString()
                                 : QStringLiteral("Your edits are saved; the copies kept of "
                                                  "what they replace are not."));
    // An empty problem hides the note and clears its text, tooltip and accessible name together.
    setVisible(!problem.isEmpty());
}
