#pragma once

#include "FileKinds.h"

#include <QString>

using CodeLanguage = FileKinds::CodeLanguage;

// By the name's ending, as the table of file kinds gives it.
CodeLanguage codeLanguageOf(const QString& path);
