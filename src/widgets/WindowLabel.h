#pragma once

#include <QString>

class QLabel;
class QWidget;

// A label in the main window's grey, at the given point size.
QLabel* makeWindowLabel(const QString& text, int points, QWidget* parent);
