#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

class QWidget;

// Latitude and longitude in degrees.
struct LocationCoordinate {
    double latitude = 0;
    double longitude = 0;
};

// The session: login state, token, profile, wallet sums, badge counts, the push device token, the
// last located coordinate and a notification payload received at launch. Memory only: a new
// process starts logged out with nothing known. Texts stay null until first written.
class QVBUserInfo {
public:
    QVBUserInfo() = default;

    // The one instance of the process, made on first use.
    static QVBUserInfo* shareUserInfos();

    // Fills the shared instance (whichever instance is called) from a user object of the login
    // or user-information answer. Every key is written: a key the answer lacks resets its value.
    void setUserinfoWithdic(const QJsonObject& dic);

    // The parameters with the shared session's token under "token", as every request made for
    // the logged-in user sends it; a field of that name in parameters gives way to the session's.
    static QVariantMap withSessionToken(QVariantMap parameters = {});

    // Adds the program's orange gradient as a new backmost layer of view, (0, 0, width, height).
    static void setjianpianColorwithView(QWidget* view, double width, double height);

    bool currentLogined() const { return m_currentLogined; }
    void setCurrentLogined(bool value) {
        m_currentLogined = value;
        ++m_loginChanges;
    }
    // Counts every login and logout (each write of currentLogined), so that an answer sent for
    // one session can tell whether another has begun or ended since.
    quint64 loginChanges() const { return m_loginChanges; }
    QString devicetoken() const { return m_devicetoken; }
    void setDevicetoken(const QString& value) { m_devicetoken = value; }
    QString avatar() const { return m_avatar; }
    void setAvatar(const QString& value) { m_avatar = value; }
    QString aviableBalance() const { return m_aviableBalance; }
    void setAviableBalance(const QString& value) { m_aviableBalance = value; }
    QString userid() const { return m_userid; }
    void setUserid(const QString& value) { m_userid = value; }
    QString nickName() const { return m_nickName; }
    void setNickName(const QString& value) { m_nickName = value; }
    QString province() const { return m_province; }
    void setProvince(const QString& value) { m_province = value; }
    QString token() const { return m_token; }
    void setToken(const QString& value) { m_token = value; }
    QString totalConsumeAmount() const { return m_totalConsumeAmount; }
    void setTotalConsumeAmount(const QString& value) { m_totalConsumeAmount = value; }
    QString totalExpectAmount() const { return m_totalExpectAmount; }
    void setTotalExpectAmount(const QString& value) { m_totalExpectAmount = value; }
    QString wiatJoinAmunt() const { return m_wiatJoinAmunt; }
    void setWiatJoinAmunt(const QString& value) { m_wiatJoinAmunt = value; }
    QString zone() const { return m_zone; }
    void setZone(const QString& value) { m_zone = value; }
    QString city() const { return m_city; }
    void setCity(const QString& value) { m_city = value; }
    QString bindingFlag() const { return m_bindingFlag; }
    void setBindingFlag(const QString& value) { m_bindingFlag = value; }
    QString grade() const { return m_grade; }
    void setGrade(const QString& value) { m_grade = value; }
    QString integral() const { return m_integral; }
    void setIntegral(const QString& value) { m_integral = value; }
    QString bankAccount() const { return m_bankAccount; }
    void setBankAccount(const QString& value) { m_bankAccount = value; }
    QString bankAccountRealName() const { return m_bankAccountRealName; }
    void setBankAccountRealName(const QString& value) { m_bankAccountRealName = value; }
    QString messageCount() const { return m_messageCount; }
    void setMessageCount(const QString& value) { m_messageCount = value; }
    QString withdrawCount() const { return m_withdrawCount; }
    void setWithdrawCount(const QString& value) { m_withdrawCount = value; }
    QString feedbackCount() const { return m_feedbackCount; }
    void setFeedbackCount(const QString& value) { m_feedbackCount = value; }
    QString orderCount() const { return m_orderCount; }
    void setOrderCount(const QString& value) { m_orderCount = value; }
    qint64 notConsumeDays() const { return m_notConsumeDays; }
    void setNotConsumeDays(qint64 value) { m_notConsumeDays = value; }
    LocationCoordinate locationCoordinate() const { return m_locationCoordinate; }
    void setLocationCoordinate(const LocationCoordinate& value) { m_locationCoordinate = value; }
    QString identityFlag() const { return m_identityFlag; }
    void setIdentityFlag(const QString& value) { m_identityFlag = value; }
    QVariantMap notificationParms() const { return m_notificationParms; }
    void setNotificationParms(const QVariantMap& value) { m_notificationParms = value; }
    bool islaunchFormNotifi() const { return m_islaunchFormNotifi; }
    void setIslaunchFormNotifi(bool value) { m_islaunchFormNotifi = value; }

    // The leading decimal integer of text (optional sign, blanks before it allowed); 0 when the
    // text does not begin with a number, the nearest 64-bit limit when it overflows.
    static qint64 leadingInteger(const QString& text);

private:
    bool m_currentLogined = false;
    quint64 m_loginChanges = 0;
    QString m_devicetoken;
    QString m_avatar;
    QString m_aviableBalance;
    QString m_userid;
    QString m_nickName;
    QString m_province;
    QString m_token;
    QString m_totalConsumeAmount;
    QString m_totalExpectAmount;
    QString m_wiatJoinAmunt;
    QString m_zone;
    QString m_city;
    QString m_bindingFlag;
    QString m_grade;
    QString m_integral;
    QString m_bankAccount;
    QString m_bankAccountRealName;
    QString m_messageCount;
    QString m_withdrawCount;
    QString m_feedbackCount;
    QString m_orderCount;
    qint64 m_notConsumeDays = 0;
    LocationCoordinate m_locationCoordinate;
    QString m_identityFlag;
    QVariantMap m_notificationParms;
    bool m_islaunchFormNotifi = false;
};
