#pragma once

#include <QStringList>

#include <cstdint>
#include <vector>

// The host's bytes on the wire as board operations: "R8176" for a byte read, "W8180=7" for a
// byte write. Attention bytes, pings and mode bytes are left out.
class BoardOperations {
public:
    static QStringList From(const std::vector<int>& hostBytes);
    static QStringList From(const std::vector<std::uint8_t>& hostBytes);
};
