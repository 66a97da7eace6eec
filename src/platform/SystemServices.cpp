#include "platform/SystemServices.h"

#include "platform/ProgressFile.h"

namespace gw {

std::string SystemServices::ProgressFilePath() const
{
    const std::string folder = PersistentDataPath();
    return folder.empty() ? std::string() : folder + ProgressFileName;
}

} // namespace gw
