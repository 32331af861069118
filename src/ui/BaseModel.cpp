/*
 * Builds a plain BaseModel through the shared template; its readFromDic ignores the JSON.
 */
#include "ui/BaseModel.h"

BaseModel::~BaseModel() = default;

std::shared_ptr<BaseModel> BaseModel::modelWithDic(const QJsonObject& dic) {
    return modelWithDicAs<BaseModel>(dic);
}

void BaseModel::readFromDic(const QJsonObject&) {}
