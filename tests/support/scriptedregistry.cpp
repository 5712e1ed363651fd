/*
 * Value records every look-up and finds a value under its key and value name joined by a newline,
 * the same joined key that Set stores under.
 */
#include "tests/support/scriptedregistry.h"

std::optional<QString> ScriptedRegistry::Value(const QString& key, const QString& valueName) const
{
    lookUps_.push_back({key, valueName});
    const auto found = values_.constFind(key + QLatin1Char('\n') + valueName);
    if (found == values_.constEnd())
        return std::nullopt;
    return found.value();
}
