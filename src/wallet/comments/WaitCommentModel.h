#pragma once

#include "wallet/comments/CommentRecordModel.h"

#include <memory>

// A consumption still waiting for the user's comment.
class WaitCommentModel : public CommentRecordModel {
public:
    static std::shared_ptr<WaitCommentModel> modelWithDic(const QJsonObject& dic) {
        return modelWithDicAs<WaitCommentModel>(dic);
    }
};
