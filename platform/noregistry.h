#pragma once

#include "platform/registry.h"

// This platform has no such store: every look-up finds nothing.
class NoRegistry : public Registry {
public:
    std::optional<QString> Value(const QString& key, const QString& valueName) const override;
};
