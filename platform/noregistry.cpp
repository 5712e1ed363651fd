/*
 * Any key and value name looked up yields no value.
 */
#include "platform/noregistry.h"

std::optional<QString> NoRegistry::Value(const QString&, const QString&) const
{
    return std::nullopt;
}
