#include "HistoryTrouble.h"

void HistoryTrouble::report(const QString& problem)
{
    if (problem == m_problem)
        return;
    m_problem = problem;
    Q_EMIT changed(m_problem);
}
