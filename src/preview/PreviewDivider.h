#pragma once

#include <QWidget>

// The bar between the text and the page preview, dragged to share the side between them.
class PreviewDivider : public QWidget
{
    Q_OBJECT
public:
    explicit PreviewDivider(QWidget* parent);

    static constexpr int kWidth = 6;

Q_SIGNALS:
    // Dragged so that its left edge is at x, in the parent's coordinates.
    void dragged(int x);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_grabbedAt = 0; // where in the bar the pointer took it
};
