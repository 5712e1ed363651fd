/*
 * Creates a unique temp directory with mkdtemp and deletes its whole tree on destruction, errors
 * ignored.
 */
#include "tests/boardsim/scratchdir.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

ScratchDir::ScratchDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "boardsim-test-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    // On failure path_ stays empty, so nothing is removed.
    if (mkdtemp(buf.data()))
        path_ = buf.data();
}

ScratchDir::~ScratchDir()
{
    std::error_code ignored;
    if (!path_.empty())
        std::filesystem::remove_all(path_, ignored);
}
