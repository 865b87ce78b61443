#pragma once

#include "Dialogs.h"

// The desktop's way of following a job: a quick job shows nothing, a longer one a progress
// dialog with a Cancel button. The event loop runs throughout, so windows keep painting.
namespace JobProgressDialog
{

void follow(QWidget* parent, const Dialogs::JobRequest& request, BackgroundJob& job);

} // namespace JobProgressDialog
