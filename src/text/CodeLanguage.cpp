#include "CodeLanguage.h"

#include "ItemKind.h"

CodeLanguage codeLanguageOf(const QString& path)
{
    const QString kind = itemKind(path);
    if (kind == QLatin1String("css"))
        return CodeLanguage::Css;
    if (kind == QLatin1String("html"))
        return CodeLanguage::Html;
    if (kind == QLatin1String("java"))
        return CodeLanguage::JavaScript;
    if (kind == QLatin1String("plist"))
        return CodeLanguage::Xml;
    static const std::pair<const char*, CodeLanguage> suffixes[] = {
        {".htm", CodeLanguage::Html},
        {".xhtml", CodeLanguage::Html},
        {".mjs", CodeLanguage::JavaScript},
        {".xml", CodeLanguage::Xml},
        {".svg", CodeLanguage::Xml}};
    for (const auto& [suffix, language] : suffixes) {
        if (path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return language;
    }
    return CodeLanguage::Plain;
}
