#pragma once

#include <QPixmap>
#include <QWidget>

// A bar that draws its backdrop picture at its top-left corner, stretched to its width.
class BackdropBar : public QWidget
{
    Q_OBJECT
public:
    BackdropBar(const QPixmap& backdrop, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_backdrop;
};
