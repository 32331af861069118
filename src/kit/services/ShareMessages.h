#pragma once

#include <QString>

#include <optional>

namespace kit {

// One WeChat message as the share sheet sends it. A title that was never set is left to
// WeChat, which is not the same as an empty title.
struct WechatMessage {
    QString url;
    std::optional<QString> title;
};

// What the next share sends to WeChat; a screen fills it in before it presents the sheet.
class ShareMessages {
public:
    // WeChat's message type for a web page.
    static constexpr int kWechatWebPage = 4;

    static ShareMessages& defaultData();

    WechatMessage wechatSessionData;
    WechatMessage wechatTimelineData;
    int wxMessageType = 0;

    // The message that goes to a target ("wxsession" or "wxtimeline"), or none.
    const WechatMessage* messageForPlatform(const QString& platform) const;
    void reset();

private:
    ShareMessages() = default;
};

} // namespace kit
