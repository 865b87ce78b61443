#pragma once

#include <QtGlobal>

// Work that runs away from the window's thread, as a progress dialog follows it: the window
// keeps repainting meanwhile, and the user may cancel.
class BackgroundJob
{
public:
    virtual ~BackgroundJob() = default;

    virtual bool isFinished() const = 0;
    virtual qint64 itemsDone() const = 0;
    // 0 while the job still counts what it has to do.
    virtual qint64 itemsTotal() const = 0;
    // Asks the job to stop soon; it still reports when it has finished.
    virtual void cancel() = 0;
};
