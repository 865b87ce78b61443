/*
 * Each job adds itself to a list shared by the whole process when it is built and removes itself
 * when it is destroyed. cancelAll and anyLeft act on that list.
 */
#include "BackgroundJob.h"

#include <vector>

namespace
{
std::vector<BackgroundJob*>& jobs()
{
    static std::vector<BackgroundJob*> all;
    return all;
}
} // namespace

BackgroundJob::BackgroundJob()
{
    jobs().push_back(this);
}

BackgroundJob::~BackgroundJob()
{
    std::erase(jobs(), this);
}

void BackgroundJob::cancelAll()
{
    for (BackgroundJob* job : jobs())
        job->cancel();
}

bool BackgroundJob::anyLeft()
{
    return !jobs().empty();
}
