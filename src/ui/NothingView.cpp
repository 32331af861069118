/*
 * Draws the placeholder widget: a picture, a wrapping text and a refresh button, laid out top to
 * bottom and centred. The widget keeps two looks apart: the stored empty look (text, picture,
 * whether the button shows) and a failure look with a fixed picture and a visible button. Each
 * change of text or picture and each resize or show lays the parts out again, and the picture
 * shrinks first when height runs short. The button's click runs refreshCallback when one is set.
 */
#include "ui/NothingView.h"

#include "kit/drawing/View.h"
#include "kit/text/Label.h"
#include "ui/Images.h"
#include "ui/WrappingLabel.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int kSideMargin = 20;
constexpr int kGap = 12;
constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 36;
// Where there is room the block sits this much above the middle.
constexpr int kRaise = 30;
// A picture squeezed below this height says nothing any more and is left out.
constexpr int kSmallestPicture = 40;

} // namespace

NothingView::NothingView(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("NothingView"));
    m_errorImage = kit::named<kit::Label>(QStringLiteral("error_image"), this);
    m_errorImage->setAlignment(Qt::AlignCenter);
    m_errorImage->setScaledContents(true);
    m_alertLabel = kit::named<WrappingLabel>(QStringLiteral("alertLabel"), this);
    m_alertLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_refreshBtn =
        kit::named<QPushButton>(QStringLiteral("refresh_btn"), QStringLiteral("重新加载"), this);
    // The click goes through refresh, so the callback is read at click time and may be set after
    // construction.
    connect(m_refreshBtn, &QPushButton::clicked, this, &NothingView::refresh);
}

NothingView::~NothingView() = default;

// Builds a parentless view; the caller must give it a parent or delete it.
NothingView* NothingView::newView() {
    auto* view = new NothingView;
    view->awakeFromNib();
    return view;
}

// The background, the text's grey and the accent frame of the button are the style sheet's.
void NothingView::awakeFromNib() {
    setAttribute(Qt::WA_StyledBackground);
}

void NothingView::setAlertText(const QString& text) {
    m_alertLabel->setText(text);
    layoutParts();
}

// The name is kept even when no picture loads, so errorImageName reports what was asked for.
void NothingView::setErrorImage(const QString& name) {
    m_errorImageName = name;
    const QPixmap picture = ui::imageNamed(name);
    if (picture.isNull())
        m_errorImage->clear();
    else
        m_errorImage->setPixmap(picture);
    layoutParts();
}

// Only stores the look; nothing on screen changes until showEmptyLook.
void NothingView::setEmptyLook(const QString& text, const QString& picture,
                               bool refreshButtonHidden) {
    m_emptyText = text;
    m_emptyPicture = picture;
    m_emptyHidesButton = refreshButtonHidden;
}

void NothingView::showEmptyLook() {
    m_alertLabel->setText(m_emptyText);
    m_refreshBtn->setHidden(m_emptyHidesButton);
    // Goes through setErrorImage, so the parts are laid out after the text and button change.
    setErrorImage(m_emptyPicture);
}

void NothingView::showFailure(const QString& text) {
    m_alertLabel->setText(text);
    m_refreshBtn->setHidden(false);
    // Every failure shows the same picture, whatever picture the empty look uses.
    setErrorImage(QStringLiteral("pic_4"));
}

void NothingView::refresh() {
    if (refreshCallback)
        refreshCallback();
}

int NothingView::textHeight() const {
    // The text's font is the style sheet's.
    m_alertLabel->ensurePolished();
    // Even an empty text keeps one line of height, so the button does not move up when the text is
    // cleared.
    const int lineHeight = m_alertLabel->fontMetrics().height();
    return std::max(lineHeight,
                    m_alertLabel->heightForWidth(std::max(0, width() - 2 * kSideMargin)));
}

int NothingView::minimumContentHeight() const {
    // Example: a text 20 high with the button shown gives 12 + 20 + 48 + 12 = 92.
    const int button = m_refreshBtn->isHidden() ? 0 : kGap + kButtonHeight;
    return kGap + textHeight() + button + kGap;
}

void NothingView::resizeEvent(QResizeEvent*) {
    layoutParts();
}

void NothingView::showEvent(QShowEvent*) {
    layoutParts();
}

// Picture, text and button stand centred one under the other. Where the height is short the
// picture shrinks (and at last goes), never the text or the button: those stay whole inside.
void NothingView::layoutParts() {
    const int w = width();
    const int h = height();
    const int text = textHeight();
    const bool button = !m_refreshBtn->isHidden();
    const int below = text + (button ? kGap + kButtonHeight : 0);

    QSize picture(0, 0);
    const QPixmap shown = m_errorImage->pixmap();
    if (!shown.isNull()) {
        const QSize natural = shown.deviceIndependentSize().toSize();
        // The picture may use the height left after the text, the button and three gaps.
        const QSize room(std::max(0, w - 2 * kSideMargin), std::max(0, h - below - 3 * kGap));
        // Example: w 375, h 300, text 20 and the button shown give below 68 and room 335 × 196; a
        // 150 × 130 picture fits whole. At h 150 the room is 46 high, so it scales to 46 high and
        // stays, since 46 ≥ 40.
        picture = natural.boundedTo(room) == natural ? natural
                                                     : natural.scaled(room, Qt::KeepAspectRatio);
        // The limit is the smaller of 40 and the picture's own height, so a picture naturally
        // under 40 is never dropped for that reason alone.
        if (picture.height() < std::min(kSmallestPicture, natural.height()))
            picture = QSize(0, 0);
    }
    m_errorImage->setVisible(!picture.isEmpty());

    const int block = (picture.isEmpty() ? 0 : picture.height() + kGap) + below;
    const int free = h - block;
    // The top is free/2 − 30, but never less than min(12, free/2), nor below 0; example: block 210
    // in 300 gives free 90 and y = max(0, 15, 12) = 15.
    int y = std::max({0, free / 2 - kRaise, std::min(kGap, free / 2)});
    m_errorImage->setGeometry((w - picture.width()) / 2, y, picture.width(), picture.height());
    if (!picture.isEmpty())
        y += picture.height() + kGap;
    m_alertLabel->setGeometry(kSideMargin, y, std::max(0, w - 2 * kSideMargin), text);
    y += text + kGap;
    // The button is placed even while hidden, so it appears in the right spot when shown.
    m_refreshBtn->setGeometry((w - kButtonWidth) / 2, y, kButtonWidth, kButtonHeight);
}
