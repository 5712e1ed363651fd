#pragma once

#include "platform/registry.h"

#include <QHash>

#include <vector>

// A settings store holding only the values a test puts in; records every look-up.
// Finding nothing is this platform's normal answer, so an unknown value is no failure.
class ScriptedRegistry : public Registry {
public:
    struct LookedUp {
        QString key;
        QString valueName;
    };

    void Set(const QString& key, const QString& valueName, const QString& value)
    {
        values_.insert(key + QLatin1Char('\n') + valueName, value);
    }

    std::optional<QString> Value(const QString& key, const QString& valueName) const override;

    const std::vector<LookedUp>& LookUps() const { return lookUps_; }

private:
    QHash<QString, QString> values_;
    mutable std::vector<LookedUp> lookUps_;
};
