#pragma once

#include <QObject>
#include <QString>

// Whether earlier versions can be kept. A save goes through without its version when the
// history cannot be written (a full disk), and the user should hear of it, but once, not at
// every save: a change of the state is told, not each failure.
class HistoryTrouble : public QObject
{
    Q_OBJECT
public:
    // Why versions are not being kept, or empty text while they are.
    QString problem() const { return m_problem; }
    // The outcome of the latest attempt: the system's reason, or empty text once kept again.
    void report(const QString& problem);

Q_SIGNALS:
    void changed(const QString& problem);

private:
    QString m_problem;
};
