#include "HistoryNote.h"

#include "HistoryTrouble.h"

HistoryNote::HistoryNote(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("HistoryNote"));
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(&HistoryTrouble::instance(), &HistoryTrouble::changed, this, &HistoryNote::showProblem);
    showProblem(HistoryTrouble::instance().problem());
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
    setVisible(!problem.isEmpty());
}
