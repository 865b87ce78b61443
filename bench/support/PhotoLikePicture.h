#pragma once

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QSize>
#include <QString>

// A photograph-like JPEG of the given size: a gradient under many small shapes, so that
// decoding and encoding it have the work a real photograph gives them.
inline void savePhotoLikePicture(const QString& path, QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor(20, 60, 160));
    sky.setColorAt(1, QColor(240, 160, 40));
    painter.fillRect(picture.rect(), sky);
    auto* random = QRandomGenerator::global();
    for (int i = 0; i < 4000; ++i) {
        painter.setBrush(QColor::fromRgb(random->generate()));
        painter.drawEllipse(random->bounded(size.width()), random->bounded(size.height()), 80, 60);
    }
    painter.end();
    picture.save(path, "JPEG", 90);
}
