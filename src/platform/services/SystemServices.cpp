/*
 * Joins folder and file name with no separator between them, relying on the folder's closing '/'.
 */
#include "platform/services/SystemServices.h"

#include "platform/persistence/ProgressFile.h"

namespace gw {

std::string SystemServices::ProgressFilePath() const
{
    const std::string folder = PersistentDataPath();
    return folder.empty() ? std::string() : folder + ProgressFileName;
}

} // namespace gw
