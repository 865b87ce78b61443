/*
 * Returns the document's raw text with paragraph separators turned into line feeds.
 */
#include "browser/text/DocumentText.h"

#include <QTextDocument>

QString documentText(const QTextDocument& document)
{
    QString text = document.toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}
