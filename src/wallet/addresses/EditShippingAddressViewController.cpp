/*
 * A form screen that adds a shipping address, or edits or deletes an existing one. viewDidLoad
 * builds the five-row form and fills it from the model, or stores a default region when adding.
 * The city picker and the region field's focus-out keep the region text in step with three stored
 * parts. Saving trims, validates and sends through HttpClient::change under m_sendGuard; a
 * successful response shows a toast, shuts the guard and pops the screen. An add whose outcome is
 * unknown sets m_addMayHaveGone, and the next save first reads the list and adds only if the
 * address is absent.
 */
#include "wallet/addresses/EditShippingAddressViewController.h"

#include "kit/drawing/View.h"
#include "kit/screens/JAlertViewHelper.h"
#include "kit/screens/NavigationController.h"
#include "kit/text/Label.h"
#include "kit/text/TextField.h"
#include "net/ChangeOutcome.h"
#include "net/HttpClient.h"
#include "net/InFlightGuard.h"
#include "net/RequestSequence.h"
#include "session/QVBUserInfo.h"
#include "ui/ChangeNotice.h"
#include "ui/Colors.h"
#include "ui/NotificationNames.h"
#include "ui/RoundedBox.h"
#include "ui/Verify.h"
#include "ui/WalletButton.h"

#include <QEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>

namespace {

// The height of each form row; the card is this times the number of rows.
constexpr int kRowHeight = 48;
constexpr int kCaptionWidth = 80;
// Also compared in send to tell an add from other changes.
const QString kAddPath = QStringLiteral("user/userInfo/address/add");

// Spaces and tabs, not line breaks, are taken off both ends.
QString trimmedBlanks(const QString& text) {
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

void showToast(const QString& text, double seconds) {
    JAlertViewHelper::shareAlterHelper()->showTint(text, seconds);
}

} // namespace

EditShippingAddressViewController::EditShippingAddressViewController(QWidget* parent)
    : BaseViewController(parent)
    , m_sendGuard(new InFlightGuard(this)) {}

EditShippingAddressViewController::~EditShippingAddressViewController() {
    // A delete alert that is still open when the screen goes is deleted with it.
    if (m_deleteAlert)
        delete m_deleteAlert.data();
}

PSCityPickerView* EditShippingAddressViewController::cityPicker() {
    // Created on first use; because the screen is its delegate, each choice arrives in
    // cityPickerView.
    if (!m_cityPicker) {
        m_cityPicker = kit::named<PSCityPickerView>(QStringLiteral("cityPicker"));
        m_cityPicker->cityPickerDelegate = this;
    }
    return m_cityPicker;
}

void EditShippingAddressViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // The form must exist before the fields below are touched.
    buildForm();
    naviBar()->setTitle(QStringLiteral("修改收货地址"));
    naviBar()->setDetailTitle(QStringLiteral("删除地址"));
    naviBar()->setHiddenDetailBtn(false);
    naviBar()->setDelegate(this);
    provincesTF->setInputView(cityPicker());
    // Adding is assumed whenever there is no model, even if m_isAddAddress is false. The default
    // region is only stored here: the field shows it after it first loses focus or the picker
    // reports a choice, and until then the field is empty.
    if (m_isAddAddress || !m_addressModel) {
        naviBar()->setTitle(QStringLiteral("增加收货地址"));
        naviBar()->setHiddenDetailBtn(true);
        m_proStr = QStringLiteral("北京市");
        m_shiStr = QStringLiteral("北京市");
        m_quStr = QStringLiteral("东城区");
    } else {
        shippingPersonTF->setText(m_addressModel->name);
        detailAddressTF->setText(m_addressModel->address);
        ZipCodeTF->setText(m_addressModel->zipCode);
        phoneTF->setText(m_addressModel->phone);
        m_proStr = m_addressModel->province;
        m_shiStr = m_addressModel->city;
        m_quStr = m_addressModel->zone;
        showRegion();
    }
}

void EditShippingAddressViewController::buildForm() {
    edit_view = kit::named<RoundedBox>(QStringLiteral("edit_view"), this);
    edit_view->setFillColor(Qt::white);
    edit_view->setCornerRadius(8);

    // Each row names the member pointer it fills, the widget's object name, its caption, its
    // placeholder and a length limit, where 0 means no limit.
    struct Row {
        kit::TextField** field;
        const char* name;
        QString caption;
        QString placeholder;
        int limit;
    };
    const Row rows[] = {
        {&shippingPersonTF, "shippingPersonTF", QStringLiteral("收件人"),
         QStringLiteral("请输入收件人姓名"), kNameLimit},
        {&provincesTF, "provincesTF", QStringLiteral("所在地区"), QStringLiteral("请选择省市区"),
         0},
        {&detailAddressTF, "detailAddressTF", QStringLiteral("详细地址"),
         QStringLiteral("请输入详细地址"), kStreetLimit},
        {&ZipCodeTF, "ZipCodeTF", QStringLiteral("邮编"), QStringLiteral("请输入邮编"), 0},
        {&phoneTF, "phoneTF", QStringLiteral("电话"), QStringLiteral("请输入电话号码"),
         kPhoneLimit},
    };
    for (const Row& row : rows) {
        auto* caption = kit::named<kit::Label>(QStringLiteral("caption"), row.caption, edit_view);
        m_captions.append(caption);
        auto* field = kit::named<kit::TextField>(QLatin1String(row.name), edit_view);
        field->setPlaceholderText(row.placeholder);
        field->setFrame(false);
        if (row.limit > 0) {
            const int limit = row.limit;
            // The field refuses any change that would take it past its limit.
            field->setShouldChange(
                [limit](const kit::TextChange& change) { return change.fitsLimit(limit); });
        }
        *row.field = field;
        // A separator follows every row but the last, so m_lines holds one fewer entry than
        // m_captions, which layoutForm relies on.
        if (&row != &rows[std::size(rows) - 1]) {
            auto* line = kit::named<RoundedBox>(QStringLiteral("line"), edit_view);
            line->setFillColor(ui::screenBackgroundColor());
            m_lines.append(line);
        }
    }
    ZipCodeTF->setInputMethodHints(Qt::ImhDigitsOnly);
    phoneTF->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // Its focus-out is handled in eventFilter.
    provincesTF->installEventFilter(this);

    sureView = kit::named<RoundedBox>(QStringLiteral("sureView"), this);
    sureButton =
        kit::named<WalletButton>(QStringLiteral("sure_btn"), QStringLiteral("保存"), sureView);
    // The accent colour while enabled, a light grey while disabled.
    sureButton->setFillColor(ui::accentColor(), ui::whitegrayColor());
    sureButton->setTitleColor(Qt::white);
    sureButton->setCursor(Qt::PointingHandCursor);
    QFont font = sureButton->font();
    font.setPixelSize(16);
    sureButton->setFont(font);
    connect(sureButton, &QPushButton::clicked, this, &EditShippingAddressViewController::sure_btn);
    // The guard is given the save button; every send goes through this guard, and done shuts it
    // for good.
    m_sendGuard->setButton(sureButton);
    layoutForm();
    edit_view->show();
    sureView->show();
}

void EditShippingAddressViewController::layoutForm() {
    // A resize can come before viewDidLoad has built the form.
    if (!edit_view)
        return;
    const int side = 10;
    const int cardWidth = std::max(0, width() - 2 * side);
    // The card starts 10 below the navigation bar and 10 in from each side, and five rows make it
    // 240 high; on a 375-wide screen each field is 355 - 28 - 80 = 247 wide.
    edit_view->setGeometry(side, BaseNavigationBar::kHeight + 10, cardWidth,
                           kRowHeight * int(m_captions.size()));
    kit::TextField* const fields[] = {shippingPersonTF, provincesTF, detailAddressTF, ZipCodeTF,
                                      phoneTF};
    for (int i = 0; i < m_captions.size(); ++i) {
        m_captions.at(i)->setGeometry(14, i * kRowHeight, kCaptionWidth, kRowHeight);
        fields[i]->setGeometry(14 + kCaptionWidth, i * kRowHeight + 4,
                               std::max(0, cardWidth - 28 - kCaptionWidth), kRowHeight - 8);
        if (i < m_lines.size())
            m_lines.at(i)->setGeometry(14, (i + 1) * kRowHeight - 1, cardWidth - 14, 1);
    }
    const int buttonHeight = 44;
    sureView->setGeometry(20, edit_view->geometry().bottom() + 30, std::max(0, width() - 40),
                          buttonHeight);
    // A radius of half the 44-pixel height gives fully round ends.
    sureView->setCornerRadius(buttonHeight / 2.0);
    sureButton->setCornerRadius(buttonHeight / 2.0);
    sureButton->setGeometry(sureView->rect());
}

void EditShippingAddressViewController::showRegion() {
    provincesTF->setText(ShippingAddressModel::regionText(m_proStr, m_shiStr, m_quStr));
}

void EditShippingAddressViewController::cityPickerView(PSCityPickerView*, const QString& province,
                                                       const QString& city,
                                                       const QString& district) {
    m_proStr = province;
    m_shiStr = city;
    m_quStr = district;
    showRegion();
}

bool EditShippingAddressViewController::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the region field resets its text from the stored parts, so anything typed into it is
    // discarded.
    if (watched == provincesTF && event->type() == QEvent::FocusOut)
        showRegion();
    return BaseViewController::eventFilter(watched, event);
}

void EditShippingAddressViewController::mousePressEvent(QMouseEvent* event) {
    // A touch beside the fields puts the keyboard (or the picker) away.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    BaseViewController::mousePressEvent(event);
}

bool EditShippingAddressViewController::emptyTextOfTextField(const kit::TextField* field) {
    // A missing field counts as empty.
    return !field || field->text().isEmpty();
}

bool EditShippingAddressViewController::valueValidated() {
    const struct {
        const kit::TextField* field;
        QString message;
    } required[] = {
        {shippingPersonTF, QStringLiteral("请输入收件人姓名")},
        {provincesTF, QStringLiteral("请选择省市区")},
        {detailAddressTF, QStringLiteral("请输入详细地址")},
        {ZipCodeTF, QStringLiteral("请输入邮编")},
        {phoneTF, QStringLiteral("请输入电话号码")},
    };
    // Fields are checked in form order and only the first empty one is reported; the postcode is
    // only checked for being non-empty.
    for (const auto& check : required) {
        if (emptyTextOfTextField(check.field)) {
            showToast(check.message, 1.0);
            return false;
        }
    }
    // Runs only when every field has text; the phone text is not trimmed, so surrounding spaces
    // fail the pattern.
    if (!Verify().verifyPhoneNumber(phoneTF->text())) {
        showToast(QStringLiteral("您的电话号码格式不正确"), 1.0);
        return false;
    }
    return true;
}

void EditShippingAddressViewController::sure_btn() {
    // Clearing focus first lets a focused region field refresh its text before the fields are
    // read.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    // The trimmed text is written back, so a name or address of blanks alone fails validation.
    shippingPersonTF->setText(trimmedBlanks(shippingPersonTF->text()));
    detailAddressTF->setText(trimmedBlanks(detailAddressTF->text()));
    if (!valueValidated())
        return;
    QVariantMap parameters =
        QVBUserInfo::withSessionToken({{QStringLiteral("name"), shippingPersonTF->text()},
                                       {QStringLiteral("province"), m_proStr},
                                       {QStringLiteral("city"), m_shiStr},
                                       {QStringLiteral("zone"), m_quStr},
                                       {QStringLiteral("address"), detailAddressTF->text()},
                                       {QStringLiteral("phone"), phoneTF->text()},
                                       {QStringLiteral("zipCode"), ZipCodeTF->text()}});
    if (m_isAddAddress || !m_addressModel) {
        // A new address is sent with an empty defaultFlag.
        parameters.insert(QStringLiteral("defaultFlag"), QString());
        // After an add whose outcome was unknown, sending it again could store the address twice,
        // so the list is checked first.
        if (m_addMayHaveGone)
            addUnlessListed(parameters);
        else
            send(kAddPath, parameters, QStringLiteral("地址添加成功"));
        return;
    }
    // An update keeps the model's default flag and names the address by its id.
    parameters.insert(QStringLiteral("defaultFlag"), m_addressModel->defaultFlag);
    parameters.insert(QStringLiteral("id"), m_addressModel->addressId);
    send(QStringLiteral("user/userInfo/address/update"), parameters,
         QStringLiteral("地址修改成功"));
}

void EditShippingAddressViewController::detailBtnClick() {
    // There is nothing to delete while adding, and no second alert opens while one is up.
    if (m_isAddAddress || !m_addressModel || m_deleteAlert)
        return;
    auto* alert =
        new kit::AlertView(QStringLiteral("提醒"), QStringLiteral("您确认要删除收货地址吗？"), this,
                           QStringLiteral("点错了"), {QStringLiteral("确认")});
    // The alert deletes itself when it closes.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    m_deleteAlert = alert;
    alert->show();
}

void EditShippingAddressViewController::alertViewClickedButtonAtIndex(kit::AlertView* alertView,
                                                                      int buttonIndex) {
    // Only the confirm button, index 1, of this screen's own delete alert sends the delete.
    if (alertView != m_deleteAlert || buttonIndex != 1 || !m_addressModel)
        return;
    send(QStringLiteral("user/userInfo/address/delete"),
         QVBUserInfo::withSessionToken({{QStringLiteral("id"), m_addressModel->addressId}}),
         QStringLiteral("地址删除成功"));
}

void EditShippingAddressViewController::send(const QString& path, const QVariantMap& parameters,
                                             const QString& doneMessage) {
    // Every change goes through the same guard, posts the shipping-address-changed notification by
    // way of ui::postWhenStored, finishes the form on a successful response, and on failure may
    // mark an add as having an unknown outcome.
    HttpClient::change(*m_sendGuard, this, path, parameters,
                       ui::postWhenStored(NotificationNames::kShippingAddressChanged),
                       doneOnSuccess(doneMessage), failed(path == kAddPath));
}

// The list is read and the add sent as one intent, so the button stays shut between the two.
void EditShippingAddressViewController::addUnlessListed(const QVariantMap& parameters) {
    // The parameters are turned into a model once, so that each listed address can be compared
    // with what was typed.
    const auto typed = ShippingAddressModel::modelWithDic(QJsonObject::fromVariantMap(parameters));
    HttpClient::sequence(
        *m_sendGuard, this, [this, typed, parameters](const RequestSequence& steps) {
            steps.read(QStringLiteral("user/userInfo/address/get"), QVBUserInfo::withSessionToken(),
                       [this, typed, parameters, steps](const kit::HttpOperation&,
                                                        const QJsonValue& response) {
                           // Without the list the outcome stays unknown: nothing is sent.
                           if (!HttpClient::isSuccessResponse(response))
                               return;
                           // With the list in hand the earlier add is no longer in doubt: either
                           // it is found below, or the add is sent again.
                           m_addMayHaveGone = false;
                           for (const QJsonValue& element :
                                response.toObject().value(QStringLiteral("data")).toArray()) {
                               // A listed match means the earlier add took effect, so the form
                               // finishes as if this save had succeeded and sends nothing.
                               if (element.isObject() &&
                                   ShippingAddressModel::modelWithDic(element.toObject())
                                       ->isSameAddressAs(*typed)) {
                                   done(QStringLiteral("地址添加成功"));
                                   return;
                               }
                           }
                           // The address is not listed, so the add is sent as a step of the same
                           // sequence, with the same success and failure handling as a plain add;
                           // a second unknown outcome sets the flag again.
                           steps.change(
                               kAddPath, parameters,
                               ui::postWhenStored(NotificationNames::kShippingAddressChanged),
                               doneOnSuccess(QStringLiteral("地址添加成功")), failed(true));
                       },
                       {});
        });
}

HttpSuccess EditShippingAddressViewController::doneOnSuccess(const QString& doneMessage) {
    return [this, doneMessage](const kit::HttpOperation&, const QJsonValue& response) {
        // A response that is not a success leaves the form open and unchanged.
        if (HttpClient::isSuccessResponse(response))
            done(doneMessage);
    };
}

HttpFailure EditShippingAddressViewController::failed(bool adding) {
    return [this, adding](const kit::HttpOperation&, const kit::HttpError& error) {
        // Only an add whose outcome ChangeOutcome::isUnknown reports as unknown sets the flag; a
        // plain failure, or any failure of an update or a delete, changes nothing. addUnlessListed
        // clears the flag once the list has been read.
        if (adding && ChangeOutcome::isUnknown(error))
            m_addMayHaveGone = true;
    };
}

void EditShippingAddressViewController::done(const QString& doneMessage) {
    // The toast shows for 1.5 seconds, longer than the 1-second validation toasts.
    showToast(doneMessage, 1.5);
    // The form is done: nothing more may be sent from it.
    m_sendGuard->keepShut();
    // Without a navigation controller the screen stays shown, but shut.
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void EditShippingAddressViewController::resizeEvent(QResizeEvent* event) {
    BaseViewController::resizeEvent(event);
    // The form is laid out again for the new width.
    layoutForm();
}
