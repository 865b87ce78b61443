#include "JobProgressDialog.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace
{
// A job done sooner than this shows no dialog, so quick copies do not flash one.
constexpr int kShowAfterMs = 400;
constexpr int kPollMs = 40;

class ProgressWindow : public QDialog
{
public:
    ProgressWindow(QWidget* parent, const Dialogs::JobRequest& request, BackgroundJob& job)
        : QDialog(parent), m_job(job)
    {
        setWindowTitle(request.title);
        setAccessibleName(request.title);
        setWindowModality(Qt::ApplicationModal);
        auto* label = new QLabel(request.label, this);
        m_bar = new QProgressBar(this);
        m_bar->setAccessibleName(QStringLiteral("Progress"));
        m_bar->setMinimumWidth(360);
        m_count = new QLabel(this);
        m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
        m_cancel->setAutoDefault(false);
        connect(m_cancel, &QPushButton::clicked, this, &ProgressWindow::reject);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(label);
        layout->addWidget(m_bar);
        layout->addWidget(m_count);
        layout->addWidget(m_cancel, 0, Qt::AlignRight);
        refresh();
    }

    void refresh()
    {
        const qint64 total = m_job.itemsTotal();
        if (total <= 0) {
            m_bar->setRange(0, 0); // still counting
            return;
        }
        const qint64 done = std::min(m_job.itemsDone(), total);
        m_bar->setRange(0, 1000);
        m_bar->setValue(int(done * 1000 / total));
        if (!m_cancelled) {
            const QLocale locale;
            m_count->setText(QStringLiteral("%1 of %2 items")
                                 .arg(locale.toString(done), locale.toString(total)));
        }
    }

    // Escape, the close button and Cancel all ask the job to stop; the window stays until it
    // has, so nothing else starts while the copy is still being undone.
    void reject() override
    {
        if (m_cancelled)
            return;
        m_cancelled = true;
        m_job.cancel();
        m_cancel->setEnabled(false);
        m_count->setText(QStringLiteral("Cancelling\u2026"));
    }

private:
    BackgroundJob& m_job;
    QProgressBar* m_bar;
    QLabel* m_count;
    QPushButton* m_cancel;
    bool m_cancelled = false;
};

// Runs the event loop until the job has finished or the time is up (negative: no limit).
void runUntilFinished(BackgroundJob& job, int limitMs, QEventLoop::ProcessEventsFlags flags,
                      const std::function<void()>& onTick)
{
    if (job.isFinished())
        return;
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(kPollMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (onTick)
            onTick();
        if (job.isFinished() || (limitMs >= 0 && clock.elapsed() >= limitMs))
            loop.quit();
    });
    poll.start();
    loop.exec(flags);
}
} // namespace

namespace JobProgressDialog
{

void follow(QWidget* parent, const Dialogs::JobRequest& request, BackgroundJob& job)
{
    // Until the dialog shows, clicks and keys wait (they are not lost) while windows repaint.
    runUntilFinished(job, kShowAfterMs, QEventLoop::ExcludeUserInputEvents, {});
    if (job.isFinished())
        return;
    ProgressWindow window(parent, request, job);
    window.show();
    runUntilFinished(job, -1, QEventLoop::AllEvents, [&window] { window.refresh(); });
}

} // namespace JobProgressDialog
