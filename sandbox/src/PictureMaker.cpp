/*
 * Renders a card in memory and returns it as PNG. The card has a gradient in a hue derived from
 * the seed, a translucent disc holding the title's first character, and an optional wrapped
 * caption below it. A process-wide atomic counts every call.
 */
#include "PictureMaker.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <atomic>

namespace sandbox {

namespace {

std::atomic<quint64> drawn{0};

} // namespace

quint64 PictureMaker::cardsDrawn() {
    return drawn;
}

QByteArray PictureMaker::card(const QString& title, const QString& caption, const QString& seed,
                              int width, int height) {
    ++drawn;
    const QByteArray hash = QCryptographicHash::hash(seed.toUtf8(), QCryptographicHash::Md5);
    // The first two MD5 bytes are read as a 16-bit number and folded onto the hue circle, so bytes
    // 0x01 and 0x02 give 258.
    const int hue = (quint8(hash.at(0)) * 256 + quint8(hash.at(1))) % 360;
    const QColor base = QColor::fromHsv(hue, 150, 225);

    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, base.lighter(115));
    gradient.setColorAt(1, base.darker(125));
    p.fillRect(image.rect(), gradient);

    // A soft disc behind the initial keeps it readable on every hue.
    const int diameter = qMin(width, height) * 3 / 5;
    // For 750 by 394 the diameter is 236, and the disc sits 32 pixels above centre to leave room
    // for a caption.
    const QRect disc((width - diameter) / 2, (height - diameter) / 2 - height / 12, diameter,
                     diameter);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawEllipse(disc);

    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(diameter / 2);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(disc, Qt::AlignCenter, title.left(1));

    if (!caption.isEmpty()) {
        QFont small = font;
        small.setBold(false);
        small.setPixelSize(qMax(10, height / 12));
        p.setFont(small);
        // The caption band starts height/30 below the disc, with 8 pixels of margin on each side.
        const QRect band(8, disc.bottom() + height / 30, width - 16,
                         height - disc.bottom() - height / 30);
        p.drawText(band, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, caption);
    }
    // Painting must end before the image is saved.
    p.end();

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace sandbox
