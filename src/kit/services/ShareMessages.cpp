/*
 * Holds one process-wide pair of WeChat messages that a screen fills in before sharing; the share
 * sheet looks one up by its target string.
 */
#include "kit/services/ShareMessages.h"

#include "kit/services/ShareSheet.h"

namespace kit {

ShareMessages& ShareMessages::defaultData() {
    static ShareMessages* messages = new ShareMessages;
    return *messages;
}

const WechatMessage* ShareMessages::messageForPlatform(const QString& platform) const {
    if (platform == ShareSheet::kWechatSession)
        return &wechatSessionData;
    if (platform == ShareSheet::kWechatTimeline)
        return &wechatTimelineData;
    return nullptr;
}

void ShareMessages::reset() {
    // Both titles go back to unset, which leaves them to WeChat rather than making them empty.
    wechatSessionData = {};
    wechatTimelineData = {};
    wxMessageType = 0;
}

} // namespace kit
