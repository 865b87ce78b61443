#include "HistoryTrouble.h"

HistoryTrouble& HistoryTrouble::instance()
{
    static HistoryTrouble trouble;
    return trouble;
}

void HistoryTrouble::report(const QString& problem)
{
    if (problem == m_problem)
        return;
    m_problem = problem;
    Q_EMIT changed(m_problem);
}
