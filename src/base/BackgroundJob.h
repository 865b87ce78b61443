#pragma once

#include <QtGlobal>

// Work that runs away from the window's thread, as a progress dialog follows it: the window
// keeps repainting meanwhile, and the user may cancel. Jobs are made and end on the window's
// thread.
class BackgroundJob
{
public:
    BackgroundJob();
    virtual ~BackgroundJob();
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    virtual bool isFinished() const = 0;
    virtual qint64 itemsDone() const = 0;
    // 0 while the job still counts what it has to do.
    virtual qint64 itemsTotal() const = 0;
    // Asks the job to stop soon; it still reports when it has finished.
    virtual void cancel() = 0;

    // Asks every job there is to stop, as when the program is told to end.
    static void cancelAll();
    // Whether a job is still there; a cancelled one removes what it made before it goes.
    static bool anyLeft();
};
