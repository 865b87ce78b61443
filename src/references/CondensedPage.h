#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

// An HTML page with its text shortened, for the parser to read. The parser spends most of its
// time on text: each character is a token of its own, added to the tree one at a time. Which
// elements and attributes a page holds never depends on what its text says, only on whether
// the text is white space; so each run of text is given as one character, a space or not, and
// the positions in the parser's tree are mapped back to the page's own bytes.
//
// A run starts right after a '>': whatever the parser is reading then (text, a script, a
// comment, a quoted attribute value, a CDATA section), letters, digits, white space and most
// punctuation are all alike to it. The run ends at the first byte that can change what the
// parser is reading: '<', '&', a quote or a NUL. '-', '!' and ']', which end comments,
// escaped scripts and CDATA sections only before a '>', end the run but start another.
class CondensedPage
{
public:
    explicit CondensedPage(QByteArrayView page);

    QByteArrayView bytes() const { return m_bytes; }

    // Where a position in bytes() lies in the page. The position right after a shortened run
    // is the run's end, so a range maps to the page's bytes it stands for.
    qsizetype pageOffset(qsizetype condensedOffset) const;

private:
    // From `condensed` on, until the next shift, a position is `page` plus its distance.
    struct Shift {
        qsizetype condensed = 0;
        qsizetype page = 0;
    };

    QByteArray m_bytes;
    std::vector<Shift> m_shifts;
};
