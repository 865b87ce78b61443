#include "CodeLanguage.h"

CodeLanguage codeLanguageOf(const QString& path)
{
    return FileKinds::ofName(path).language;
}
