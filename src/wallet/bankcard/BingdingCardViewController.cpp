/*
 * Drives the bank-card binding form. viewDidLoad builds six captioned rows; the bank and province
 * fields take lazily made pickers as their input views. The controller is the delegate of both
 * pickers and tells them apart by pointer. The confirm button trims the name, checks that each
 * field is filled in form order, then checks the phone and identity-number formats, and sends the
 * request through the in-flight guard. The store callback writes the card into the session and
 * posts a notification; the finish callback shows the toast and pops the screen. A focus-out
 * filter puts the last choice back in a picker field, and layoutForm places everything on each
 * resize.
 */
#include "wallet/bankcard/BingdingCardViewController.h"

#include "kit/core/NotificationCenter.h"
#include "kit/drawing/View.h"
#include "kit/screens/JAlertViewHelper.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/Window.h"
#include "kit/text/CardNumberField.h"
#include "kit/text/Label.h"
#include "kit/text/TextField.h"
#include "net/HttpClient.h"
#include "net/InFlightGuard.h"
#include "session/QVBUserInfo.h"
#include "ui/BaseNavigationBar.h"
#include "ui/Colors.h"
#include "ui/NotificationNames.h"
#include "ui/RoundedBox.h"
#include "ui/Verify.h"
#include "ui/WalletButton.h"
#include "wallet/bankcard/BankPickView.h"

#include <QEvent>
#include <QLabel>

namespace {

void toast(const QString& text, double seconds) {
    JAlertViewHelper::shareAlterHelper()->showTint(text, seconds);
}

// Blanks and tabs only, as a name typed on a phone may carry them; other white space stays.
QString trimBlanksAndTabs(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    // Only space and tab count as blanks; newlines and other Unicode spaces are kept.
    auto blank = [](QChar ch) { return ch == u' ' || ch == u'\t'; };
    // "  张三\t" comes out as "张三". A name made only of blanks comes out empty, so it then fails the
    // empty-field check.
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

} // namespace

BingdingCardViewController::BingdingCardViewController(QWidget* parent)
    : BaseViewController(parent) {
    setObjectName(QStringLiteral("BingdingCardViewController"));
    setTitle(QStringLiteral("绑定银行卡"));
    // Parented to the controller, so the guard lives as long as the screen.
    m_bindGuard = new InFlightGuard(this);
}

BingdingCardViewController::~BingdingCardViewController() = default;

void BingdingCardViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    naviBar()->setTitle(QStringLiteral("绑定银行卡"));

    editView = kit::named<RoundedBox>(QStringLiteral("editView"), this);
    editView->setCornerRadius(8);
    editView->setFillColor(Qt::white);

    // The card field is a CardNumberField, but it still takes part in the shared row setup below
    // as a TextField.
    bankCardNu = new kit::CardNumberField(editView);
    bankLabel = new kit::TextField(editView);
    provincesTF = new kit::TextField(editView);
    nameTF = new kit::TextField(editView);
    phoneTF = new kit::TextField(editView);
    idCardNUTF = new kit::TextField(editView);
    struct Row {
        kit::TextField* field;
        const char* name;
        QString caption;
        QString placeholder;
    };
    // The order of this list sets the order of the captions in m_captions, which layoutForm pairs
    // with the fields by index.
    const QList<Row> rows = {
        {bankCardNu, "bankCardNu", QStringLiteral("卡号"), QStringLiteral("请输入银行卡号")},
        {bankLabel, "bankLabel", QStringLiteral("发卡银行"), QStringLiteral("请选择发卡银行")},
        {provincesTF, "provincesTF", QStringLiteral("开户地区"), QStringLiteral("请选择地址")},
        {nameTF, "nameTF", QStringLiteral("持卡人"), QStringLiteral("请输入持卡人姓名")},
        {phoneTF, "phoneTF", QStringLiteral("手机号"), QStringLiteral("请输入银行预留手机号码")},
        {idCardNUTF, "idCardNUTF", QStringLiteral("身份证"), QStringLiteral("请输入身份证号码")},
    };
    for (const Row& row : rows) {
        row.field->setObjectName(QLatin1String(row.name));
        row.field->setPlaceholderText(row.placeholder);
        row.field->setFrame(false);
        auto* caption =
            kit::named<kit::Label>(QStringLiteral("fieldCaption"), row.caption, editView);
        m_captions.append(caption);
        // Six rows get five separators; the last row has none below it.
        if (m_separators.size() < rows.size() - 1) {
            auto* line = new RoundedBox(editView);
            line->setFillColor(ui::screenBackgroundColor());
            m_separators.append(line);
        }
    }

    sureView = kit::named<RoundedBox>(QStringLiteral("sureView"), this);
    sureBtn =
        kit::named<WalletButton>(QStringLiteral("sureBtn"), QStringLiteral("确认绑定"), sureView);
    sureBtn->setFillColor(ui::accentColor(), ui::whitegrayColor());
    sureBtn->setTitleColor(Qt::white);
    QFont buttonFont = sureBtn->font();
    buttonFont.setPixelSize(17);
    sureBtn->setFont(buttonFont);
    connect(sureBtn, &QPushButton::clicked, this, &BingdingCardViewController::bingdingBtn);

    // Only the phone field is limited; the card number field keeps its own digits-only rule.
    phoneTF->setShouldChange(
        [](const kit::TextChange& change) { return change.fitsLimit(kPhoneLimit); });
    // The filters route the focus-out of these two fields to eventFilter, which restores their
    // text.
    provincesTF->installEventFilter(this);
    bankLabel->installEventFilter(this);

    // The pickers take the keyboard's place in their fields.
    provincesTF->setInputView(cityPicker());
    bankLabel->setInputView(bankPicker());

    // These defaults match the first bank entry (id "1"), so a bank field left without a choice
    // shows that bank and sends that id.
    m_tempBankName = QStringLiteral("中国银行");
    m_bank_id = QStringLiteral("1");
    // Reading the city picker's rows here makes it fill them. An empty province list leaves the
    // default province empty.
    const QList<QVariantMap>& provinces = cityPicker()->dataSouceArray();
    m_tempProName = provinces.isEmpty()
                        ? QString()
                        : provinces.first().value(QStringLiteral("bankName")).toString();
    layoutForm();
}

BankPickView* BingdingCardViewController::bankPicker() {
    // m_bankPicker is a QPointer, so if the picker has been deleted it reads null and a new one is
    // made.
    if (!m_bankPicker) {
        m_bankPicker = new BankPickView;
        m_bankPicker->setBankdelegate(this);
    }
    return m_bankPicker;
}

BankPickView* BingdingCardViewController::cityPicker() {
    if (!m_cityPicker) {
        m_cityPicker = new BankPickView;
        // Address mode is set before anything reads the rows, so this picker fills with provinces.
        m_cityPicker->setIsAddressPicker(true);
        m_cityPicker->setBankdelegate(this);
    }
    return m_cityPicker;
}

void BingdingCardViewController::banLabelBtn() {
    bankLabel->setFocus(Qt::OtherFocusReason);
}

void BingdingCardViewController::provincesBtn() {
    provincesTF->setFocus(Qt::OtherFocusReason);
}

bool BingdingCardViewController::emptyTextOfTextField(const QLineEdit* field) {
    // A null field counts as empty.
    return !field || field->text().isEmpty();
}

bool BingdingCardViewController::valueValidated() {
    const QList<std::pair<const QLineEdit*, QString>> checks = {
        {bankCardNu, QStringLiteral("请输入银行卡号")},
        {bankLabel, QStringLiteral("请选择发卡银行")},
        {provincesTF, QStringLiteral("请选择地址")},
        {nameTF, QStringLiteral("请输入持卡人姓名")},
        {phoneTF, QStringLiteral("请输入银行预留手机号码")},
        {idCardNUTF, QStringLiteral("请输入身份证号码")},
    };
    // Only the first empty field is reported; the checks stop there.
    for (const auto& [field, message] : checks) {
        if (emptyTextOfTextField(field)) {
            toast(message, 1.0);
            return false;
        }
    }
    return true;
}

void BingdingCardViewController::bingdingBtn() {
    // The trimmed name is written back, so the field and the request both carry it.
    nameTF->setText(trimBlanksAndTabs(nameTF->text()));
    if (!valueValidated())
        return;
    const Verify verify;
    if (!verify.verifyPhoneNumber(phoneTF->text())) {
        toast(QStringLiteral("您的电话号码格式不正确"), 1.5);
        return;
    }
    if (!verify.verifyIDNumber(idCardNUTF->text())) {
        toast(QStringLiteral("您的身份证号码格式不正确"), 1.5);
        return;
    }
    // digits() gives the number without the grouping blanks the field shows.
    const QString account = bankCardNu->digits();
    const QString name = nameTF->text();
    const QVariantMap parameters = QVBUserInfo::withSessionToken({
        {QStringLiteral("bankId"), m_bank_id},
        {QStringLiteral("bankAccount"), account},
        {QStringLiteral("realName"), name},
        {QStringLiteral("bankPhone"), phoneTF->text()},
        {QStringLiteral("bankAccountPro"), provincesTF->text()},
        {QStringLiteral("identity"), idCardNUTF->text()},
    });
    // The first callback captures the account and name by value and updates the session. The
    // second calls bound only when the response counts as a success.
    HttpClient::change(
        *m_bindGuard, this, QStringLiteral("user/withdraw/bindBankcard/add"), parameters,
        [account, name](const QJsonObject&) {
            QVBUserInfo* session = QVBUserInfo::shareUserInfos();
            session->setBankAccount(account);
            session->setBankAccountRealName(name);
            session->setBindingFlag(QStringLiteral("1"));
            kit::NotificationCenter::defaultCenter().postNotificationName(
                NotificationNames::kBindBankCardSuccess);
        },
        [this](const kit::HttpOperation&, const QJsonValue& response) {
            if (HttpClient::isSuccessResponse(response))
                bound();
        },
        {});
}

void BingdingCardViewController::bound() {
    toast(QStringLiteral("绑定成功"), 1.5);
    // The card is bound: a second tap must not send it again.
    sureBtn->setEnabled(false);
    kit::NavigationController* navigation = navigationController();
    // The screen is popped only while it is still on top, so a screen pushed above it in the
    // meantime stays.
    if (navigation && navigation->topViewController() == this)
        navigation->popViewControllerAnimated(true);
}

void BingdingCardViewController::bankPickerView(BankPickView* picker, const QString& bankName,
                                                const QString& bankId) {
    // A picker that is neither of the two is ignored.
    if (picker == m_bankPicker) {
        bankLabel->setText(bankName);
        m_tempBankName = bankName;
        m_bank_id = bankId;
    } else if (picker == m_cityPicker) {
        // The province rows put the name in "bankName"; their "bankId" is "0" and is not used.
        provincesTF->setText(bankName);
        m_tempProName = bankName;
    }
}

void BingdingCardViewController::cityPickerView(PSCityPickerView*, const QString& province,
                                                const QString& city, const QString& district) {
    // Only the province is kept for the focus-out restore; the field shows all three parts, for
    // example "四川 成都 武侯".
    m_tempProName = province;
    provincesTF->setText(QStringLiteral("%1 %2 %3").arg(province, city, district));
}

// A picker closed without a choice still fills its field: with the default or the last choice.
void BingdingCardViewController::textFieldDidEndEditing(kit::TextField* field) {
    if (field == provincesTF)
        provincesTF->setText(m_tempProName);
    else if (field == bankLabel)
        bankLabel->setText(m_tempBankName);
}

bool BingdingCardViewController::eventFilter(QObject* watched, QEvent* event) {
    // Every event, this one included, still goes on to the base filter.
    if (event->type() == QEvent::FocusOut && (watched == provincesTF || watched == bankLabel))
        textFieldDidEndEditing(static_cast<kit::TextField*>(watched));
    return BaseViewController::eventFilter(watched, event);
}

void BingdingCardViewController::resizeEvent(QResizeEvent* event) {
    BaseViewController::resizeEvent(event);
    layoutForm();
}

void BingdingCardViewController::layoutForm() {
    // A resize can come before viewDidLoad, when there are no parts yet to place.
    if (!editView)
        return;
    const int w = width();
    const QList<kit::TextField*> fields = {bankCardNu, bankLabel, provincesTF,
                                           nameTF,     phoneTF,   idCardNUTF};
    // The box is 6 × 44 = 264 high, one row per field.
    editView->setGeometry(10, BaseNavigationBar::kHeight + 15, w - 20,
                          int(fields.size()) * kRowHeight);
    constexpr int captionWidth = 80;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const int top = int(i) * kRowHeight;
        m_captions.at(i)->setGeometry(15, top, captionWidth, kRowHeight);
        // Each field starts after the 80-wide caption and keeps a 15 margin on the right.
        fields.at(i)->setGeometry(15 + captionWidth, top, editView->width() - 30 - captionWidth,
                                  kRowHeight);
        if (i < m_separators.size())
            m_separators.at(i)->setGeometry(15, top + kRowHeight - 1, editView->width() - 15, 1);
    }
    // The button height is a sixth of the screen width less 80, rounded; a 375-wide screen gives
    // (295 / 6 + 0.5) ≈ 49.
    const int buttonHeight = int((kit::Window::screenSize().width() - 80) / 6.0 + 0.5);
    // geometry().bottom() is the last pixel row, so adding 1 reaches the box's lower edge; the 30
    // is the gap.
    sureView->setGeometry(40, editView->geometry().bottom() + 1 + 30, w - 80, buttonHeight);
    // Half the height as radius gives the button round ends.
    sureView->setCornerRadius(buttonHeight / 2.0);
    sureBtn->setCornerRadius(buttonHeight / 2.0);
    sureBtn->setGeometry(sureView->rect());
}
