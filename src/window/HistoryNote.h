#pragma once

#include <QLabel>

class HistoryTrouble;

// The bottom bar's note that earlier versions are not being kept (the history's disk is full,
// say): shown from the first save that could not keep its version until one is kept again.
class HistoryNote : public QLabel
{
    Q_OBJECT
public:
    explicit HistoryNote(HistoryTrouble& trouble, QWidget* parent = nullptr);

private:
    void showProblem(const QString& problem);
};
