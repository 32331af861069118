#pragma once

#include <QJsonObject>

#include <memory>

// The root of the JSON models. A model reads its fields in readFromDic; modelWithDic builds one.
// Models are shared: a list holds them and the cell that shows one holds it too.
class BaseModel {
public:
    BaseModel() = default;
    virtual ~BaseModel();
    BaseModel(const BaseModel&) = default;
    BaseModel& operator=(const BaseModel&) = default;

    // The plain base has no fields, so it reads nothing.
    static std::shared_ptr<BaseModel> modelWithDic(const QJsonObject& dic);

    // Each model replaces this; called once on a new model by modelWithDic.
    virtual void readFromDic(const QJsonObject& dic);

    // modelWithDic for a model class that has a default constructor and replaces readFromDic.
    template <class Model> static std::shared_ptr<Model> modelWithDicAs(const QJsonObject& dic) {
        auto model = std::make_shared<Model>();
        model->readFromDic(dic);
        return model;
    }
};
