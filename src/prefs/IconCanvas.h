#pragma once

#include <QPixmap>
#include <QWidget>

// A canvas that draws one picture at its top-left corner, as the Preferences window shows an
// application's icon. It takes no focus.
class IconCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit IconCanvas(QWidget* parent = nullptr);

    QPixmap backdrop() const { return m_backdrop; }
    void setBackdrop(const QPixmap& backdrop);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_backdrop;
};
