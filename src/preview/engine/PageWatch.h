#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

class QWebEnginePage;

// Keeps a previewed page from holding the machine: a page that stops answering (an endless
// script) or that takes more memory than any theme's page needs has its process ended, and
// the preview says so; the next page shown gets a new process.
class PageWatch : public QObject
{
    Q_OBJECT
public:
    // How long a page may go without answering before it counts as hung: a few seconds, far
    // beyond what a page's scripts or a long page's parsing keep the engine busy for.
    static constexpr int kAnswerMs = 5000;
    // The memory a page's process may hold: far more than a theme's page takes (tens of
    // megabytes, a few hundred with large pictures), and far less than a machine has.
    static constexpr qint64 kMemoryBytes = 1536LL * 1024 * 1024;

    explicit PageWatch(QWebEnginePage* page);

    // Told what became of the page, for the preview to say; empty text once a page loaded.
    void setNoteHandler(std::function<void(const QString&)> handler);
    // A new document is on its way: answers asked of the old one no longer count.
    void loadStarted();

private:
    void check();
    void stop(const QString& why);
    void ended();
    qint64 processMemory() const;

    QWebEnginePage* m_page;
    QTimer m_timer;
    QElapsedTimer m_asked; // since the question not yet answered; invalid when none is out
    quint64 m_question = 0;
    bool m_stopping = false;
    QString m_why;
    std::function<void(const QString&)> m_note;
};
