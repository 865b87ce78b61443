#pragma once

#include <QLabel>

class NamerSearch;
class ReferenceIndex;

// The bottom bar's line that tells where the theme refers to the selected item. Each place is
// a link; following it asks to show that file at that line. Screen readers get the same words
// without the links.
class UsedByLine : public QLabel
{
    Q_OBJECT
public:
    explicit UsedByLine(QWidget* parent = nullptr);

    // The theme's uses of the item at path, as the index knows them. Where the files that name
    // it must be read first, the line shows "…" until they are.
    void showUsesOf(const ReferenceIndex& index, const QString& path);
    // Nothing to tell: no theme, no index yet, or no item on disk selected.
    void showNothing();

Q_SIGNALS:
    // A place was followed: the file at path, at the line (from 1; 0 for none).
    void referenceActivated(const QString& path, int line);

private:
    void show(const QString& linked, const QString& plain);

    NamerSearch* m_namerSearch;
    QString m_item;  // whose namers are being looked up
    QString m_theme; // the theme they are in
};
