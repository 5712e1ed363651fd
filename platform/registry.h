#pragma once

#include <QString>

#include <optional>

// Values of the machine-wide settings store, looked up by key and value name.
class Registry {
public:
    virtual ~Registry() = default;
    // The value as text; nothing when the key or the value is missing.
    virtual std::optional<QString> Value(const QString& key, const QString& valueName) const = 0;
};
