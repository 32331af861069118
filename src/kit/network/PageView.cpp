#include "kit/network/PageView.h"

#include "kit/drawing/View.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTextDocument>

#include <cmath>

namespace kit {

namespace {

// The whole page, drawn straight from its layout: no cursor, no selection, no scroll bars.
class PageSheet : public QWidget {
public:
    explicit PageSheet(PageView* page)
        : QWidget(page->contentView())
        , m_page(page) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        QTextDocument* document = m_page->document();
        if (!document)
            return;
        QPainter painter(this);
        painter.setClipRect(event->rect());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = event->rect();
        context.palette = palette();
        document->documentLayout()->draw(&painter, context);
    }

private:
    PageView* m_page;
};

} // namespace

PageView::PageView(QWidget* parent)
    : ScrollView(parent) {
    // As a phone's page: it springs back at either end however short it is.
    setAlwaysBounceVertical(true);
    setBackgroundColor(Qt::white);
    m_sheet = kit::named<PageSheet>(QStringLiteral("pageSheet"), this);
    addSubview(m_sheet);
    setDocument(new QTextDocument(this));
}

PageView::~PageView() = default;

void PageView::setDocument(QTextDocument* document) {
    if (!document || document == m_document)
        return;
    QTextDocument* old = m_document;
    m_document = document;
    document->setParent(this);
    document->setDefaultFont(font());
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    connect(layout, &QAbstractTextDocumentLayout::documentSizeChanged, this, &PageView::layOutPage);
    connect(layout, &QAbstractTextDocumentLayout::update, m_sheet,
            [this](const QRectF& rect) { m_sheet->update(rect.toAlignedRect()); });
    delete old;
    layOutPage();
    m_sheet->update();
}

QString PageView::text() const {
    return m_document->toPlainText();
}

void PageView::tapAtContentPoint(QPointF point) {
    const QString anchor = m_document->documentLayout()->anchorAt(point);
    if (!anchor.isEmpty())
        Q_EMIT linkTapped(QUrl(anchor));
}

void PageView::resizeEvent(QResizeEvent* event) {
    ScrollView::resizeEvent(event);
    layOutPage();
}

void PageView::changeEvent(QEvent* event) {
    ScrollView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        m_document->setDefaultFont(font());
}

void PageView::layOutPage() {
    // Laying the page out anew reports its size again.
    if (m_layingOut)
        return;
    m_layingOut = true;
    const qreal width = viewportSize().width();
    if (m_document->textWidth() != width)
        m_document->setTextWidth(width);
    const QSizeF size = m_document->size();
    // A page that fits its width never moves sideways, whatever the layout's rounding; only what
    // is wider than the view (a wide table) can be dragged sideways.
    const qreal contentWidth = size.width() > width + 0.5 ? std::ceil(size.width()) : width;
    const qreal contentHeight = std::ceil(size.height());
    m_sheet->setGeometry(0, 0, int(std::ceil(contentWidth)), int(contentHeight));
    setContentSize(QSizeF(contentWidth, contentHeight));
    m_layingOut = false;
}

} // namespace kit
