#pragma once

#include "wallet/comments/CommentRecordModel.h"

#include <memory>

// One of the user's own comments.
class YetCommentModel : public CommentRecordModel {
public:
    static std::shared_ptr<YetCommentModel> modelWithDic(const QJsonObject& dic) {
        return modelWithDicAs<YetCommentModel>(dic);
    }
};
