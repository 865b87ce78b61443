#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QString>

class CodeArea;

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
    void searchText(CodeArea* area, const QString& text);

    // Replaces the selected occurrence of what (letter case aside) or, when the selection is
    // something else, the next occurrence from the caret; nothing when there is none. The
    // replacement is an edit, also while the area is read-only to the user.
    void replaceNext(CodeArea* area, const QString& what, const QString& replacement);
    // Replaces every occurrence in one pass as one edit; the caret, the selection and the
    // scroll position stay where they were.
    void replaceAll(CodeArea* area, const QString& what, const QString& replacement);

    // The area's whole text, as the searches see it.
    const QString& textOf(CodeArea* area);

private:
    // The area's text, kept between searches until the area changes: copying a large text for
    // every Find Next would cost far more than the search.
    QPointer<CodeArea> m_area;
    QString m_text;
    bool m_textValid = false;
    QMetaObject::Connection m_invalidation;
};
