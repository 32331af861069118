// Lays the tour's pictures side by side in one picture, each scaled down with its screen's name
// beneath, in the order of their file names.
//
//     qvb-contact-sheet [--columns N] [--width W] DIR OUT.png
#include <QColor>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <cstdio>

namespace {

// Builds one PNG contact sheet from every .png file directly inside DIR, taken in file-name order.
// Each picture is scaled to the given width, and the tallest scaled picture sets one cell height
// shared by all rows. Cells are placed left to right, then top to bottom, with a gap around each,
// a thin frame and a label row underneath. Bad arguments exit with 2, any read or write failure
// exits with 1, and success prints the output path.
constexpr int kGap = 12;
constexpr int kLabelHeight = 18;

// "07-merchant-detail.png" is shown as "merchant detail".
QString labelOf(const QFileInfo& file) {
    QString name = file.completeBaseName();
    // Only one leading run of digits followed by a hyphen is removed, so names without that prefix
    // keep their digits.
    name.remove(QRegularExpression(QStringLiteral("^\\d+-")));
    return name.replace(u'-', u' ');
}

} // namespace

int main(int argc, char** argv) {
    // This draws without a display, but only when the platform variable is unset or empty.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("One picture of the tour's screenshots."));
    parser.addHelpOption();
    const QCommandLineOption columnsOption(QStringLiteral("columns"),
                                           QStringLiteral("Pictures in a row."),
                                           QStringLiteral("N"), QStringLiteral("10"));
    const QCommandLineOption widthOption(QStringLiteral("width"),
                                         QStringLiteral("Width of each picture in the sheet."),
                                         QStringLiteral("W"), QStringLiteral("125"));
    parser.addOptions({columnsOption, widthOption});
    parser.addPositionalArgument(QStringLiteral("DIR"), QStringLiteral("The tour's pictures."));
    parser.addPositionalArgument(QStringLiteral("OUT"), QStringLiteral("The sheet to write."));
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    const int columns = parser.value(columnsOption).toInt();
    const int width = parser.value(widthOption).toInt();
    // A non-numeric option gives 0 from toInt, so it fails these bounds rather than producing an
    // empty sheet.
    if (args.size() != 2 || columns < 1 || width < 16) {
        std::fprintf(stderr, "usage: qvb-contact-sheet [--columns N] [--width W] DIR OUT.png\n");
        return 2;
    }

    const QFileInfoList files =
        QDir(args.at(0)).entryInfoList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        std::fprintf(stderr, "qvb-contact-sheet: no pictures in %s\n", qPrintable(args.at(0)));
        return 1;
    }
    QList<QImage> shots;
    int height = 0;
    for (const QFileInfo& file : files) {
        QImage shot(file.filePath());
        if (shot.isNull()) {
            std::fprintf(stderr, "qvb-contact-sheet: cannot read %s\n",
                         qPrintable(file.filePath()));
            return 1;
        }
        shots.append(shot.scaledToWidth(width, Qt::SmoothTransformation));
        // Pictures keep their aspect ratio, so heights differ; the maximum is used so every row
        // lines up.
        height = std::max(height, int(shots.last().height()));
    }

    // This is ceiling division: 23 pictures in 10 columns gives 3 rows.
    const int rows = int((shots.size() + columns - 1) / columns);
    const int cellHeight = height + kLabelHeight;
    // With 10 columns at width 125, the sheet is 12 + 10 × 137 = 1382 pixels wide.
    QImage sheet(kGap + columns * (width + kGap), kGap + rows * (cellHeight + kGap),
                 QImage::Format_RGB32);
    sheet.fill(QColor(237, 238, 234));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(QColor(90, 90, 90));
    for (qsizetype i = 0; i < shots.size(); ++i) {
        const int x = kGap + int(i % columns) * (width + kGap);
        const int y = kGap + int(i / columns) * (cellHeight + kGap);
        painter.drawImage(x, y, shots.at(i));
        // The pen changes to the frame colour and back for each picture, so the label is drawn in
        // the text colour.
        painter.setPen(QColor(221, 221, 221));
        painter.drawRect(x - 1, y - 1, width + 1, shots.at(i).height() + 1);
        painter.setPen(QColor(90, 90, 90));
        // The label box extends half a gap past each side of the cell, and the text is cut with an
        // ellipsis to fit that width.
        painter.drawText(
            QRect(x - kGap / 2, y + height + 2, width + kGap, kLabelHeight - 2),
            Qt::AlignHCenter | Qt::AlignTop,
            painter.fontMetrics().elidedText(labelOf(files.at(i)), Qt::ElideRight, width + kGap));
    }
    // Painting must finish before the image is saved.
    painter.end();
    if (!sheet.save(args.at(1), "PNG")) {
        std::fprintf(stderr, "qvb-contact-sheet: cannot write %s\n", qPrintable(args.at(1)));
        return 1;
    }
    std::printf("%s\n", qPrintable(args.at(1)));
    return 0;
}
