/*
 * Shows a merchant's address with a map button and a call button, driven by the BussessDetailModel
 * handed to setDataModel. The call button reduces the model's phone text to a dialable number with
 * dialledNumber, then hands it to one hidden page view kept in the owning screen and found again
 * by its tag. The map button pushes the screen made by BussessDetailViewController's map factory
 * onto the owning navigation stack. Both buttons show a short tint instead when the model has no
 * phone or no location.
 */
#include "discovery/merchant/BussessInfoTableViewCell.h"

#include "discovery/merchant/BussessDetailViewController.h"
#include "kit/drawing/View.h"
#include "kit/network/WebView.h"
#include "kit/screens/JAlertViewHelper.h"
#include "kit/screens/NavigationController.h"
#include "kit/text/Label.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {
constexpr int kInset = 10;
constexpr int kButtonWidth = 44;
} // namespace

BussessInfoTableViewCell::BussessInfoTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : BaseTableViewCell(reuseIdentifier, parent) {
    show_view = kit::named<QWidget>(QStringLiteral("show_view"), contentView());
    show_view->setAttribute(Qt::WA_StyledBackground);
    address_label = kit::named<kit::Label>(QStringLiteral("address_label"), show_view);
    address_label->setWordWrap(true);
    mapButton = kit::named<QPushButton>(QStringLiteral("check_address_btn"), QStringLiteral("地图"),
                                        show_view);
    callButton =
        kit::named<QPushButton>(QStringLiteral("call_btn"), QStringLiteral("电话"), show_view);
    connect(callButton, &QPushButton::clicked, this, [this] { call_btn(); });
    connect(mapButton, &QPushButton::clicked, this, [this] { check_address_btn(); });
}

BussessInfoTableViewCell::~BussessInfoTableViewCell() = default;

void BussessInfoTableViewCell::awakeFromNib() {
    BaseTableViewCell::awakeFromNib();
    setSelectionStyle(SelectionStyle::None);
}

void BussessInfoTableViewCell::setDataModel(std::shared_ptr<BussessDetailModel> dataModel) {
    m_dataModel = std::move(dataModel);
    // A null model leaves the label empty rather than showing the previous merchant's address.
    address_label->setText(m_dataModel ? m_dataModel->address : QString());
}

// Example: "010-1234转56" keeps the digits, skips "-" and turns "转" into a pause, giving
// "0101234,56". "123转" first becomes "123," and then loses its trailing pause, giving "123".
QString BussessInfoTableViewCell::dialledNumber(const QString& phone) {
    QString number;
    bool extension = false;
    for (const QChar c : phone) {
        if (c.isDigit()) {
            // digitValue maps any Unicode digit, such as a full-width one, to its ASCII form, so
            // only ASCII digits reach the address.
            number += QChar(u'0' + c.digitValue());
        } else if (c == u'+' && number.isEmpty()) {
            number += c;
        } else if ((c == u'转' || c == u',' || c == u'，') && !number.isEmpty() && !extension &&
                   number.back().isDigit()) {
            // The extension is dialled after a pause, once the call has been answered.
            number += u',';
            extension = true;
        }
    }
    // A pause or a lone "+" with nothing dialable after it is dropped, so the result always ends
    // in a digit or is empty.
    while (!number.isEmpty() && !number.back().isDigit())
        number.chop(1);
    return std::any_of(number.cbegin(), number.cend(), [](QChar c) { return c.isDigit(); })
               ? number
               : QString();
}

void BussessInfoTableViewCell::call_btn() {
    // The trimmed original text goes to dial as well, next to the reduced number.
    const QString phone = m_dataModel ? m_dataModel->phone.trimmed() : QString();
    const QString number = dialledNumber(phone);
    if (number.isEmpty()) {
        JAlertViewHelper::shareAlterHelper()->showTint(QStringLiteral("这个商家没有留下联系电话"),
                                                       1.5);
        return;
    }
    kit::ViewController* owner = kit::ViewController::owning(this);
    if (!owner)
        return;
    // Each call reuses the one page view already tagged in the owner's view, so repeated taps do
    // not pile up views.
    auto* webView = qobject_cast<kit::WebView*>(kit::viewWithTag(owner, kCallWebViewTag));
    if (!webView) {
        webView = new kit::WebView(owner);
        kit::setTag(webView, kCallWebViewTag);
        // A zero-sized frame keeps the page view out of sight.
        webView->setGeometry(0, 0, 0, 0);
    }
    // The address is made of the digits alone: a merchant's text is not to steer what is opened.
    webView->dial(QStringLiteral("tel://%1").arg(number), phone);
}

void BussessInfoTableViewCell::check_address_btn() {
    const double latitude = m_dataModel ? m_dataModel->latitudeValue() : 0.0;
    const double longitude = m_dataModel ? m_dataModel->longitudeValue() : 0.0;
    // Either coordinate being exactly zero counts as no location; a missing model reads as zero
    // too.
    if (latitude == 0.0 || longitude == 0.0) {
        JAlertViewHelper::shareAlterHelper()->showTint(QStringLiteral("该商户暂时没有位置信息"),
                                                       1.5);
        return;
    }
    kit::ViewController* owner = kit::ViewController::owning(this);
    kit::NavigationController* navigation = owner ? owner->navigationController() : nullptr;
    const auto& factory = BussessDetailViewController::mapScreenFactory();
    if (!navigation || !factory)
        return;
    // The factory may return null, and then nothing is pushed.
    if (kit::ViewController* map = factory(latitude, longitude, m_dataModel))
        navigation->pushViewController(map, true);
}

void BussessInfoTableViewCell::resizeEvent(QResizeEvent* event) {
    BaseTableViewCell::resizeEvent(event);
    // Example for a 375×60 cell: the panel is 355×50 at (10,5). The address takes 237 px. The map
    // button sits at x 257 and the call button at x 306, both 44 px square and 3 px down.
    const int w = std::max(0, width() - 2 * kInset);
    const int h = std::max(0, height() - kInset);
    show_view->setGeometry(kInset, kInset / 2, w, h);
    address_label->setGeometry(kInset, 0, std::max(0, w - 2 * kButtonWidth - 3 * kInset), h);
    mapButton->setGeometry(w - 2 * kButtonWidth - kInset, (h - kButtonWidth) / 2, kButtonWidth,
                           kButtonWidth);
    callButton->setGeometry(w - kButtonWidth - kInset / 2, (h - kButtonWidth) / 2, kButtonWidth,
                            kButtonWidth);
}
