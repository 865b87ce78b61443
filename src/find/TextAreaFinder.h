#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QString>

class QPlainTextEdit;
class QTextDocument;

// Find and Find Next in a text area: where the next search starts and what it looks for.
class TextAreaFinder
{
public:
    TextAreaFinder() = default;
    TextAreaFinder(const TextAreaFinder&) = delete;
    TextAreaFinder& operator=(const TextAreaFinder&) = delete;
    ~TextAreaFinder();

    // 1-based position at which the next search starts; 0 is the beginning.
    int startSearch = 0;
    // The last Find text, or the last replacement; what Find Next looks for.
    QString searchString;

    // Selects the next occurrence of text from startSearch, puts the line above it at the top
    // of the area and moves startSearch past it; beeps and changes nothing when the text
    // (without its leading and trailing blanks) does not occur.
    void searchText(QPlainTextEdit* area, const QString& text);

private:
    const QString& textOf(QTextDocument* document);

    // The document's text, kept between searches until the document changes: copying a
    // large text for every Find Next would cost far more than the search.
    QPointer<QTextDocument> m_document;
    QString m_text;
    bool m_textValid = false;
    QMetaObject::Connection m_invalidation;
};
