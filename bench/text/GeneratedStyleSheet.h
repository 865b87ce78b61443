/*
 * Builds CSS text by cycling through fixed selectors, properties and comments, one rule at a time,
 * until the text reaches the requested size. No randomness is used, so the same size always yields
 * the same sheet. The length is checked only before each rule, so the result ends on a whole rule
 * and may run past the size by up to one rule.
 */
#pragma once

#include <QString>
#include <QStringList>

// A style sheet of about the given size, made of rules and comments like a theme's own: the
// same on every run, so figures compare.
inline QString generatedStyleSheet(qsizetype size)
{
    const QStringList selectors{"body",        "#header",          ".sidebar a",
                                "#content h2", ".post .meta",      "ul.navigation li",
                                "#footer p",   ".entry blockquote"};
    const QStringList properties{"color: #333333;",
                                 "background-color: #ffffff;",
                                 "margin: 0 auto;",
                                 "padding: 4px 8px;",
                                 "font-family: Verdana, sans-serif;",
                                 "border-bottom: 1px solid #cccccc;",
                                 "text-decoration: none;",
                                 "line-height: 1.5em;"};
    const QStringList comments{"/* The header keeps its colour on every page. */",
                               "/* Links in the sidebar are quieter than in the text. */",
                               "/* Teh footer repeats the navigation in smaller type. */",
                               "/* Quotations stand out from the surrounding paragraph. */"};
    QString sheet;
    sheet.reserve(size + 1024);
    // An empty string is already at least 0 long, so a size of 0 or less returns an empty sheet.
    for (int rule = 0; sheet.size() < size; ++rule) {
        // A comment comes before every third rule, and the four comments take turns: rule 0 gets
        // comment 0, rule 3 gets comment 1, and rule 12 gets comment 0 again.
        if (rule % 3 == 0)
            sheet += comments.at(rule / 3 % comments.size()) + '\n';
        if (rule % 1000 == 999)
            sheet += QStringLiteral("/* Printing: see print.css. */\n");
        sheet += selectors.at(rule % selectors.size()) + QStringLiteral(" {\n");
        // Each rule takes four properties spaced three apart, modulo eight: rule 0 gets properties
        // 0, 3, 6 and 1.
        for (int p = 0; p < 4; ++p)
            sheet +=
                QStringLiteral("    ") + properties.at((rule + p * 3) % properties.size()) + '\n';
        sheet += QStringLiteral("}\n\n");
    }
    return sheet;
}
