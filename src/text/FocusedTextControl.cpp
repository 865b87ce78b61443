#include "FocusedTextControl.h"

#include "CodeArea.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace
{
template <typename Action> void withFocusedTextControl(Action action)
{
    QWidget* focused = QApplication::focusWidget();
    if (auto* area = qobject_cast<QPlainTextEdit*>(focused))
        action(area);
    else if (auto* code = qobject_cast<CodeArea*>(focused))
        action(code);
    else if (auto* field = qobject_cast<QLineEdit*>(focused))
        action(field);
}
} // namespace

void FocusedTextControl::paste()
{
    withFocusedTextControl([](auto* control) { control->paste(); });
}

void FocusedTextControl::selectAll()
{
    withFocusedTextControl([](auto* control) { control->selectAll(); });
}
