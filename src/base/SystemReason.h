#pragma once

#include <QString>

// The system's words for an errno value ("Permission denied"), as the program shows them.
QString systemReason(int error);
