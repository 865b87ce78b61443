#pragma once

#include <QString>

class QTextDocument;

// The document's text with "\n" between lines and every other character as it was put in.
// QTextDocument::toPlainText() is not that: it turns no-break spaces into plain spaces and
// line separators (U+2028) into line feeds, which would change a file that was only edited
// elsewhere.
QString documentText(const QTextDocument& document);
