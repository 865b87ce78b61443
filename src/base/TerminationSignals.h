#pragma once

#include <functional>

class QObject;

// SIGTERM, SIGINT and SIGHUP ask the program to end rather than kill it where it stands, so
// that work under way can stop and remove what it made. The handler itself only wakes the
// event loop (through a pipe); the reaction runs there. A second such signal ends the program
// at once, as the system would have.
namespace TerminationSignals
{

// Calls `react` on the calling thread's event loop for each termination signal, for as long
// as owner lives. Signals the program was started to ignore stay ignored.
void install(QObject* owner, std::function<void()> react);

} // namespace TerminationSignals
